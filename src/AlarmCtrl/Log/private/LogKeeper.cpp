#include "AlarmCtrl/Log/private/LogKeeper.h"

#include "kalp/Log.h"

#include <chrono>
#include <utility>

namespace Ambrel::AlarmLog {

LogKeeper::LogKeeper(const QString& path, sqlite3* shared, std::function<void()> onWriteAheadLog)
    : m_shared(shared)
    , m_onWriteAheadLog(std::move(onWriteAheadLog))
    , m_autoCheckpointPages(Common::SqliteAutoCheckpointPages(shared))
    , m_own(Common::OpenSqlite(path))
{
    // Never kept waiting by another program: the mode is tried again soon, and a copy that cannot be made now is
    // made at a later commit.
    if (m_own) {
        sqlite3_busy_timeout(m_own.get(), 0);
        // Its only write begins the log again, and what it means is made to last by the sync after it.
        Common::SqliteExecute(m_own.get(), "PRAGMA synchronous = NORMAL");
    }
    m_writeAheadLog = TryWriteAheadLog();
    if (m_writeAheadLog)
        Common::SqliteExecute(m_shared, "PRAGMA synchronous = NORMAL");
    else
        KALP_LOG(Warning,
                 "The alarm log is not yet in write-ahead-log mode: %s; searches wait for its writers, and "
                 "each commit for the disk, until it is",
                 m_own ? sqlite3_errmsg(m_own.get()) : "it cannot be opened beside them");
    m_thread = std::thread([this, path] { Run(path); });
}

LogKeeper::~LogKeeper()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool LogKeeper::IsWriteAheadLog() const
{
    const std::lock_guard lock(m_mutex);
    return m_writeAheadLog;
}

void LogKeeper::Ask(bool copy)
{
    {
        const std::lock_guard lock(m_mutex);
        m_syncDue = true;
        m_copyDue = m_copyDue || copy;
    }
    m_wake.notify_all();
}

bool LogKeeper::TryWriteAheadLog()
{
    if (!m_own)
        return false;
    // Not a Common::SqliteStatement, which would log each try that finds the file locked.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_own.get(), "PRAGMA journal_mode = WAL", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    const bool wal = sqlite3_step(statement) == SQLITE_ROW &&
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
                             .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    sqlite3_finalize(statement);
    return wal;
}

void LogKeeper::Rest(std::unique_lock<std::mutex>& lock, int ms)
{
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop; });
}

void LogKeeper::Run(const QString& path)
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (!m_writeAheadLog) {
            // Decided from what SQLite says now: the lock that kept the file from the mode may be gone.
            lock.unlock();
            const bool wal = TryWriteAheadLog();
            if (wal) {
                Common::SqliteExecute(m_shared, "PRAGMA synchronous = NORMAL");
                KALP_LOG(Info, "The alarm log %s is now in write-ahead-log mode", qUtf8Printable(path));
            }
            lock.lock();
            m_writeAheadLog = wal;
            if (!wal) {
                Rest(lock, kModeRetryMs);
                continue;
            }
            lock.unlock();
            if (m_onWriteAheadLog)
                m_onWriteAheadLog();
            lock.lock();
            continue;
        }
        m_wake.wait(lock, [this] { return m_stop || m_syncDue; });
        if (!m_syncDue)
            continue;
        const bool copy = m_copyDue;
        m_syncDue = false;
        m_copyDue = false;
        lock.unlock();
        // Requests made meanwhile are served by the next sync; this one covers whatever was committed before it.
        const bool synced = Common::SqliteSyncLog(m_own.get());
        if (copy)
            Common::SqliteCopyLog(m_own.get());
        // Another program may have turned the file back to a rollback journal: until it is a write-ahead log again,
        // each commit syncs the disk itself, as that mode needs.
        const bool stillWal = synced || TryWriteAheadLog();
        if (!stillWal) {
            KALP_LOG(Warning, "The alarm log %s has left write-ahead-log mode", qUtf8Printable(path));
            Common::SqliteExecute(m_shared, "PRAGMA synchronous = FULL");
        }
        lock.lock();
        m_writeAheadLog = stillWal;
    }
    // What was committed without a request of its own, as at the close, is on the disk before the log closes.
    const bool wal = m_writeAheadLog;
    lock.unlock();
    if (wal)
        Common::SqliteSyncLog(m_own.get());
    m_own.reset();
}

LogKeeper::Commits::Commits(LogKeeper* keeper)
    : m_keeper(keeper)
{
    if (m_keeper && m_keeper->m_shared)
        m_later.emplace(m_keeper->m_shared, m_keeper->m_autoCheckpointPages);
}

LogKeeper::Commits::~Commits()
{
    if (!m_later || !m_later->Committed())
        return;
    const int copyAt = m_keeper->m_autoCheckpointPages;
    const bool copy = copyAt > 0 && m_later->LogPages() >= copyAt;
    m_later.reset();
    m_keeper->Ask(copy);
}

} // namespace Ambrel::AlarmLog
