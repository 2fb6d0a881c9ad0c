#pragma once

#include "Common/Sqlite.h"
#include "ULVOLogic/IAlarmDataModule.h"
#include "host/alarmlog/KeptFileState.h"

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

namespace host {

/// One alarm as the SDK stores it in the alarm log.
struct AlarmLogRow
{
    qint64 deviceId = 0;
    int unitType = 1;
    int unitIndex = 0;
    int channel = 0; ///< 0 for the device itself.
    QString channelName;
    int alarmStat = 1; ///< 1 occurring, 2 disappearing.
    int alarmType = 0;
    QDateTime alarmTime; ///< Stored as local time.
    int grade = 1;
    QString alarmCode; ///< The SDK's own code of the alarm.
    int devType = 0;
    QString picPath;
    QString rulePath;
    QByteArray remark; ///< UTF-8, up to its first zero byte.
    int uniqueId = 0;
};

/// The host's alarm data module: writes the SDK's rows into the alarm log that the library opened and handed over,
/// and deletes expired ones. Callable from any thread. Each write is a transaction that holds the connection's own
/// lock, the same lock that the library's transactions hold, and so keeps the GUI thread's statements waiting: the
/// queued rows are written a step at a time, a step ends once another thread wants the connection, and a step that
/// finds the file locked by another program is tried again only after a pause. Once the log is in write-ahead-log
/// mode, the store syncs and copies that log through a connection of its own, after the commit, without the shared
/// one.
///
/// Rows that cannot be written before the log is taken back, or before the store ends, are kept in a file beside the
/// log (KeptRowsPath), beside any that another client's store kept there, and written first when that log is handed
/// over again; the file goes once all of them are, unless another client has kept more there since it was read. A
/// kept row is written only if its alarm has no row yet, so that one stored already, and perhaps handled since, stays
/// as it is should the file outlive its rows' commit. Whether a kept file is there is known at the handover from a
/// stat; its rows are read by the writer thread, not by the one that hands the log over, which may be the GUI thread.
/// While a kept file is there unread, nothing queued is written, and every alarm counts as held (HoldsAlarmRow), since
/// any may be among the kept; should the log be taken back first, until it is handed over again. Where no kept file
/// is there, nothing waits for one. Every save or removal of the file is made under a lock that the other clients'
/// stores take too, from what the file holds then.
class AlarmLogStore : public ULVOLogic::IAlarmDataModule
{
public:
    /// A queued row is written within this time, together with those queued beside it.
    static constexpr int kBatchMs = 100;
    /// Queued rows in one transaction at most.
    static constexpr int kRowsPerStep = 20000;
    /// Queued rows taken at a time for the transaction, as it goes on.
    static constexpr int kRowsPerTake = 2000;
    /// How long a step writes, at least one row, before it commits, unless another thread wants the connection
    /// sooner: a slow disk or machine would make a step of kRowsPerStep last seconds.
    static constexpr int kStepMs = 1000;
    /// How long a step writes at least, even when another thread wants the connection: another writer that comes back
    /// for it after each step of its own would otherwise leave a step a few rows, a commit each.
    static constexpr int kLeastStepMs = 20;
    /// After a step failed, as while another program holds the file's lock, the next try is this much later.
    static constexpr int kRetryMs = 1000;
    /// When the alarm log is taken back, how long the queued rows may fail to be written before they are kept for
    /// the next one.
    static constexpr int kGiveUpOnReleaseMs = 5000;
    /// Rows queued while no alarm log is handed over wait, up to this many; later ones are refused.
    static constexpr int kMostWaiting = 200000;
    /// Rows that may wait for a writer that writes: a few batches of the heaviest storm.
    static constexpr int kMostBehindWriter = 50000;

    AlarmLogStore();
    /// Writes what is queued, if it still can.
    ~AlarmLogStore() override;
    Q_DISABLE_COPY(AlarmLogStore)

    /// Stores one row now, replacing one of the same unique id. False without an alarm log, or if the write failed.
    bool Store(const AlarmLogRow& row);
    /// Queues a row for the writer thread, which keeps the order of queuing. While too many wait, it waits for room
    /// if the rows are being written; false only if too many wait and none can be written.
    bool Enqueue(AlarmLogRow row);
    /// Writes every queued row now, after reading the kept file if it is not yet read. False if some are left, for
    /// want of an alarm log or because the write failed.
    bool Flush();
    int QueuedCount() const;
    /// The latest `most` occurring alarms with a rule file of the channels, newest first; only type `onlyType` unless
    /// it is negative. Empty without an alarm log.
    std::vector<AlarmLogRow> RecentIvs(const std::vector<std::pair<qint64, int>>& channels, int most,
                                       int onlyType) const;
    /// Whether an alarm log is handed over.
    bool HasDatabase() const;
    /// Where the rows not written to the alarm log at `logPath` are kept.
    static QString KeptRowsPath(const QString& logPath);

    int NetAbility() const { return m_netAbility; }
    /// While held, the writer thread does nothing, as on a loaded machine that does not run it for a while. For tests.
    void HoldWriter(bool held);

    int SetNetAbility(int scope, int level) override;
    void SetAlarmLogDatabase(sqlite3* connection) override;
    void SetExpireTime(int64_t oldestKept) override;
    int DeleteExpiredRecords() override;
    bool HoldsAlarmRow(int uniqueId) const override;
    void ForgetDeviceRows(int64_t deviceId) override;

private:
    /// A row as it waits: `sequence` tells which were queued before a device's alarms were deleted.
    struct Queued
    {
        AlarmLogRow row;
        qint64 sequence = 0;
        bool kept = false; ///< Read from the kept file: written only if its alarm has no row.
    };

