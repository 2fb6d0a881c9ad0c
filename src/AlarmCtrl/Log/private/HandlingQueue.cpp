#include "AlarmCtrl/Log/private/HandlingQueue.h"

#include "AlarmCtrl/Log/private/KeptHandlings.h"
#include "Common/ChannelId.h"
#include "Common/FileUtil.h"
#include "Common/Sqlite.h"
#include "Common/TextUtil.h"
#include "kalp/Log.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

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

/// A handling that the database refused, with its reason when it gave one.
void LogRefused(sqlite3* db, bool batch)
{
    const bool reason = sqlite3_errcode(db) != SQLITE_OK;
    if (batch && reason)
        KALP_LOG(Error, "AlarmEventDBManager::BatchHandleAlarmInfoFinished error = [%s]", sqlite3_errmsg(db));
    else if (batch)
        KALP_LOG(Error, "AlarmEventDBManager::BatchHandleAlarmInfoFinished sqlite3_exec failed!");
    else if (reason)
        KALP_LOG(Error, "AlarmEventDBManager::OnConfirAlarmEventTimer error = [%s]", sqlite3_errmsg(db));
    else
        KALP_LOG(Error, "AlarmEventDBManager::OnConfirAlarmEventTimer sqlite3_exec failed!");
}

} // namespace

HandlingQueue::HandlingQueue(RowComing rowComing)
    : m_rowComing(std::move(rowComing))
{}

void HandlingQueue::Append(const AlarmEventHandleInfo& record)
{
    if (!HasChannelShape(record))
        return;
    if (m_incoming.empty()) {
        Queue(record, false);
        return;
    }
    m_incoming.push_back({{record}, 0, false});
    ++m_unsorted;
}

void HandlingQueue::Sort(QDeadlineTimer stepEnd)
{
    for (std::size_t taken = 0; !m_incoming.empty() && (taken < kLeastPerStep || !stepEnd.hasExpired()); ++taken) {
        Incoming& incoming = m_incoming.front();
        Queue(incoming.records[incoming.next], incoming.fromBatch);
        --m_unsorted;
        if (++incoming.next == incoming.records.size())
            m_incoming.pop_front();
    }
}

void HandlingQueue::Queue(const AlarmEventHandleInfo& record, bool fromBatch)
{
    const auto found = m_pending.find(record.nUniqueID);
    if (found == m_pending.end()) {
        Pending& pending = m_pending[record.nUniqueID];
        pending.record = record;
        pending.writesRemark = fromBatch;
        pending.alarmTime = record.dtAlarmTime;
        if (fromBatch)
            pending.unannounced << record;
        m_order.push_back(record.nUniqueID);
        return;
    }
    // As a replay would leave the row: this handling's fields, and the remark of the last batch before it unless this
    // is a batch itself.
    Pending& pending = *found;
    m_keptStale = m_keptStale || m_kept.contains(record.nUniqueID);
    // One alarm has one time; should two handlings give two, none waits less than it would alone.
    if (record.dtAlarmTime.isValid() && !(pending.alarmTime.isValid() && pending.alarmTime >= record.dtAlarmTime))
        pending.alarmTime = record.dtAlarmTime;
    if (fromBatch) {
        pending.record = record;
        pending.writesRemark = true;
        pending.unannounced << record;
    } else {
        char remark[sizeof record.szRemark];
        std::memcpy(remark, pending.record.szRemark, sizeof remark);
        pending.record = record;
        if (pending.writesRemark)
            std::memcpy(pending.record.szRemark, remark, sizeof remark);
    }
}

bool HandlingQueue::RowStillComing(const Pending& pending, const QDateTime& now) const
{
    // Asked with the file's write lock held, so no writer can store the row between the look and the question.
    if (m_rowComing && m_rowComing(pending.record.nUniqueID))
        return true;
    return pending.alarmTime.isValid() && pending.alarmTime.secsTo(now) < kRowWaitSeconds;
}

