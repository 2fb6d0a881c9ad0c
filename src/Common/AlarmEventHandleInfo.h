#pragma once

#include "Common/AlarmEvent.h"
#include "Common/Export.h"

#include <QMetaType>
#include <QPixmap>

namespace HandleState {
constexpr int NotHandled = 16;
constexpr int Handled = 2; ///< Every other value counts as not handled.
} // namespace HandleState

/// An alarm with its handling, as the alarm list shows it and the alarm log keeps it.
struct AMBREL_EXPORT AlarmEventHandleInfo : AlarmEvent
{
    /// With the default thumbnail.
    AlarmEventHandleInfo();

    /// The picture of an alarm without one; null if the skin lacks it.
    static QPixmap DefaultThumbnail();

    QString strHandleUser;
    QDateTime dtHandleDate;
    QString strHandleMessage;
    int nHandleStat = HandleState::NotHandled;
    bool bHandleFlag1 = false;
    bool bHandleFlag2 = false;
    bool bHandleFlag3 = false;
    QPixmap pixThumbnail;
};

using AlarmEventHandleInfo_t = AlarmEventHandleInfo;

Q_DECLARE_METATYPE(AlarmEventHandleInfo)
