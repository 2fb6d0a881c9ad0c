/*
 * Builds the record that confirms an alarm, and holds confirmations in a map by alarm type until
 * the next Take. A caller filters with Concerns, stores with Keep, and collects with Take, which
 * empties the map.
 */
#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/private/AlarmConfirmation.h"

#include "VeskGUI/VeskTimeFormat.h"

#include <QCoreApplication>

namespace Ambrel::AlarmLinks {

AlarmEventHandleInfo AlarmConfirmation::Build(const AlarmEvent& alarm, const QString& remark, const QString& user,
                                              const QDateTime& at)
{
    AlarmEventHandleInfo record;
    // Copies the alarm's base part in one assignment; the handling fields are then filled in
    // separately.
    static_cast<AlarmEvent&>(record) = alarm;
    record.strHandleUser = user;
    record.dtHandleDate = at;
    record.nHandleStat = HandleState::Handled;
    // The remark "checked" gives "checked Handling Time:" and then the formatted time; an empty
    // remark leaves the leading space.
    record.strHandleMessage = remark + QStringLiteral(" ") +
                              QCoreApplication::translate("AlarmLinkVideo", "Handling Time") + QStringLiteral(":") +
                              at.toString(VeskGUI::kShownTimeFormat);
    return record;
}

bool AlarmConfirmation::Concerns(const AlarmEventHandleInfo& record)
{
    return record.nHandleStat == HandleState::Handled && record.nAlarmStat == AlarmState::Occurring;
}

void AlarmConfirmation::Keep(const AlarmEventHandleInfo& record)
{
    m_mapHandledWhileStopped[record.typeInfo].append(record);
}

std::optional<QString> AlarmConfirmation::Take(const AlarmEvent& alarm)
{
    std::optional<QString> message;
    // Looks within the alarm's own type, where the earliest kept record with the same ID wins.
    for (const AlarmEventHandleInfo& record : m_mapHandledWhileStopped.value(alarm.typeInfo)) {
        if (record.nUniqueID == alarm.nUniqueID) {
            message = record.strHandleMessage;
            break;
        }
    }
    // Runs with or without a match, so a second Take finds nothing until Keep is called again.
    m_mapHandledWhileStopped.clear();
    return message;
}

} // namespace Ambrel::AlarmLinks