    enum class Written
    {
        All,       ///< Every row queued at the call.
        Failed,    ///< A step failed, as for want of an alarm log.
        AfterKept, ///< Rows are left that wait for the kept file's, which are to be read first.
    };
    /// With m_mutex held: writes the queued rows a step at a time, until none is left or a step fails; what a step
    /// does not write goes back to the front.
    Written WriteQueued();
    /// With m_mutex held: whether the kept file is to be read before anything queued is written, as the file is now.
    bool KeptComeFirst();
    /// With m_mutex held: WriteQueued until it succeeds or has failed for kGiveUpOnReleaseMs.
    bool WriteQueuedBeforeRelease();
    void RunWriter();
    void RunPruner();
    /// With m_mutex held: a connection of the store's own to m_database's file, for syncing and copying its
    /// write-ahead log.
    void OpenCheckpointer();
    /// With m_mutex held: the queued rows, after those still in the kept file, go into the kept file and leave the
    /// queue. False, and nothing changed, if they could not be saved.
    bool KeepQueued();
    /// Without m_mutex held: reads the kept file of the log handed over, if it is not yet read, and puts its rows at
    /// the front of the queue, unless the log was taken back meanwhile.
    void ReadKeptFile();
    /// Without m_queueMutex held: the rows of the devices deleted while they were in a version of the kept file that
    /// was not read here are read from that version and never queued.
    void ApplyPendingCovers();
    /// Without m_queueMutex held, once a delete of a device's alarms found a kept file: the rows of deleted devices
    /// leave the file on disk. On the pruner thread, or at a release or the end.
    void PruneKeptFile();
    /// With m_mutex held: the kept file goes once every row read from it is written; if another client kept more
    /// there since, it is read again instead.
    void RemoveKeptFileIfDone();
    /// With m_queueMutex held: the rows from `from` on that were queued before their device's alarms were deleted
    /// leave `rows` unwritten. How many.
    std::ptrdiff_t DropForgotten(std::vector<Queued>& rows, std::size_t from);
    /// With m_queueMutex held: a row that leaves the queue unwritten or written.
    void Release(const Queued& queued);
    /// Without m_queueMutex held, from a delete of the device's alarms: a version of the kept file on disk that is not
    /// the one read here is kept open for ApplyPendingCovers.
    void CoverKeptOnDisk(qint64 deviceId);
    /// With m_mutex held: OpenCheckpointer again if there is none, at most every kRetryMs.
    void ReopenCheckpointer();
    /// With m_mutex held, after a commit of rows: puts them on the disk, and copies the write-ahead log into the file
    /// once it holds `logPages` of at least m_autoCheckpointPages.
    void AfterCommit(int logPages);

    /// Held during every use of m_database, so that taking it back waits for that use to end. Taken before
    /// m_queueMutex.
    mutable QMutex m_mutex;
    sqlite3* m_database = nullptr;
    /// Null unless m_database is a file with a write-ahead log. Under m_mutex.
    Common::SqliteConnection m_checkpointer;
    QDeadlineTimer m_checkpointerTried; ///< Under m_mutex: until when OpenCheckpointer is not tried again.
    int m_autoCheckpointPages = 0;      ///< m_database's own, for the copies that the store makes instead.
    qint64 m_rowsWritten = 0;           ///< Under m_mutex.

    mutable std::mutex m_queueMutex;
    std::condition_variable m_wake;
    std::condition_variable m_room;
    std::deque<Queued> m_queue;
    /// How many rows of each unique id are queued or in a step not yet committed.
    QHash<int, int> m_heldIds;
    /// The kept file of the log handed over last. Changed with m_mutex held too.
    QString m_keptPath;
    /// Its moves, but for a delete's and a prune's, are made with m_mutex held too.
    KeptFileState m_kept;
    /// A version of the kept file that was on disk, not read here, when the alarms of these devices were deleted:
    /// open, so that it is read as it was then, by whoever reads the kept file next.
    struct PendingCover
    {
        std::shared_ptr<const int> file; ///< Closed once nobody reads it any more.
        KeptFileState::Stamp stamp;
        std::vector<qint64> devices;
    };
    std::vector<PendingCover> m_pendingCovers;
    bool m_pruneWanted = false;
    int m_prunesAsked = 0; ///< Raised with each wish, so that one that comes while the file is saved is kept.
    qint64 m_nextSequence = 0;
    /// For each device whose alarms were deleted, the first sequence queued after the delete.
    QHash<qint64, qint64> m_forgottenBefore;
    /// Raised at each delete, so that a step in progress looks at m_forgottenBefore only then.
    std::atomic<int> m_forgets{0};
    bool m_stop = false;
    bool m_writeFailed = false;
    bool m_writerHeld = false;
    bool m_writerParked = false; ///< The writer waits, held.
    std::condition_variable m_parked;

    std::atomic<bool> m_writable{false}; ///< Whether m_database is set, for those who may not wait for m_mutex.
    std::atomic<qint64> m_expireTime{0};
    std::atomic<int> m_netAbility{0};
    /// Prunes the kept file once a delete asks, without waiting for the writer, which may be busy for seconds: until
    /// then a process that is killed would leave the deleted rows for the next start.
    std::thread m_pruner;
    std::thread m_writer; ///< Last, so that it starts once all else exists.
};

} // namespace host
