/*
 * Stores an alarm event as one adm_log_alarm row through a statement prepared once and bound anew
 * for each event. REPLACE makes a row that collides on a unique key give way to the new one.
 */
#include "AlarmCtrl/Log/private/ConnectionRows.h"

#include "Common/AlarmEventHandleInfo.h"
#include "Common/ChannelId.h"

namespace Ambrel::AlarmLog {

namespace {

constexpr int kGrade = 7;
constexpr int kNotHandled = HandleState::NotHandled;
constexpr char kCode[] = "110";

} // namespace

// Eight placeholders, filled in order by the Bind in Insert; a column added here must move both
// together.
ConnectionRowWriter::ConnectionRowWriter(sqlite3* connection)
    : m_insert(connection, "REPLACE INTO adm_log_alarm (ALARM_TYPE, ALARM_STAT, DEVICE_CODE, CHANNEL_SEQ, ALARM_DATE, "
                           "ALARM_GRADE, HANDLE_MESSAGE, CHANNEL_NAME, HANDLE_STAT, ALARM_CODE, DEV_TYPE, RULE_PATH, "
                           "PIC_PATH, UNIQUE_ID) VALUES (?, ?, ?, 0, ?, ?, '', ' ', ?, ?, 0, '', '', ?)")
{}

qint64 ConnectionRowWriter::DeviceOf(const AlarmEvent& event)
{
    return ChannelId::DeviceOf(event.typeInfo.strEventSource).value_or(0);
}

bool ConnectionRowWriter::Insert(const AlarmEvent& event)
{
    // The device id is bound as text.
    return m_insert
        .Bind(event.typeInfo.AlarmType, event.nAlarmStat, QString::number(DeviceOf(event)),
              event.dtAlarmTime.toString(AlarmEvent::kTimeFormat), kGrade, kNotHandled, kCode, event.nUniqueID)
        .Execute();
}

} // namespace Ambrel::AlarmLog
