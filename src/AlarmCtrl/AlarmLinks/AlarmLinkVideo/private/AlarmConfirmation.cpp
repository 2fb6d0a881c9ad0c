#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/private/AlarmConfirmation.h"

#include <QCoreApplication>

namespace Ambrel::AlarmLinks {

AlarmEventHandleInfo AlarmConfirmation::Build(const AlarmEvent& alarm, const QString& remark, const QString& user,
                                              const QDateTime& at)
{
    AlarmEventHandleInfo record;
    static_cast<AlarmEvent&>(record) = alarm;
    record.strHandleUser = user;
    record.dtHandleDate = at;
    record.nHandleStat = HandleState::Handled;
    record.strHandleMessage = remark + QStringLiteral(" ") +
                              QCoreApplication::translate("AlarmLinkVideo", "Handling Time") + QStringLiteral(":") +
                              at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return record;
}

bool AlarmConfirmation::Concerns(const AlarmEventHandleInfo& record)
{
    return record.nHandleStat == HandleState::Handled && record.nAlarmStat == AlarmState::Occurring;
}

void AlarmConfirmation::Keep(const AlarmEventHandleInfo& record)
{
    m_kept[record.typeInfo].append(record);
}

std::optional<QString> AlarmConfirmation::Take(const AlarmEvent& alarm)
{
    std::optional<QString> message;
    for (const AlarmEventHandleInfo& record : m_kept.value(alarm.typeInfo)) {
        if (record.nUniqueID == alarm.nUniqueID) {
            message = record.strHandleMessage;
            break;
        }
    }
    m_kept.clear();
    return message;
}

} // namespace Ambrel::AlarmLinks
