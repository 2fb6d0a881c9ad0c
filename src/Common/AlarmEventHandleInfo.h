#pragma once

#include "Common/AlarmEvent.h"
#include "Common/Export.h"

#include <QPixmap>

namespace HandleState {
constexpr int NotHandled = 16;
constexpr int Handled = 2;
} // namespace HandleState

/// An alarm with its handling (confirmation): a row of the alarm list and of the alarm log's queries.
struct AMBREL_EXPORT AlarmEventHandleInfo : AlarmEvent
{
    /// Carries the skin's default IVS picture until a real thumbnail is set.
    AlarmEventHandleInfo();

    /// Every value other than HandleState::Handled counts as not handled.
    bool IsHandled() const { return nHandleStat == HandleState::Handled; }

    QString strHandleUser;
    QDateTime dtHandleDate;
    QString strHandleMessage;
    int nHandleStat = HandleState::NotHandled;
    // Travel with the record; this library only copies them.
    bool bHandleFlag1 = false;
    bool bHandleFlag2 = false;
    bool bHandleFlag3 = false;
    QPixmap pixThumbnail;
};

using AlarmEventHandleInfo_t = AlarmEventHandleInfo;

Q_DECLARE_METATYPE(AlarmEventHandleInfo)
