#include "host/alarmlog/AlarmLogStore.h"

#include "Common/LocalTime.h"
#include "Common/Sqlite.h"
#include "kalp/Log.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace host {
namespace {

constexpr int kNotHandled = 16;
constexpr int kPauseBetweenStepsMs = 1;
/// How long a step waits at most for those who want the connection to take it.
constexpr int kMostLetInMs = 100;
/// How long a write waits for another program's lock on the file, without holding the connection that the library's
/// GUI thread shares.
constexpr int kLockPatienceMs = 100;
/// Between tries while the alarm log is taken back.
constexpr int kReleaseRetryMs = 100;

QByteArray UpToZero(const QByteArray& text)
{
    const int end = text.indexOf('\0');
    return end < 0 ? text : text.left(end);
}

QString NotNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

/// Writes the rows that `next` gives in one transaction, as long as kStepMs allows and until another thread wants
/// the connection once kLeastStepMs have passed, at least one: how many, or none if any of them fails. `next` gives
/// null once there are no more. With `logPages`, the commit leaves the copy of the write-ahead log into the file to the
/// caller, and tells how many pages the log then holds; SQLite's own copy is put back after it, at
/// `autoCheckpointPages`.
template <typename Next>
std::size_t WriteRows(sqlite3* database, Next next, int* logPages = nullptr, int autoCheckpointPages = 0)
{
    Common::SqliteTransaction transaction(database, kLockPatienceMs);
    if (!transaction.IsOpen())
        return 0;
    // Only once the lock is held, and gone before it is released: the other commits on the connection copy as ever.
    std::optional<Common::SqliteCheckpointLater> later;
    if (logPages)
        later.emplace(database, autoCheckpointPages);
    // Empty texts, never NULL: a keyword search joins these columns, and one NULL would hide the row.
    Common::SqliteStatement insert(database,
                                   "REPLACE INTO adm_log_alarm (DEVICE_CODE, UNIT_TYPE, UNIT_SEQ, CHANNEL_SEQ, "
                                   "CHANNEL_NAME, ALARM_STAT, ALARM_TYPE, ALARM_DATE, ALARM_GRADE, HANDLE_MESSAGE, "
                                   "HANDLE_STAT, ALARM_CODE, DEV_TYPE, PIC_PATH, RULE_PATH, REMARK, UNIQUE_ID) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)");
    const QDeadlineTimer stepEnd(AlarmLogStore::kStepMs);
    const QDeadlineTimer leastEnd(AlarmLogStore::kLeastStepMs);
    std::size_t written = 0;
    // A step's rows share its commit, which costs about as much for a few thousand rows as for one: the step goes on
    // while nobody else wants the connection.
    const auto goesOn = [&] {
        return !stepEnd.hasExpired() && (!leastEnd.hasExpired() || !Common::SqliteIsWanted(database));
    };
    for (const AlarmLogRow* row = nullptr; (written == 0 || goesOn()) && (row = next()) != nullptr;) {
        const QString time = row->alarmTime.toLocalTime().toString(Common::kLocalTimeFormat);
        if (!insert
                 .Bind(QString::number(row->deviceId), row->unitType, row->unitIndex, row->channel,
                       NotNull(row->channelName), row->alarmStat, row->alarmType, time, row->grade, kNotHandled,
                       NotNull(row->alarmCode), row->devType, row->picPath, row->rulePath,
                       QString::fromUtf8(UpToZero(row->remark)), row->uniqueId)
                 .Execute())
            return 0;
        ++written;
    }
    if (!transaction.Commit())
        return 0;
    if (later)
        *logPages = later->LogPages();
    return written;
}

} // namespace

AlarmLogStore::AlarmLogStore()
    : m_writer([this] { RunWriter(); })
{}