bool HandlingQueue::Write(sqlite3* db, QList<AlarmEventHandleInfo>& batchWritten, QDeadlineTimer stepEnd)
{
    m_cutShort = false;
    Sort(stepEnd);
    // A new turn unless the last step stopped short of the end; one without an end, as at closing, tries every record.
    if (!m_turnGoesOn || stepEnd.isForever())
        m_waiting = 0;
    m_cutShort = !m_incoming.empty();
    if (m_order.empty() || !db)
        return true;
    // Before the change is written: the file must never hold an older handling than the row.
    if (m_keptStale)
        SaveKept();
    Common::SqliteTransaction transaction(db);
    if (!transaction.IsOpen())
        return false;

    Common::SqliteStatement find(db, "SELECT * FROM adm_log_alarm WHERE UNIQUE_ID = ?");
    Common::SqliteStatement update(db, "UPDATE adm_log_alarm SET HANDLE_USER = ?, HANDLE_DATE = ?, HANDLE_MESSAGE = ?, "
                                       "HANDLE_STAT = ? WHERE UNIQUE_ID = ?");
    Common::SqliteStatement updateBatch(db, kBatchUpdate);
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<std::size_t> kept; ///< Of those tried in this step.
    std::vector<int> written;
    std::vector<int> givenUp;
    std::size_t next = m_waiting;
    // However slow the machine, a step does some work: a short queue is written whole, as it always was.
    for (; next < m_order.size() && (next < m_waiting + kLeastPerStep || !stepEnd.hasExpired()); ++next) {
        const Pending& pending = m_pending[m_order[next]];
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
            if (RowStillComing(pending, now))
                kept.push_back(next);
            else
                givenUp.push_back(record.nUniqueID);
            continue;
        }
        const bool done = pending.writesRemark
                              ? BindBatch(updateBatch, record).Execute()
                              : update
                                    .Bind(record.strHandleUser, record.dtHandleDate.toString(AlarmEvent::kTimeFormat),
                                          record.strHandleMessage, record.nHandleStat, record.nUniqueID)
                                    .Execute();
        if (!done) {
            LogRefused(db, false);
            kept.push_back(next);
            continue;
        }
        KALP_LOG(Trace, "AlarmEventDBManager::OnConfirAlarmEventTimer success [%s]",
                 qUtf8Printable(record.dtAlarmTime.toString(AlarmEvent::kTimeFormat)));
        written.push_back(record.nUniqueID);
    }
    const bool committed = transaction.Commit();
    KALP_LOG(Info, "AlarmEventDBManager::COMMIT ret = [%d]", committed ? 0 : -1);
    // Nothing was written then; every record waits for the next round.
    if (!committed)
        return false;

    QList<AlarmEventHandleInfo> announced;
    bool keptDone = false;
    for (const int id : written) {
        announced += m_pending.take(id).unannounced;
        keptDone = m_kept.remove(id) || keptDone;
    }
    for (const int id : givenUp) {
        const Pending pending = m_pending.take(id);
        keptDone = m_kept.remove(id) || keptDone;
        KALP_LOG(Error, "The handling of alarm %d by %s is not stored: its alarm has no row, and none is coming", id,
                 qUtf8Printable(pending.record.strHandleUser));
    }
    if (keptDone)
        SaveKept();
    m_turnGoesOn = next < m_order.size();
    // Those that wait move up behind the ones of this turn before them; the others of the step are done.
    std::size_t to = m_waiting;
    for (const std::size_t index : kept)
        m_order[to++] = m_order[index];
    m_order.erase(m_order.begin() + std::ptrdiff_t(to), m_order.begin() + std::ptrdiff_t(next));
    m_waiting = to;
    m_cutShort = m_turnGoesOn || !m_incoming.empty();
    batchWritten = announced;
    return true;
}

QList<AlarmEventHandleInfo> HandlingQueue::WriteBatch(sqlite3* db, const QList<AlarmEventHandleInfo>& records,
                                                      QDeadlineTimer stepEnd)
{
    QList<AlarmEventHandleInfo> changed;
    m_cutShort = false;
    if (records.isEmpty() || !db)
        return changed;
    // The rest of the batch waits as it is, to be taken in a step at a time.
    const auto queueFrom = [&](int first, const std::vector<int>& deferred) {
        for (const int index : deferred)
            Queue(records[index], true);
        Defer(records, first);
        m_cutShort = !m_order.empty() || !m_incoming.empty();
    };
    // Handlings made before it are not all looked at: none of it may be written before them.
    if (!m_incoming.empty()) {
        queueFrom(0, {});
        return changed;
    }
    Common::SqliteTransaction transaction(db);
    if (!transaction.IsOpen()) {
        queueFrom(0, {});
        return changed;
    }
    Common::SqliteStatement update(db, kBatchUpdate);
    std::vector<int> deferred; ///< In the step, but written later, in their order.
    QSet<int> deferredAlarms;
    int next = 0;
    for (; next < records.size() && (next < int(kLeastPerStep) || !stepEnd.hasExpired()); ++next) {
        const AlarmEventHandleInfo& record = records[next];
        // Written now, it would be undone by an older handling that waits.
        if (m_pending.contains(record.nUniqueID) || deferredAlarms.contains(record.nUniqueID)) {
            deferred.push_back(next);
            continue;
        }
        if (!BindBatch(update, record).Execute()) {
            LogRefused(db, true);
        } else if (sqlite3_changes(db) > 0) {
            changed.append(record);
        } else {
            // The row is not there yet: the host's store may still hold it.
            deferred.push_back(next);
            deferredAlarms.insert(record.nUniqueID);
        }
    }
    const bool committed = transaction.Commit();
    KALP_LOG(Info, "AlarmEventDBManager::COMMIT ret = [%d]", committed ? 0 : -1);
    if (!committed) {
        queueFrom(0, {});
        return {};
    }
    queueFrom(next, deferred);
    return changed;
}

