#include "AlarmCtrl/Log/private/HandlingQueue.h"

#include "Common/ChannelId.h"
#include "Common/Sqlite.h"
#include "Common/TextUtil.h"
#include "kalp/Log.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace Ambrel::AlarmLog {
namespace {

/// Whether the record names an alarm at all: four fields, or a bare device id.
bool HasChannelShape(const AlarmEventHandleInfo& record)
{
    const int fields = ChannelId::FieldCount(record.strSdkChannelID);
    return fields == 1 || fields == 4;
}

QByteArray Remark(const AlarmEvent& event)
{
    return Common::FieldBytes(event.szRemark);
}

} // namespace

bool HandlingQueue::Write(sqlite3* db)
{
    if (m_pending.isEmpty() || !db)
        return true;
    Common::SqliteTransaction transaction(db);
    if (!transaction.IsOpen())
        return false;

    Common::SqliteStatement find(db, "SELECT * FROM adm_log_alarm WHERE UNIQUE_ID = ?");
    Common::SqliteStatement update(db, "UPDATE adm_log_alarm SET HANDLE_USER = ?, HANDLE_DATE = ?, HANDLE_MESSAGE = ?, "
                                       "HANDLE_STAT = ? WHERE UNIQUE_ID = ?");
    const QDateTime now = QDateTime::currentDateTime();
    QList<AlarmEventHandleInfo> kept;
    for (const AlarmEventHandleInfo& record : qAsConst(m_pending)) {
        if (!HasChannelShape(record))
            continue;
        const bool found = find.Bind(record.nUniqueID).Next();
        const bool failed = find.Failed();
        find.Finish();
        if (failed) {
            KALP_LOG(Error, "AlarmEventDBManager::OnConfirAlarmEventTimer sqlite3_prepare_v2 error!");
            kept.append(record);
            continue;
        }
        if (!found) {
            KALP_LOG(Error, "AlarmEventDBManager::OnConfirAlarmEventTimer Row not found!");
            if (record.dtAlarmTime.isValid() && record.dtAlarmTime.secsTo(now) < kRowWaitSeconds)
                kept.append(record);
            continue;
        }
        const bool done = update
                              .Bind(record.strHandleUser, record.dtHandleDate.toString(AlarmEvent::kTimeFormat),
                                    record.strHandleMessage, record.nHandleStat, record.nUniqueID)
                              .Execute();
        if (!done) {
            KALP_LOG(Error, "AlarmEventDBManager::OnConfirAlarmEventTimer sqlite3_exec failed!");
            kept.append(record);
            continue;
        }
        KALP_LOG(Trace, "AlarmEventDBManager::OnConfirAlarmEventTimer success [%s]",
                 qUtf8Printable(record.dtAlarmTime.toString(AlarmEvent::kTimeFormat)));
    }
    const bool committed = transaction.Commit();
    KALP_LOG(Info, "AlarmEventDBManager::COMMIT ret = [%d]", committed ? 0 : -1);
    // Nothing was written then; every record waits for the next round, except those that can never be written.
    if (!committed) {
        QList<AlarmEventHandleInfo> all;
        for (const AlarmEventHandleInfo& record : qAsConst(m_pending))
            if (HasChannelShape(record))
                all.append(record);
        m_pending = all;
        return false;
    }
    m_pending = kept;
    return true;
}

QList<AlarmEventHandleInfo> HandlingQueue::WriteBatch(sqlite3* db, const QList<AlarmEventHandleInfo>& records)
{
    QList<AlarmEventHandleInfo> changed;
    if (records.isEmpty() || !db)
        return changed;
    Common::SqliteTransaction transaction(db);
    if (!transaction.IsOpen()) {
        m_pending.append(records);
        return changed;
    }
    Common::SqliteStatement update(db, "UPDATE adm_log_alarm SET HANDLE_USER = ?, HANDLE_DATE = ?, HANDLE_MESSAGE = ?, "
                                       "HANDLE_STAT = ?, REMARK = ? WHERE UNIQUE_ID = ?");
    for (const AlarmEventHandleInfo& record : records) {
        const bool done =
            update
                .Bind(record.strHandleUser, record.dtHandleDate.toString(AlarmEvent::kTimeFormat),
                      record.strHandleMessage, record.nHandleStat, QString::fromUtf8(Remark(record)), record.nUniqueID)
                .Execute();
        if (!done)
            KALP_LOG(Error, "AlarmEventDBManager::BatchHandleAlarmInfoFinished sqlite3_exec failed!");
        else if (sqlite3_changes(db) > 0)
            changed.append(record);
    }
    const bool committed = transaction.Commit();
    KALP_LOG(Info, "AlarmEventDBManager::COMMIT ret = [%d]", committed ? 0 : -1);
    if (!committed) {
        m_pending.append(records);
        return {};
    }
    // Written later, they would undo the newer handling.
    QSet<int> written;
    for (const AlarmEventHandleInfo& record : qAsConst(changed))
        written.insert(record.nUniqueID);
    m_pending.erase(
        std::remove_if(m_pending.begin(), m_pending.end(),
                       [&](const AlarmEventHandleInfo& queued) { return written.contains(queued.nUniqueID); }),
        m_pending.end());
    return changed;
}

} // namespace Ambrel::AlarmLog