AlarmLogStore::~AlarmLogStore()
{
    {
        const std::lock_guard lock(m_queueMutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_room.notify_all();
    m_writer.join();
    if (!Flush())
        KALP_LOG(Error, "%d alarms could not be stored", QueuedCount());
}

bool AlarmLogStore::Store(const AlarmLogRow& row)
{
    const QMutexLocker locker(&m_mutex);
    if (!m_database)
        return false;
    ReopenCheckpointer();
    const AlarmLogRow* only = &row;
    int logPages = 0;
    if (WriteRows(
            m_database, [&] { return std::exchange(only, nullptr); }, m_checkpointer ? &logPages : nullptr,
            m_autoCheckpointPages) != 1)
        return false;
    AfterCommit(logPages);
    return true;
}

void AlarmLogStore::AfterCommit(int logPages)
{
    if (!m_checkpointer)
        return;
    // The library's connection commits without syncing its write-ahead log, so that nobody waits on it for the disk:
    // the rows are put on the disk here, as a commit would have, before the store says they are no longer held.
    Common::SqliteSyncLog(m_checkpointer.get());
    // The log is copied into the file without the connection, which the copy would otherwise keep as long again as
    // the commit. Passive: it waits for nobody, and what it cannot copy now goes at a later commit.
    if (m_autoCheckpointPages > 0 && logPages >= m_autoCheckpointPages)
        Common::SqliteCopyLog(m_checkpointer.get());
}

void AlarmLogStore::ReopenCheckpointer()
{
    // A log that another program kept from its write-ahead log at the start may be turned to it since.
    if (m_checkpointer || !m_database || !m_checkpointerTried.hasExpired())
        return;
    OpenCheckpointer();
}

bool AlarmLogStore::Enqueue(AlarmLogRow row)
{
    // Not HasDatabase, whose lock the writer holds for a whole transaction.
    const bool writable = m_writable;
    std::unique_lock lock(m_queueMutex);
    // A storm is held back rather than stored in part: the producer waits while the writer catches up.
    const auto behind = [this] { return static_cast<int>(m_queue.size()) >= kMostBehindWriter; };
    if (writable && behind() && !m_writeFailed) {
        m_wake.notify_all();
        m_room.wait(lock, [&] { return m_stop || m_writeFailed || !behind(); });
    }
    if (static_cast<int>(m_queue.size()) >= kMostWaiting && !m_stop) {
        KALP_LOG(Error, "%d alarms wait for the alarm log; alarm %d is not stored", kMostWaiting, row.uniqueId);
        return false;
    }
    ++m_heldIds[row.uniqueId];
    m_queue.push_back(std::move(row));
    return true;
}

bool AlarmLogStore::Flush()
{
    const QMutexLocker locker(&m_mutex);
    return WriteQueued();
}

int AlarmLogStore::QueuedCount() const
{
    const std::lock_guard lock(m_queueMutex);
    return static_cast<int>(m_queue.size());
}

bool AlarmLogStore::WriteQueued()
{
    // Only the rows queued now: those that keep coming in a storm would keep the caller writing without end.
    std::ptrdiff_t left = 0;
    {
        const std::lock_guard lock(m_queueMutex);
        left = static_cast<std::ptrdiff_t>(m_queue.size());
    }
    for (bool first = true;; first = false) {
        std::vector<AlarmLogRow> step;
        step.reserve(static_cast<std::size_t>(std::min<std::ptrdiff_t>(kRowsPerStep, left)));
        // Rows are taken from the queue a few thousand at a time as the step goes on, so that a storm held back
        // for room goes on as evenly as the rows are written, not in a burst after each take of a whole step.
        const auto take = [&] {
            {
                const std::lock_guard lock(m_queueMutex);
                const std::ptrdiff_t count =
                    std::min<std::ptrdiff_t>({kRowsPerTake, kRowsPerStep - std::ptrdiff_t(step.size()),
                                              left - std::ptrdiff_t(step.size()), std::ptrdiff_t(m_queue.size())});
                if (count <= 0)
                    return false;
                const auto end = m_queue.begin() + count;
                step.insert(step.end(), std::make_move_iterator(m_queue.begin()), std::make_move_iterator(end));
                m_queue.erase(m_queue.begin(), end);
            }
            m_room.notify_all();
            return true;
        };
        if (!take())
            return true;
        // The connection's lock is not fair: without a pause this thread would take it again for the next step
        // before a thread that waits for it gets it.
        if (!first) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPauseBetweenStepsMs));
            if (m_database)
                Common::SqliteLetTheWantedIn(m_database, kMostLetInMs);
        }
        int logPages = 0;
        std::size_t given = 0;
        const auto next = [&]() -> const AlarmLogRow* {
            if (given == step.size() && !take())
                return nullptr;
            return &step[given++];
        };
        ReopenCheckpointer();
        const std::size_t written =
            m_database ? WriteRows(m_database, next, m_checkpointer ? &logPages : nullptr, m_autoCheckpointPages) : 0;
        if (written > 0)
            AfterCommit(logPages);
        left -= static_cast<std::ptrdiff_t>(written);
        const std::lock_guard lock(m_queueMutex);
        m_writeFailed = written == 0;
        // What the step did not write goes back to the front: with m_mutex held nobody else has taken rows since, so
        // the order stays.
        m_queue.insert(m_queue.begin(), std::make_move_iterator(step.begin() + std::ptrdiff_t(written)),
                       std::make_move_iterator(step.end()));
        if (written == 0) {
            m_room.notify_all();
            return false;
        }
        // Only once committed: a handling that asks meanwhile finds the row in the file or here.
        for (std::size_t i = 0; i < written; ++i) {
            const auto held = m_heldIds.find(step[i].uniqueId);
            if (held != m_heldIds.end() && --*held <= 0)
                m_heldIds.erase(held);
        }
        m_rowsWritten += static_cast<qint64>(written);
    }
}

