#include "host/alarmlog/AlarmLogStore.h"

#include "Common/Sqlite.h"
#include "kalp/Log.h"

#include <QMutexLocker>

namespace host {
namespace {

constexpr char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";
constexpr int kNotHandled = 16;

QByteArray UpToZero(const QByteArray& text)
{
    const int end = text.indexOf('\0');
    return end < 0 ? text : text.left(end);
}

} // namespace

bool AlarmLogStore::Store(const AlarmLogRow& row)
{
    const QMutexLocker locker(&m_mutex);
    if (!m_database)
        return false;
    Common::SqliteTransaction transaction(m_database);
    if (!transaction.IsOpen())
        return false;
    // Empty texts, never NULL: a keyword search joins these columns, and one NULL would hide the row.
    Common::SqliteStatement insert(m_database,
                                   "REPLACE INTO adm_log_alarm (DEVICE_CODE, UNIT_TYPE, UNIT_SEQ, CHANNEL_SEQ, "
                                   "CHANNEL_NAME, ALARM_STAT, ALARM_TYPE, ALARM_DATE, ALARM_GRADE, HANDLE_MESSAGE, "
                                   "HANDLE_STAT, ALARM_CODE, DEV_TYPE, PIC_PATH, RULE_PATH, REMARK, UNIQUE_ID) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)");
    const QString time = row.alarmTime.toLocalTime().toString(kTimeFormat);
    const bool written =
        insert
            .Bind(QString::number(row.deviceId), row.unitType, row.unitIndex, row.channel,
                  row.channelName.isNull() ? QStringLiteral("") : row.channelName, row.alarmStat, row.alarmType, time,
                  row.grade, kNotHandled, row.alarmCode.isNull() ? QStringLiteral("") : row.alarmCode, row.devType,
                  row.picPath, row.rulePath, QString::fromUtf8(UpToZero(row.remark)), row.uniqueId)
            .Execute();
    return written && transaction.Commit();
}

bool AlarmLogStore::HasDatabase() const
{
    const QMutexLocker locker(&m_mutex);
    return m_database != nullptr;
}

int AlarmLogStore::SetNetAbility(int, int level)
{
    m_netAbility = level;
    return 0;
}

void AlarmLogStore::SetAlarmLogDatabase(sqlite3* connection)
{
    const QMutexLocker locker(&m_mutex);
    m_database = connection;
}

void AlarmLogStore::SetExpireTime(int64_t oldestKept)
{
    m_expireTime = oldestKept;
}

int AlarmLogStore::DeleteExpiredRecords()
{
    const qint64 oldestKept = m_expireTime;
    const QMutexLocker locker(&m_mutex);
    if (!m_database)
        return -1;
    if (oldestKept <= 0)
        return 0;
    // The dates are local-time texts, whose order is that of time.
    const QString limit = QDateTime::fromSecsSinceEpoch(oldestKept).toString(kTimeFormat);
    Common::SqliteTransaction transaction(m_database);
    Common::SqliteStatement remove(m_database, "DELETE FROM adm_log_alarm WHERE ALARM_DATE < ?");
    if (!transaction.IsOpen() || !remove.Bind(limit).Execute())
        return -1;
    const int deleted = sqlite3_changes(m_database);
    if (!transaction.Commit())
        return -1;
    KALP_LOG(Info, "%d expired alarms deleted, older than %s", deleted, qUtf8Printable(limit));
    return deleted;
}

} // namespace host