void HandlingQueue::Restore()
{
    if (m_keptPath.isEmpty() || !Common::FileExists(m_keptPath))
        return;
    const std::optional<QByteArray> content = Common::ReadWholeFile(m_keptPath);
    if (!content)
        return;
    const std::optional<QList<KeptHandling>> kept = DecodeKeptHandlings(*content);
    if (!kept) {
        KALP_LOG(Error, "The handlings kept in %s cannot be read; the file is set aside", qUtf8Printable(m_keptPath));
        (void)Common::SetDamagedFileAside(m_keptPath);
        return;
    }
    for (const KeptHandling& handling : *kept) {
        m_keptEver.insert(handling.record.nUniqueID);
        // One entry an alarm, as the close left it; a second would only repeat it.
        if (m_pending.contains(handling.record.nUniqueID))
            continue;
        Pending& pending = m_pending[handling.record.nUniqueID];
        pending.record = handling.record;
        pending.writesRemark = handling.writesRemark;
        pending.alarmTime = handling.alarmTime;
        m_order.push_back(handling.record.nUniqueID);
        m_kept.insert(handling.record.nUniqueID);
    }
    KALP_LOG(Info, "%d handlings kept at the last close are written now: %s", int(m_kept.size()),
             qUtf8Printable(Describe()));
}

bool HandlingQueue::KeepAll()
{
    Sort(QDeadlineTimer(QDeadlineTimer::Forever));
    for (const int id : m_order) {
        m_kept.insert(id);
        m_keptEver.insert(id);
    }
    m_keptStale = true;
    return SaveKept();
}

bool HandlingQueue::SaveKept()
{
    if (m_keptPath.isEmpty())
        return false;
    QList<KeptHandling> kept;
    // Another client's log on the same file may have kept its own handlings there: they stay as they are.
    if (Common::FileExists(m_keptPath)) {
        const std::optional<QByteArray> content = Common::ReadWholeFile(m_keptPath);
        const std::optional<QList<KeptHandling>> before =
            content ? DecodeKeptHandlings(*content) : std::optional<QList<KeptHandling>>();
        if (before) {
            for (const KeptHandling& handling : *before) {
                if (!m_keptEver.contains(handling.record.nUniqueID))
                    kept << handling;
            }
        } else if (content) {
            KALP_LOG(Error, "The handlings kept in %s cannot be read; the file is set aside",
                     qUtf8Printable(m_keptPath));
            (void)Common::SetDamagedFileAside(m_keptPath);
        }
    }
    for (const int id : m_order) {
        if (!m_kept.contains(id))
            continue;
        const Pending& pending = m_pending[id];
        kept << KeptHandling{pending.record, pending.writesRemark, pending.alarmTime};
    }
    const bool saved =
        kept.isEmpty() ? Common::RemoveFile(m_keptPath)
                       : Common::SaveAtomically(m_keptPath, EncodeKeptHandlings(kept), Common::FileAccess::OwnerOnly);
    m_keptStale = !saved;
    return saved;
}

QString HandlingQueue::Describe() const
{
    QStringList alarms;
    for (const int id : m_order)
        alarms << QString("%1 (%2)").arg(id).arg(m_pending[id].record.strHandleUser);
    for (const Incoming& incoming : m_incoming)
        for (int i = incoming.next; i < incoming.records.size(); ++i)
            alarms << QString("%1 (%2)").arg(incoming.records[i].nUniqueID).arg(incoming.records[i].strHandleUser);
    return alarms.join(", ");
}

void HandlingQueue::Defer(const QList<AlarmEventHandleInfo>& records, int first)
{
    if (first >= records.size())
        return;
    m_incoming.push_back({records, first, true});
    m_unsorted += records.size() - first;
    m_cutShort = true;
}

} // namespace Ambrel::AlarmLog