bool AlarmLogStore::WriteQueuedBeforeRelease()
{
    // Another program may hold the file's lock for a while: the rows are tried as long as the writes go on.
    for (QDeadlineTimer until(kGiveUpOnReleaseMs);;) {
        const qint64 before = m_rowsWritten;
        if (WriteQueued())
            return true;
        if (m_rowsWritten > before)
            until.setRemainingTime(kGiveUpOnReleaseMs);
        if (until.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kReleaseRetryMs));
    }
}

void AlarmLogStore::RunWriter()
{
    std::unique_lock lock(m_queueMutex);
    while (!m_stop) {
        // After a failure, rows that keep coming do not bring the next try forward: each try holds the connection.
        const bool failed = m_writeFailed;
        m_wake.wait_for(lock, std::chrono::milliseconds(failed ? kRetryMs : kBatchMs), [this, failed] {
            return m_stop || (!failed && static_cast<int>(m_queue.size()) >= kMostBehindWriter) ||
                   (failed && !m_writeFailed);
        });
        if (m_stop || m_queue.empty())
            continue;
        lock.unlock();
        Flush();
        lock.lock();
    }
}

std::vector<AlarmLogRow> AlarmLogStore::RecentIvs(const std::vector<std::pair<qint64, int>>& channels, int most,
                                                  int onlyType) const
{
    std::vector<AlarmLogRow> rows;
    const QMutexLocker locker(&m_mutex);
    if (!m_database || most <= 0)
        return rows;
    Common::SqliteStatement query(m_database,
                                  "SELECT DEVICE_CODE, UNIT_TYPE, UNIT_SEQ, CHANNEL_SEQ, CHANNEL_NAME, ALARM_TYPE, "
                                  "ALARM_DATE, PIC_PATH, RULE_PATH, UNIQUE_ID FROM adm_log_alarm WHERE DEVICE_CODE = ? "
                                  "AND CHANNEL_SEQ = ? AND ALARM_STAT = 1 AND RULE_PATH <> '' AND (? < 0 OR "
                                  "ALARM_TYPE = ?) ORDER BY ALARM_DATE DESC, ID DESC LIMIT ?");
    for (const auto& [device, channel] : channels) {
        query.Bind(QString::number(device), channel, onlyType, onlyType, most);
        while (query.Next()) {
            AlarmLogRow row;
            row.deviceId = query.Text(0).toLongLong();
            row.unitType = query.Int(1);
            row.unitIndex = query.Int(2);
            row.channel = query.Int(3);
            row.channelName = query.Text(4);
            row.alarmType = query.Int(5);
            row.alarmTime = QDateTime::fromString(query.Text(6), Common::kLocalTimeFormat);
            row.picPath = query.Text(7);
            row.rulePath = query.Text(8);
            row.uniqueId = query.Int(9);
            rows.push_back(std::move(row));
        }
    }
    // Several channels: the newest of all of them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const AlarmLogRow& a, const AlarmLogRow& b) { return a.alarmTime > b.alarmTime; });
    if (static_cast<int>(rows.size()) > most)
        rows.resize(static_cast<size_t>(most));
    return rows;
}

