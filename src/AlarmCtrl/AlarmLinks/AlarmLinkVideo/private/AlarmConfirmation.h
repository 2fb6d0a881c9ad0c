#pragma once

#include "Common/AlarmEventHandleInfo.h"

#include <QList>
#include <QMap>

#include <optional>

namespace Ambrel::AlarmLinks {

/// The confirmations of the alarm video popup: the record that confirming an alarm writes, and the confirmations
/// made elsewhere while "Stop Refresh" held the popup's content, kept until the next alarm is shown. Widget-free.
class AlarmConfirmation
{
public:
    /// The handled record of an alarm, by `user` at `at`, whose message is the remark followed by the handling time.
    static AlarmEventHandleInfo Build(const AlarmEvent& alarm, const QString& remark, const QString& user,
                                      const QDateTime& at);
    /// Whether a confirmation from anywhere concerns the popup: a handled, occurring alarm.
    static bool Concerns(const AlarmEventHandleInfo& record);

    void Keep(const AlarmEventHandleInfo& record);
    /// The message of a kept confirmation of this alarm, if any; forgets every kept confirmation.
    std::optional<QString> Take(const AlarmEvent& alarm);

private:
    QMap<AlarmTypeInfo, QList<AlarmEventHandleInfo>> m_kept;
};

} // namespace Ambrel::AlarmLinks
