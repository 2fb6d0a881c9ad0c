#include "AlarmCtrl/Log/private/HandlingQueue.h"

#include "Common/ChannelId.h"
#include "Common/Sqlite.h"
#include "Common/TextUtil.h"
#include "kalp/Log.h"

#include <QHash>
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

void HandlingQueue::Append(const AlarmEventHandleInfo& record)
{
    if (HasChannelShape(record))
        m_pending.push_back({record, false});
}

bool HandlingQueue::Write(sqlite3* db, QList<AlarmEventHandleInfo>& batchWritten, QDeadlineTimer stepEnd)
{
    m_cutShort = false;
    // A new turn; one without an end, as at closing, tries every record.
    if (m_waiting >= m_pending.size() || stepEnd.isForever())
        m_waiting = 0;
    if (m_pending.empty() || !db)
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
    std::vector<std::size_t> kept;       ///< Of those tried in this step.
    QHash<int, std::size_t> lastWritten; ///< The last record written of each alarm.
    QList<AlarmEventHandleInfo> written;
    std::size_t next = m_waiting;
    // However slow the machine, a step does some work: a short queue is written whole, as it always was.
    for (; next < m_pending.size() && (next < m_waiting + kLeastPerStep || !stepEnd.hasExpired()); ++next) {
        const Pending& pending = m_pending[next];
        const AlarmEventHandleInfo& record = pending.record;
        const bool found = find.Bind(record.nUniqueID).Next();
        const bool failed = find.Failed();
        find.Finish();
        if (failed) {
            KALP_LOG(Error, "AlarmEventDBManager::OnConfirAlarmEventTimer sqlite3_prepare_v2 error!");
            kept.push_back(next);
            continue;
        }
        if (!found) {
            KALP_LOG(Error, "AlarmEventDBManager::OnConfirAlarmEventTimer Row not found!");
            const QDateTime since =
                m_rowsHeldUp.isValid() && m_rowsHeldUp > record.dtAlarmTime ? m_rowsHeldUp : record.dtAlarmTime;
            if (record.dtAlarmTime.isValid() && since.secsTo(now) < kRowWaitSeconds)
                kept.push_back(next);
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
            kept.push_back(next);
            continue;
        }
        KALP_LOG(Trace, "AlarmEventDBManager::OnConfirAlarmEventTimer success [%s]",
                 qUtf8Printable(record.dtAlarmTime.toString(AlarmEvent::kTimeFormat)));
        lastWritten.insert(record.nUniqueID, next);
        if (pending.fromBatch)
            written.append(record);
    }
    const bool committed = transaction.Commit();
    KALP_LOG(Info, "AlarmEventDBManager::COMMIT ret = [%d]", committed ? 0 : -1);
    // Nothing was written then; every record waits for the next round.
    if (!committed) {
        NoteRowsHeldUp();
        return false;
    }
    // Those that wait move up behind the ones of this turn before them; the others of the step are done. One older
    // than a handling of its alarm now written would undo it once its row is found.
    const auto outdated = [&](std::size_t index) {
        const auto last = lastWritten.constFind(m_pending[index].record.nUniqueID);
        return last != lastWritten.cend() && *last > index;
    };
    std::size_t to = lastWritten.isEmpty() ? m_waiting : 0;
    const auto keep = [&](std::size_t index) {
        if (outdated(index))
            return;
        if (to != index)
            m_pending[to] = std::move(m_pending[index]);
        ++to;
    };
    for (std::size_t index = to; index < m_waiting; ++index)
        keep(index);
    for (const std::size_t index : kept)
        keep(index);
    m_pending.erase(m_pending.begin() + std::ptrdiff_t(to), m_pending.begin() + std::ptrdiff_t(next));
    m_waiting = to;
    m_cutShort = m_waiting < m_pending.size();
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
    const auto older = [&](const Pending& queued) { return written.contains(queued.record.nUniqueID); };
    const auto waitingEnd = m_pending.begin() + std::ptrdiff_t(m_waiting);
    m_waiting -= std::size_t(std::count_if(m_pending.begin(), waitingEnd, older));
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), older), m_pending.end());
    return changed;
}

void HandlingQueue::QueueBatch(const QList<AlarmEventHandleInfo>& records)
{
    NoteRowsHeldUp();
    for (const AlarmEventHandleInfo& record : records)
        if (HasChannelShape(record))
            m_pending.push_back({record, true});
}

} // namespace Ambrel::AlarmLog
