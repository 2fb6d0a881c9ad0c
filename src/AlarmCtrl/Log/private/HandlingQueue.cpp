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

/// A batch writes the alarm's remark with the handling.
constexpr char kBatchUpdate[] = "UPDATE adm_log_alarm SET HANDLE_USER = ?, HANDLE_DATE = ?, HANDLE_MESSAGE = ?, "
                                "HANDLE_STAT = ?, REMARK = ? WHERE UNIQUE_ID = ?";

Common::SqliteStatement& BindBatch(Common::SqliteStatement& update, const AlarmEventHandleInfo& record)
{
    return update.Bind(record.strHandleUser, record.dtHandleDate.toString(AlarmEvent::kTimeFormat),
                       record.strHandleMessage, record.nHandleStat, QString::fromUtf8(Remark(record)),
                       record.nUniqueID);
}

} // namespace

bool HandlingQueue::Write(sqlite3* db, QList<AlarmEventHandleInfo>& batchWritten)
{
    if (m_pending.isEmpty() || !db)
        return true;
    Common::SqliteTransaction transaction(db);
    if (!transaction.IsOpen()) {
        NoteRowsHeldUp();
        return false;
    }

    Common::SqliteStatement find(db, "SELECT * FROM adm_log_alarm WHERE UNIQUE_ID = ?");
    Common::SqliteStatement update(db, "UPDATE adm_log_alarm SET HANDLE_USER = ?, HANDLE_DATE = ?, HANDLE_MESSAGE = ?, "
                                       "HANDLE_STAT = ? WHERE UNIQUE_ID = ?");
    Common::SqliteStatement updateBatch(db, kBatchUpdate);
    const QDateTime now = QDateTime::currentDateTime();
    QList<Pending> kept;
    QList<AlarmEventHandleInfo> written;
    for (const Pending& pending : qAsConst(m_pending)) {
        const AlarmEventHandleInfo& record = pending.record;
        if (!HasChannelShape(record))
            continue;
        const bool found = find.Bind(record.nUniqueID).Next();
        const bool failed = find.Failed();
        find.Finish();
        if (failed) {
            KALP_LOG(Error, "AlarmEventDBManager::OnConfirAlarmEventTimer sqlite3_prepare_v2 error!");
            kept.append(pending);
            continue;
        }
        if (!found) {
            KALP_LOG(Error, "AlarmEventDBManager::OnConfirAlarmEventTimer Row not found!");
            const QDateTime since =
                m_rowsHeldUp.isValid() && m_rowsHeldUp > record.dtAlarmTime ? m_rowsHeldUp : record.dtAlarmTime;
            if (record.dtAlarmTime.isValid() && since.secsTo(now) < kRowWaitSeconds)
                kept.append(pending);
            continue;
        }
        const bool done = pending.fromBatch
                              ? BindBatch(updateBatch, record).Execute()
                              : update
                                    .Bind(record.strHandleUser, record.dtHandleDate.toString(AlarmEvent::kTimeFormat),
                                          record.strHandleMessage, record.nHandleStat, record.nUniqueID)
                                    .Execute();
        if (!done) {
            if (sqlite3_errcode(db) != SQLITE_OK)
                KALP_LOG(Error, "AlarmEventDBManager::OnConfirAlarmEventTimer error = [%s]", sqlite3_errmsg(db));
            else
                KALP_LOG(Error, "AlarmEventDBManager::OnConfirAlarmEventTimer sqlite3_exec failed!");
            kept.append(pending);
            continue;
        }
        KALP_LOG(Trace, "AlarmEventDBManager::OnConfirAlarmEventTimer success [%s]",
                 qUtf8Printable(record.dtAlarmTime.toString(AlarmEvent::kTimeFormat)));
        if (pending.fromBatch)
            written.append(record);
    }
    const bool committed = transaction.Commit();
    KALP_LOG(Info, "AlarmEventDBManager::COMMIT ret = [%d]", committed ? 0 : -1);
    // Nothing was written then; every record waits for the next round, except those that can never be written.
    if (!committed) {
        NoteRowsHeldUp();
        QList<Pending> all;
        for (const Pending& pending : qAsConst(m_pending))
            if (HasChannelShape(pending.record))
                all.append(pending);
        m_pending = all;
        return false;
    }
    m_pending = kept;
    batchWritten = written;
    return true;
}

QList<AlarmEventHandleInfo> HandlingQueue::WriteBatch(sqlite3* db, const QList<AlarmEventHandleInfo>& records)
{
    QList<AlarmEventHandleInfo> changed;
    if (records.isEmpty() || !db)
        return changed;
    Common::SqliteTransaction transaction(db);
    if (!transaction.IsOpen()) {
        QueueBatch(records);
        return changed;
    }
    Common::SqliteStatement update(db, kBatchUpdate);
    for (const AlarmEventHandleInfo& record : records) {
        if (!BindBatch(update, record).Execute()) {
            if (sqlite3_errcode(db) != SQLITE_OK)
                KALP_LOG(Error, "AlarmEventDBManager::BatchHandleAlarmInfoFinished error = [%s]", sqlite3_errmsg(db));
            else
                KALP_LOG(Error, "AlarmEventDBManager::BatchHandleAlarmInfoFinished sqlite3_exec failed!");
        } else if (sqlite3_changes(db) > 0)
            changed.append(record);
    }
    const bool committed = transaction.Commit();
    KALP_LOG(Info, "AlarmEventDBManager::COMMIT ret = [%d]", committed ? 0 : -1);
    if (!committed) {
        QueueBatch(records);
        return {};
    }
    // Written later, they would undo the newer handling.
    QSet<int> written;
    for (const AlarmEventHandleInfo& record : qAsConst(changed))
        written.insert(record.nUniqueID);
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [&](const Pending& queued) { return written.contains(queued.record.nUniqueID); }),
                    m_pending.end());
    return changed;
}

void HandlingQueue::QueueBatch(const QList<AlarmEventHandleInfo>& records)
{
    NoteRowsHeldUp();
    for (const AlarmEventHandleInfo& record : records)
        m_pending.append({record, true});
}

} // namespace Ambrel::AlarmLog
