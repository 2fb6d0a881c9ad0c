#pragma once

#include "Common/Sqlite.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace Ambrel::AlarmLog {

/// Keeps the alarm log's file in write-ahead-log mode and its commits on the disk, on a thread of its own with a
/// connection of its own, so that those who share the log's connection commit without waiting for the disk. It turns
/// the file to that mode as soon as another program's lock lets it, and then lets the shared connection commit
/// without syncing (SQLite's NORMAL for that mode): each commit made so through `Commits` is synced here at once, and
/// the log copied into the file once it holds as many pages as the shared connection would copy at. Callable from any
/// thread; the shared connection is borrowed.
class LogKeeper
{
public:
    /// Between tries to turn the file to write-ahead-log mode, while another program keeps it from that.
    static constexpr int kModeRetryMs = 200;

    /// `onWriteAheadLog` is called on the keeper's thread once it has turned the file to that mode, unless it was so
    /// already here.
    LogKeeper(const QString& path, sqlite3* shared, std::function<void()> onWriteAheadLog);
    /// Syncs what was committed before, then stops.
    ~LogKeeper();
    Q_DISABLE_COPY(LogKeeper)

    /// Whether the file is in write-ahead-log mode, as it is found here or as the keeper has turned it.
    bool IsWriteAheadLog() const;

    /// While it lives, with the shared connection's lock held: the holder's commits leave the sync and the copy of the
    /// write-ahead log to the keeper, which is asked for them once it goes.
    class Commits
    {
    public:
        explicit Commits(LogKeeper* keeper);
        ~Commits();
        Q_DISABLE_COPY(Commits)

    private:
        LogKeeper* m_keeper;
        std::optional<Common::SqliteCheckpointLater> m_later;
    };

private:
    /// Asks for a sync of what is committed now, and a copy of the log into the file if `copy`. Never waits.
    void Ask(bool copy);
    void Run(const QString& path);
    /// With the own connection: whether the file is now in write-ahead-log mode, turned to it if it was not.
    bool TryWriteAheadLog();
    /// Waits up to `ms` for a stop or a request; with the queue lock held.
    void Rest(std::unique_lock<std::mutex>& lock, int ms);

    sqlite3* m_shared;
    std::function<void()> m_onWriteAheadLog;
    int m_autoCheckpointPages = 0;
    Common::SqliteConnection m_own; ///< The keeper's thread's only.

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_writeAheadLog = false; ///< Under m_mutex.
    bool m_syncDue = false;       ///< Under m_mutex.
    bool m_copyDue = false;       ///< Under m_mutex.
    bool m_stop = false;          ///< Under m_mutex.
    std::thread m_thread;         ///< Last, so that it starts once all else exists.
};

} // namespace Ambrel::AlarmLog