bool AlarmLogStore::HoldsAlarmRow(int uniqueId) const
{
    const std::lock_guard lock(m_queueMutex);
    return m_heldIds.contains(uniqueId);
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
    {
        const QMutexLocker locker(&m_mutex);
        // What was queued for the log that goes is written before it goes.
        if (m_database && m_database != connection && !WriteQueuedBeforeRelease())
            KALP_LOG(Error, "%d alarms wait for the next alarm log", QueuedCount());
        m_database = connection;
        m_writable = connection != nullptr;
        OpenCheckpointer();
    }
    if (!connection)
        return;
    // Rows that waited for a log are written now, not at the pace of retries.
    {
        const std::lock_guard lock(m_queueMutex);
        m_writeFailed = false;
    }
    m_wake.notify_all();
}

void AlarmLogStore::OpenCheckpointer()
{
    m_checkpointer.reset();
    m_autoCheckpointPages = 0;
    m_checkpointerTried = QDeadlineTimer(kRetryMs);
    if (!m_database)
        return;
    QString file;
    {
        const Common::SqliteLock lock(m_database);
        const char* name = sqlite3_db_filename(m_database, "main");
        // A log in memory has nothing to copy.
        if (!name || !*name)
            return;
        Common::SqliteStatement pages(m_database, "PRAGMA wal_autocheckpoint");
        if (!pages.Next())
            return;
        file = QString::fromUtf8(name);
        m_autoCheckpointPages = pages.Int(0);
        pages.Finish();
    }
    Common::SqliteConnection own = Common::OpenSqlite(file);
    if (!own)
        return;
    // Whatever waits for the file here is not worth the wait: without this connection SQLite copies as ever.
    sqlite3_busy_timeout(own.get(), 0);
    // Its only write begins the log again, and what it means is made to last by the sync after each step.
    Common::SqliteExecute(own.get(), "PRAGMA synchronous = NORMAL");
    {
        // The mode as read by this connection, whose first read also opens the write-ahead log: without it a
        // checkpoint here copies nothing. The shared connection may still give the mode it read before the reader
        // turned the file to a write-ahead log.
        Common::SqliteStatement mode(own.get(), "PRAGMA journal_mode");
        if (!mode.Next() || mode.Text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            return;
    }
    m_checkpointer = std::move(own);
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
    const QString limit = QDateTime::fromSecsSinceEpoch(oldestKept).toString(Common::kLocalTimeFormat);
    Common::SqliteTransaction transaction(m_database);
    // The caller may be the GUI thread, which must not copy the log into the file: the next step copies it. Nor is the
    // deletion synced: rows that a power cut brings back are expired again at the next start.
    std::optional<Common::SqliteCheckpointLater> later;
    if (m_checkpointer)
        later.emplace(m_database, m_autoCheckpointPages);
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
