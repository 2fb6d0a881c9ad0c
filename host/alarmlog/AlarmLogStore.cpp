#include "host/alarmlog/AlarmLogStore.h"

#include "Common/FileUtil.h"
#include "Common/LocalTime.h"
#include "Common/Sqlite.h"
#include "kalp/Log.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
/// A Flush reads the kept file again at most this many times for what other clients keep there meanwhile.
constexpr int kMostReadingsInFlush = 4;

QByteArray UpToZero(const QByteArray& text)
{
    const int end = text.indexOf('\0');
    return end < 0 ? text : text.left(end);
}

QString NotNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

/// The kept file: a JSON array of rows, times in milliseconds since 1970, the remark's bytes in base 64.
QJsonObject RowToJson(const AlarmLogRow& row)
{
    return {{"deviceId", QString::number(row.deviceId)},
            {"unitType", row.unitType},
            {"unitIndex", row.unitIndex},
            {"channel", row.channel},
            {"channelName", row.channelName},
            {"alarmStat", row.alarmStat},
            {"alarmType", row.alarmType},
            {"alarmTime", QString::number(row.alarmTime.toMSecsSinceEpoch())},
            {"grade", row.grade},
            {"alarmCode", row.alarmCode},
            {"devType", row.devType},
            {"picPath", row.picPath},
            {"rulePath", row.rulePath},
            {"remark", QString::fromLatin1(row.remark.toBase64())},
            {"uniqueId", row.uniqueId}};
}

std::optional<AlarmLogRow> RowFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    bool deviceOk = false;
    bool timeOk = false;
    AlarmLogRow row;
    row.deviceId = object.value("deviceId").toString().toLongLong(&deviceOk);
    row.alarmTime = QDateTime::fromMSecsSinceEpoch(object.value("alarmTime").toString().toLongLong(&timeOk));
    if (!deviceOk || !timeOk || !object.value("uniqueId").isDouble() || !object.value("alarmType").isDouble())
        return std::nullopt;
    row.unitType = object.value("unitType").toInt(row.unitType);
    row.unitIndex = object.value("unitIndex").toInt(row.unitIndex);
    row.channel = object.value("channel").toInt();
    row.channelName = object.value("channelName").toString();
    row.alarmStat = object.value("alarmStat").toInt(row.alarmStat);
    row.alarmType = object.value("alarmType").toInt();
    row.grade = object.value("grade").toInt(row.grade);
    row.alarmCode = object.value("alarmCode").toString();
    row.devType = object.value("devType").toInt();
    row.picPath = object.value("picPath").toString();
    row.rulePath = object.value("rulePath").toString();
    row.remark = QByteArray::fromBase64(object.value("remark").toString().toLatin1());
    row.uniqueId = object.value("uniqueId").toInt();
    return row;
}

/// Which version of a file: every save of a kept file replaces it whole, with a new inode.
std::vector<qint64> Stamp(const struct stat& info)
{
    return {qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size), qint64(info.st_mtim.tv_sec),
            qint64(info.st_mtim.tv_nsec)};
}

/// Empty when there is no file.
std::vector<qint64> StampOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? Stamp(info) : std::vector<qint64>{};
}

/// The alarm of a kept row, as its write tells it from those stored. Its fields as they stand, without the time zone's
/// reckoning: the same row read twice gives the same key.
quint64 KeptKey(const AlarmLogRow& row)
{
    quint64 key = 0;
    for (const quint64 field :
         {quint64(row.uniqueId), quint64(row.deviceId), quint64(row.channel), quint64(row.alarmStat),
          quint64(row.alarmType), quint64(row.alarmTime.date().toJulianDay()),
          quint64(row.alarmTime.time().msecsSinceStartOfDay())}) {
        // splitmix64 of each field in turn.
        key = (key ^ field) + 0x9e3779b97f4a7c15ULL;
        key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ULL;
        key = (key ^ (key >> 27)) * 0x94d049bb133111ebULL;
        key ^= key >> 31;
    }
    return key;
}

/// A kept file as read: its rows, whether some could not be read, and which version of the file it was.
struct KeptFile
{
    std::vector<AlarmLogRow> rows;
    std::vector<quint64> keys; ///< KeptKey of each row.
    bool damaged = false;
    std::vector<qint64> stamp;
};

KeptFile ParseKeptContent(const QByteArray& content)
{
    KeptFile kept;
    const QJsonDocument document = QJsonDocument::fromJson(content);
    kept.damaged = !document.isArray();
    for (const QJsonValue& value : document.array()) {
        std::optional<AlarmLogRow> row = RowFromJson(value);
        kept.damaged = kept.damaged || !row;
        if (row) {
            kept.keys.push_back(KeptKey(*row));
            kept.rows.push_back(std::move(*row));
        }
    }
    return kept;
}

/// The kept file at `path`; nothing if it is missing or cannot be read. Changes nothing.
std::optional<KeptFile> ParseKept(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Of the file opened: a save by another client after it shows as another version.
    struct stat info = {};
    const bool stamped = ::fstat(file.handle(), &info) == 0;
    const QByteArray content = file.readAll();
    if (file.error() != QFile::NoError)
        return std::nullopt;
    KeptFile kept = ParseKeptContent(content);
    if (stamped)
        kept.stamp = Stamp(info);
    return kept;
}

/// The whole of an open file from its start, whoever else reads it.
std::optional<QByteArray> ReadAllAt(int file)
{
    QByteArray content;
    char block[65536];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(file, block, sizeof block, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return content;
        content.append(block, int(got));
        at += got;
    }
}

/// Held while a store saves, removes or sets aside a kept file, by every client's store on that log: what it decides
/// from the file as it finds it stays true until it is done. On the file's folder, which stays when the file goes.
class KeptFileLock
{
public:
    explicit KeptFileLock(const QString& keptPath)
        : m_folder(::open(QFile::encodeName(QFileInfo(keptPath).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        // Without it, as on a folder that cannot be opened, the store goes on as a lone client would.
        while (m_folder >= 0 && ::flock(m_folder, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~KeptFileLock()
    {
        if (m_folder >= 0)
            ::close(m_folder);
    }
    Q_DISABLE_COPY(KeptFileLock)

private:
    int m_folder;
};

/// With KeptFileLock held: a kept file that cannot be read, damaged or refused, is set aside, unless it is no
/// longer version `stamp`; whether it is gone from the path.
bool SetAside(const QString& path, const std::vector<qint64>& stamp)
{
    if (StampOf(path) != stamp)
        return false;
    KALP_LOG(Error, "The kept alarms of %s cannot be read; the file is set aside", qUtf8Printable(path));
    if (Common::SetDamagedFileAside(path))
        return true;
    KALP_LOG(Error, "%s cannot be set aside", qUtf8Printable(path));
    return false;
}

QString UniqueIds(const std::vector<AlarmLogRow>& rows)
{
    QStringList ids;
    for (const AlarmLogRow& row : rows)
        ids << QString::number(row.uniqueId);
    return ids.join(", ");
}

constexpr char kInsertColumns[] = "(DEVICE_CODE, UNIT_TYPE, UNIT_SEQ, CHANNEL_SEQ, CHANNEL_NAME, ALARM_STAT, "
                                  "ALARM_TYPE, ALARM_DATE, ALARM_GRADE, HANDLE_MESSAGE, HANDLE_STAT, ALARM_CODE, "
                                  "DEV_TYPE, PIC_PATH, RULE_PATH, REMARK, UNIQUE_ID)";

/// Writes the rows that `next` gives in one transaction, as long as kStepMs allows and until another thread wants
/// the connection once kLeastStepMs have passed, at least one: how many, or nothing if any of them fails. `next` gives
/// null once there are no more, and tells whether the row is a kept one, written only if its alarm has no row. With
/// `logPages`, the commit leaves the copy of the write-ahead log into the file to the caller, and tells how many pages
/// the log then holds; SQLite's own copy is put back after it, at `autoCheckpointPages`.
template <typename Next>
std::optional<std::size_t> WriteRows(sqlite3* database, Next next, int* logPages = nullptr, int autoCheckpointPages = 0)
{
    Common::SqliteTransaction transaction(database, kLockPatienceMs);
    if (!transaction.IsOpen())
        return std::nullopt;
    // Only once the lock is held, and gone before it is released: the other commits on the connection copy as ever.
    std::optional<Common::SqliteCheckpointLater> later;
    if (logPages)
        later.emplace(database, autoCheckpointPages);
    // Empty texts, never NULL: a keyword search joins these columns, and one NULL would hide the row.
    Common::SqliteStatement insert(database, QByteArray("REPLACE INTO adm_log_alarm ") + kInsertColumns +
                                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)");
    // The alarm's own key: a row of it stored already may carry a handling since.
    std::optional<Common::SqliteStatement> insertKept;
    const auto bindValues = [](Common::SqliteStatement& statement, const AlarmLogRow& row) -> Common::SqliteStatement& {
        return statement.Bind(QString::number(row.deviceId), row.unitType, row.unitIndex, row.channel,
                              NotNull(row.channelName), row.alarmStat, row.alarmType,
                              row.alarmTime.toLocalTime().toString(Common::kLocalTimeFormat), row.grade, kNotHandled,
                              NotNull(row.alarmCode), row.devType, row.picPath, row.rulePath,
                              QString::fromUtf8(UpToZero(row.remark)), row.uniqueId);
    };
    const QDeadlineTimer stepEnd(AlarmLogStore::kStepMs);
    const QDeadlineTimer leastEnd(AlarmLogStore::kLeastStepMs);
    std::size_t written = 0;
    // A step's rows share its commit, which costs about as much for a few thousand rows as for one: the step goes on
    // while nobody else wants the connection.
    const auto goesOn = [&] {
        return !stepEnd.hasExpired() && (!leastEnd.hasExpired() || !Common::SqliteIsWanted(database));
    };
    bool kept = false;
    for (const AlarmLogRow* row = nullptr; (written == 0 || goesOn()) && (row = next(kept)) != nullptr;) {
        bool done = false;
        if (!kept) {
            done = bindValues(insert, *row).Execute();
        } else {
            if (!insertKept)
                insertKept.emplace(database,
                                   QByteArray("REPLACE INTO adm_log_alarm ") + kInsertColumns +
                                       " SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS "
                                       "(SELECT 1 FROM adm_log_alarm WHERE UNIQUE_ID = ?16 AND DEVICE_CODE = ?1 AND "
                                       "CHANNEL_SEQ = ?4 AND ALARM_STAT = ?6 AND ALARM_TYPE = ?7 AND ALARM_DATE = ?8)");
            done = bindValues(*insertKept, *row).Execute();
        }
        if (!done)
            return std::nullopt;
        ++written;
    }
    if (!transaction.Commit())
        return std::nullopt;
    if (later)
        *logPages = later->LogPages();
    return written;
}

} // namespace

AlarmLogStore::AlarmLogStore()
    : m_pruner([this] { RunPruner(); })
    , m_writer([this] { RunWriter(); })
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
    m_pruner.join();
    const QMutexLocker locker(&m_mutex);
    // At an exit what is left would be lost with the process. What waits for a kept file's rows is kept after them.
    if (WriteQueued() != Written::All && !KeepQueued()) {
        std::vector<AlarmLogRow> rows;
        for (const Queued& queued : m_queue)
            rows.push_back(queued.row);
        KALP_LOG(Error, "%d alarms could not be stored: %s", QueuedCount(), qUtf8Printable(UniqueIds(rows)));
    }
    PruneKeptFile();
}

QString AlarmLogStore::KeptRowsPath(const QString& logPath)
{
    const QFileInfo log(logPath);
    return log.path() + '/' + log.completeBaseName() + ".kept-rows.json";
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
            m_database,
            [&](bool& kept) {
                kept = false;
                return std::exchange(only, nullptr);
            },
            m_checkpointer ? &logPages : nullptr, m_autoCheckpointPages) != std::size_t(1))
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
    m_queue.push_back({std::move(row), m_nextSequence++, false});
    return true;
}

bool AlarmLogStore::Flush()
{
    // Another client may keep more in the file as its rows are written, which are read then: a few readings at most.
    for (int reading = 0; reading < kMostReadingsInFlush; ++reading) {
        ReadKeptFile();
        const QMutexLocker locker(&m_mutex);
        const Written written = WriteQueued();
        if (written != Written::AfterKept)
            return written == Written::All;
    }
    return false;
}

int AlarmLogStore::QueuedCount() const
{
    const std::lock_guard lock(m_queueMutex);
    return static_cast<int>(m_queue.size());
}

AlarmLogStore::Written AlarmLogStore::WriteQueued()
{
    // Only the rows queued now: those that keep coming in a storm would keep the caller writing without end.
    std::ptrdiff_t left = 0;
    {
        const std::lock_guard lock(m_queueMutex);
        left = static_cast<std::ptrdiff_t>(m_queue.size());
    }
    for (bool first = true;; first = false) {
        // The kept rows come first, once they are read.
        if (KeptComeFirst())
            return Written::AfterKept;
        std::vector<Queued> step;
        step.reserve(static_cast<std::size_t>(std::min<std::ptrdiff_t>(kRowsPerStep, left)));
        std::ptrdiff_t taken = 0; ///< Of `left`, by this step.
        // Read before the first rows are taken, outside the transaction: a delete after it is seen at the next row.
        int forgets = m_forgets;
        // Rows are taken from the queue a few thousand at a time as the step goes on, so that a storm held back
        // for room goes on as evenly as the rows are written, not in a burst after each take of a whole step.
        const auto take = [&] {
            {
                const std::lock_guard lock(m_queueMutex);
                const std::ptrdiff_t count =
                    std::min<std::ptrdiff_t>({kRowsPerTake, kRowsPerStep - std::ptrdiff_t(step.size()), left - taken,
                                              std::ptrdiff_t(m_queue.size())});
                if (count <= 0)
                    return false;
                const auto end = m_queue.begin() + count;
                step.insert(step.end(), std::make_move_iterator(m_queue.begin()), std::make_move_iterator(end));
                m_queue.erase(m_queue.begin(), end);
                taken += count;
            }
            m_room.notify_all();
            return true;
        };
        if (!take()) {
            RemoveKeptFileIfDone();
            return Written::All;
        }
        // The connection's lock is not fair: without a pause this thread would take it again for the next step
        // before a thread that waits for it gets it.
        if (!first) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPauseBetweenStepsMs));
            if (m_database)
                Common::SqliteLetTheWantedIn(m_database, kMostLetInMs);
        }
        int logPages = 0;
        std::size_t given = 0;
        const auto next = [&](bool& kept) -> const AlarmLogRow* {
            // A delete of a device's alarms came in meanwhile, while the connection was not held here: its rows
            // in hand are not written. Looked at with the connection held, so no delete commits in between.
            if (m_forgets != forgets) {
                const std::lock_guard lock(m_queueMutex);
                forgets = m_forgets;
                const std::ptrdiff_t dropped = DropForgotten(step, given);
                left -= dropped;
                taken -= dropped;
            }
            if (given == step.size() && !take())
                return nullptr;
            kept = step[given].kept;
            return &step[given++].row;
        };
        ReopenCheckpointer();
        // None written is no failure where a delete dropped every row of the step.
        const std::optional<std::size_t> committed =
            m_database ? WriteRows(m_database, next, m_checkpointer ? &logPages : nullptr, m_autoCheckpointPages)
                       : std::nullopt;
        const std::size_t written = committed.value_or(0);
        if (written > 0)
            AfterCommit(logPages);
        left -= static_cast<std::ptrdiff_t>(written);
        {
            const std::lock_guard lock(m_queueMutex);
            m_writeFailed = !committed;
            // What the step did not write goes back to the front: with m_mutex held nobody else has taken rows since,
            // so the order stays. Rows of a device deleted meanwhile stay out.
            left -= DropForgotten(step, written);
            m_queue.insert(m_queue.begin(), std::make_move_iterator(step.begin() + std::ptrdiff_t(written)),
                           std::make_move_iterator(step.end()));
            if (!committed) {
                m_room.notify_all();
                return Written::Failed;
            }
            // Only once committed: a handling that asks meanwhile finds the row in the file or here.
            for (std::size_t i = 0; i < written; ++i)
                Release(step[i]);
        }
        m_rowsWritten += static_cast<qint64>(written);
        RemoveKeptFileIfDone();
    }
}

std::ptrdiff_t AlarmLogStore::DropForgotten(std::vector<Queued>& rows, std::size_t from)
{
    const auto end = std::remove_if(rows.begin() + std::ptrdiff_t(from), rows.end(), [&](const Queued& queued) {
        const auto before = m_forgottenBefore.find(queued.row.deviceId);
        if (before == m_forgottenBefore.end() || queued.sequence >= *before)
            return false;
        Release(queued);
        return true;
    });
    const std::ptrdiff_t dropped = rows.end() - end;
    rows.erase(end, rows.end());
    return dropped;
}

void AlarmLogStore::Release(const Queued& queued)
{
    const auto held = m_heldIds.find(queued.row.uniqueId);
    if (held != m_heldIds.end() && --*held <= 0)
        m_heldIds.erase(held);
    if (queued.kept)
        m_kept.Written(1);
}

bool AlarmLogStore::KeptComeFirst()
{
    QString path;
    {
        const std::lock_guard lock(m_queueMutex);
        if (!m_kept.BlocksWrites())
            return false;
        path = m_keptPath;
    }
    // As the file is now: one that went unread, its rows stored by another client's store, holds nothing to wait for.
    const KeptFileState::Stamp onDisk = StampOf(path);
    const std::lock_guard lock(m_queueMutex);
    m_kept.Checked(onDisk);
    return m_kept.BlocksWrites();
}

void AlarmLogStore::RemoveKeptFileIfDone()
{
    QString path;
    {
        const std::lock_guard lock(m_queueMutex);
        if (m_kept.State() != KeptFileState::Phase::Read || m_kept.RowsLeft() > 0)
            return;
        path = m_keptPath;
    }
    // Under the lock of the other clients' saves: a version that one of them saves after the look is not removed.
    const KeptFileLock fileLock(path);
    const KeptFileState::Stamp onDisk = StampOf(path);
    KeptFileState::Next next = KeptFileState::Next::Wait;
    {
        const std::lock_guard lock(m_queueMutex);
        next = m_kept.AllWritten(onDisk);
        if (next == KeptFileState::Next::Gone)
            m_kept.Removed();
        // Another client's store kept its rows there since the file was read: they are read too, and those read
        // already passed over.
        if (next == KeptFileState::Next::ReadAgain)
            m_kept.ReadAgain(m_nextSequence++);
    }
    if (next == KeptFileState::Next::ReadAgain)
        m_wake.notify_all();
    if (next != KeptFileState::Next::Remove)
        return;
    // Only now: should the process end before, the rows are read again and those stored already passed over.
    const bool removed = Common::RemoveFile(path);
    const std::lock_guard lock(m_queueMutex);
    if (removed)
        m_kept.Removed();
    else
        m_kept.RemoveFailed();
}

bool AlarmLogStore::WriteQueuedBeforeRelease()
{
    // Another program may hold the file's lock for a while: the rows are tried as long as the writes go on.
    for (QDeadlineTimer until(kGiveUpOnReleaseMs);;) {
        const qint64 before = m_rowsWritten;
        const Written written = WriteQueued();
        if (written == Written::All)
            return true;
        if (written == Written::AfterKept) {
            // Nothing can be written before the kept rows, which are still to be read: the rows are kept after them.
            const std::lock_guard lock(m_queueMutex);
            return m_queue.empty();
        }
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
        if (m_writerHeld) {
            m_writerParked = true;
            m_parked.notify_all();
            m_wake.wait(lock, [this] { return m_stop || !m_writerHeld; });
            m_writerParked = false;
            continue;
        }
        // After a failure, rows that keep coming do not bring the next try forward: each try holds the connection.
        const bool failed = m_writeFailed;
        m_wake.wait_for(lock, std::chrono::milliseconds(failed ? kRetryMs : kBatchMs), [this, failed] {
            return m_stop || m_writerHeld || m_kept.BlocksWrites() ||
                   (!failed && static_cast<int>(m_queue.size()) >= kMostBehindWriter) || (failed && !m_writeFailed);
        });
        if (m_stop || m_writerHeld)
            continue;
        if (m_kept.BlocksWrites()) {
            lock.unlock();
            ReadKeptFile();
            lock.lock();
        }
        // A kept file whose rows were all dropped by a delete goes without waiting for the next row.
        const bool keptDone =
            m_kept.State() == KeptFileState::Phase::Read && m_kept.RowsLeft() == 0 && !m_kept.RemovalFailed();
        if (m_stop || (m_queue.empty() && !keptDone))
            continue;
        lock.unlock();
        Flush();
        lock.lock();
    }
}

void AlarmLogStore::RunPruner()
{
    std::unique_lock lock(m_queueMutex);
    while (!m_stop) {
        m_wake.wait(lock, [this] { return m_stop || m_pruneWanted; });
        if (m_stop)
            break;
        lock.unlock();
        PruneKeptFile();
        lock.lock();
    }
}

void AlarmLogStore::HoldWriter(bool held)
{
    std::unique_lock lock(m_queueMutex);
    m_writerHeld = held;
    m_wake.notify_all();
    // Once held, nothing of the writer runs until it is let go: what it was doing is done.
    if (held)
        m_parked.wait(lock, [this] { return m_writerParked || m_stop; });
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
    return m_kept.Holds(uniqueId) || m_heldIds.contains(uniqueId);
}

void AlarmLogStore::ForgetDeviceRows(int64_t deviceId)
{
    {
        const std::lock_guard lock(m_queueMutex);
        const auto end = std::remove_if(m_queue.begin(), m_queue.end(), [&](const Queued& queued) {
            if (queued.row.deviceId != deviceId)
                return false;
            Release(queued);
            return true;
        });
        m_queue.erase(end, m_queue.end());
        // Those in hand are older than any queued from now on.
        m_forgottenBefore[deviceId] = m_nextSequence;
        ++m_forgets;
        // However often the kept file is read from now on.
        m_kept.Forget(deviceId);
    }
    m_room.notify_all();
    CoverKeptOnDisk(deviceId);
}

void AlarmLogStore::CoverKeptOnDisk(qint64 deviceId)
{
    QString path;
    KeptFileState::Stamp read;
    {
        const std::lock_guard lock(m_queueMutex);
        path = m_keptPath;
        if (m_kept.State() == KeptFileState::Phase::Read)
            read = m_kept.KnownStamp();
    }
    // Its rows of the device were kept before the delete, which covers them whenever that version is read; they
    // leave the file on disk too, at once, on a thread of their own. A version not read here is opened now, a step as
    // short as a stat, and read by the next reader of the kept file. Only a plain file, opened without waiting: a
    // reader of anything else would take what is meant for another.
    struct stat info = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    std::optional<PendingCover> cover;
    if (Stamp(info) != read) {
        const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        std::shared_ptr<const int> handle;
        if (file >= 0) {
            handle.reset(new int(file), [](const int* open) {
                ::close(*open);
                delete open;
            });
        }
        if (handle && ::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && Stamp(info) != read)
            cover = PendingCover{std::move(handle), Stamp(info), {deviceId}};
    }
    {
        // Together, so that the writer's pruning finds the version to read.
        const std::lock_guard lock(m_queueMutex);
        m_pruneWanted = true;
        ++m_prunesAsked;
        const auto same = cover
                              ? std::find_if(m_pendingCovers.begin(), m_pendingCovers.end(),
                                             [&](const PendingCover& pending) { return pending.stamp == cover->stamp; })
                              : m_pendingCovers.end();
        if (same != m_pendingCovers.end())
            same->devices.push_back(deviceId);
        else if (cover)
            m_pendingCovers.push_back(std::move(*cover));
    }
    m_wake.notify_all();
}

void AlarmLogStore::ApplyPendingCovers()
{
    std::vector<PendingCover> covers;
    {
        const std::lock_guard lock(m_queueMutex);
        covers = m_pendingCovers;
    }
    if (covers.empty())
        return;
    std::vector<quint64> keys;
    for (const PendingCover& cover : covers) {
        const std::optional<QByteArray> content = ReadAllAt(*cover.file);
        if (!content)
            continue;
        const KeptFile kept = ParseKeptContent(*content);
        for (std::size_t i = 0; i < kept.rows.size(); ++i) {
            if (std::find(cover.devices.begin(), cover.devices.end(), kept.rows[i].deviceId) != cover.devices.end())
                keys.push_back(kept.keys[i]);
        }
    }
    const std::lock_guard lock(m_queueMutex);
    m_kept.Cover(keys);
    // Those read here leave the list, unless a delete added a device to one meanwhile.
    for (const PendingCover& done : covers) {
        const auto cover = std::find_if(m_pendingCovers.begin(), m_pendingCovers.end(),
                                        [&](const PendingCover& pending) { return pending.file == done.file; });
        if (cover != m_pendingCovers.end() && cover->devices.size() == done.devices.size())
            m_pendingCovers.erase(cover);
    }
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
        const bool releasing = m_database && m_database != connection;
        // What was queued for the log that goes is written before it goes, or kept beside it for its next start.
        if (releasing && !WriteQueuedBeforeRelease() && !KeepQueued())
            KALP_LOG(Error, "%d alarms wait for the next alarm log", QueuedCount());
        if (releasing) {
            // A delete of a device's alarms holds for the log's next start, here or at another client.
            PruneKeptFile();
            // A kept file unread here now, found at the handover or kept in by another client since, stays for the
            // log's next start: any alarm may be among its rows until then, and a handling of one is kept for it too.
            const KeptFileState::Stamp onDisk = StampOf(m_keptPath);
            const std::lock_guard lock(m_queueMutex);
            m_kept.Released(onDisk);
        }
        m_database = connection;
        m_writable = connection != nullptr;
        OpenCheckpointer();
        if (m_database) {
            const char* file = sqlite3_db_filename(m_database, "main");
            const QString path = file && *file ? KeptRowsPath(QString::fromUtf8(file)) : QString();
            // Whether a kept file is there is known now, from a stat; its rows are read by the writer thread, since a
            // file of many rows takes a second or more to read.
            const KeptFileState::Stamp onDisk = StampOf(path);
            const std::lock_guard lock(m_queueMutex);
            if (path != m_keptPath) {
                // Rows of another log's kept file stay in it for that log, which is not removed before they are
                // written.
                const auto end = std::remove_if(m_queue.begin(), m_queue.end(), [&](const Queued& queued) {
                    if (!queued.kept)
                        return false;
                    Release(queued);
                    return true;
                });
                m_queue.erase(end, m_queue.end());
                m_kept.Reset();
                m_pendingCovers.clear();
                m_pruneWanted = false;
                m_keptPath = path;
            }
            m_kept.Found(onDisk, m_nextSequence++);
        }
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

bool AlarmLogStore::KeepQueued()
{
    if (m_keptPath.isEmpty())
        return false;
    int prunes = 0;
    {
        const std::lock_guard lock(m_queueMutex);
        if (m_queue.empty())
            return true;
        prunes = m_prunesAsked;
    }
    ApplyPendingCovers();
    // Under the lock of the other clients' saves: what one of them keeps there meanwhile is not overwritten.
    const KeptFileLock fileLock(m_keptPath);
    std::vector<AlarmLogRow> rows;
    // What the file holds now stays, kept here earlier or by another client's store on the same log, but for the
    // rows read here, which are written or queued, and those of devices whose alarms were deleted.
    KeptFileState::Stamp read;
    {
        const std::lock_guard lock(m_queueMutex);
        if (m_kept.State() == KeptFileState::Phase::Read)
            read = m_kept.KnownStamp();
    }
    const KeptFileState::Stamp onDisk = StampOf(m_keptPath);
    if (!onDisk.empty() && onDisk != read) {
        std::optional<KeptFile> kept = ParseKept(m_keptPath);
        // One that cannot be read is set aside as damaged, rather than replaced by what is queued here.
        if ((!kept || kept->damaged) && !SetAside(m_keptPath, kept ? kept->stamp : onDisk) &&
            Common::FileExists(m_keptPath)) {
            KALP_LOG(Error, "The alarms waiting for the alarm log cannot be kept beside %s",
                     qUtf8Printable(m_keptPath));
            return false;
        }
        if (kept && !kept->damaged) {
            const std::lock_guard lock(m_queueMutex);
            for (std::size_t i = 0; i < kept->rows.size(); ++i) {
                if (!m_kept.Known(kept->keys[i]))
                    rows.push_back(std::move(kept->rows[i]));
            }
        }
    }
    const std::lock_guard lock(m_queueMutex);
    if (m_queue.empty())
        return true;
    // In the order of the file: the rows read from it that are still queued, then what another client kept after
    // them, then the rest of the queue.
    const auto keptEnd =
        std::find_if(m_queue.begin(), m_queue.end(), [](const Queued& queued) { return !queued.kept; });
    std::vector<AlarmLogRow> queuedKept;
    for (auto queued = m_queue.begin(); queued != keptEnd; ++queued)
        queuedKept.push_back(queued->row);
    rows.insert(rows.begin(), queuedKept.begin(), queuedKept.end());
    for (auto queued = keptEnd; queued != m_queue.end(); ++queued)
        rows.push_back(queued->row);
    std::vector<AlarmLogRow> keptNow;
    for (const Queued& queued : m_queue)
        keptNow.push_back(queued.row);
    QJsonArray array;
    for (const AlarmLogRow& row : rows)
        array.append(RowToJson(row));
    if (!Common::SaveAtomically(m_keptPath, QJsonDocument(array).toJson(QJsonDocument::Compact),
                                Common::FileAccess::OwnerOnly)) {
        KALP_LOG(Error, "The alarms waiting for the alarm log cannot be kept in %s", qUtf8Printable(m_keptPath));
        return false;
    }
    // What is saved holds no row of a deleted device, unless a delete came after the covers were read.
    if (m_prunesAsked == prunes)
        m_pruneWanted = false;
    // Still coming, for a handling that waits for one of them: those kept earlier too, which were never queued here.
    QHash<int, int> ids;
    for (const AlarmLogRow& row : rows)
        ++ids[row.uniqueId];
    for (const Queued& queued : m_queue)
        Release(queued);
    m_queue.clear();
    m_kept.KeptBeside(std::move(ids), StampOf(m_keptPath));
    m_room.notify_all();
    KALP_LOG(Warning, "%lld alarms are kept for the next start of the alarm log in %s: %s", qint64(keptNow.size()),
             qUtf8Printable(m_keptPath), qUtf8Printable(UniqueIds(keptNow)));
    return true;
}

void AlarmLogStore::ReadKeptFile()
{
    QString path;
    qint64 reading = 0;
    {
        const QMutexLocker locker(&m_mutex);
        const std::lock_guard lock(m_queueMutex);
        if (!m_kept.BlocksWrites())
            return;
        path = m_keptPath;
        reading = m_kept.Reading();
    }
    // Without the store's lock, which the GUI thread's calls take. The versions on disk at a delete first, so that
    // their rows of its device are known before any is queued.
    ApplyPendingCovers();
    std::optional<KeptFile> kept = ParseKept(path);
    const QMutexLocker locker(&m_mutex);
    {
        // The log was taken back meanwhile, and the file is read again at the next handover, should it still be
        // there; or it is to be read again; or a Flush on another thread read it too, and was first.
        const std::lock_guard lock(m_queueMutex);
        if (!m_kept.Wanted(reading))
            return;
    }
    // One that cannot be read, damaged or refused, is set aside, so that the next start does not wait for it again.
    if (!kept || kept->damaged) {
        const KeptFileState::Stamp stamp = kept ? kept->stamp : StampOf(path);
        if (!stamp.empty()) {
            const KeptFileLock fileLock(path);
            SetAside(path, stamp);
        }
        const std::lock_guard lock(m_queueMutex);
        m_kept.Read({});
        return;
    }
    // Those older than the hold time go as the expired rows went before them.
    const qint64 oldestKept = m_expireTime;
    const QDateTime oldest = oldestKept > 0 ? QDateTime::fromSecsSinceEpoch(oldestKept) : QDateTime();
    int queued = 0;
    // A few thousand at a time, before the rows queued since the reading was asked, each made ready without the
    // queue's lock: a handling's question or a delete on the GUI thread waits for no more. The file counts as unread
    // until the last.
    for (std::size_t from = 0; from < kept->rows.size(); from += kRowsPerTake) {
        const std::size_t to = std::min(kept->rows.size(), from + kRowsPerTake);
        std::vector<Queued> rows;
        std::vector<quint64> keys;
        rows.reserve(to - from);
        keys.reserve(to - from);
        for (std::size_t i = from; i < to; ++i) {
            if (oldest.isValid() && kept->rows[i].alarmTime < oldest)
                continue;
            rows.push_back({std::move(kept->rows[i]), 0, true});
            keys.push_back(kept->keys[i]);
        }
        {
            const std::lock_guard lock(m_queueMutex);
            std::size_t taken = 0;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const AlarmLogRow& row = rows[i].row;
                // Read before, from an earlier version of the file, and written or deleted since; or of a device
                // whose alarms were deleted while it was on disk: a delete, or an expiry, is not undone.
                if (!m_kept.Take(keys[i], row.deviceId))
                    continue;
                // A delete of the device's alarms since the reading was asked covers its kept ones.
                const auto before = m_forgottenBefore.find(row.deviceId);
                if (before != m_forgottenBefore.end() && m_kept.Sequence() < *before)
                    continue;
                ++m_heldIds[row.uniqueId];
                rows[i].sequence = m_kept.Sequence();
                if (taken != i)
                    rows[taken] = std::move(rows[i]);
                ++taken;
            }
            rows.erase(rows.begin() + std::ptrdiff_t(taken), rows.end());
            // After the kept rows queued so far, some perhaps dropped by a delete meanwhile.
            const auto at =
                std::find_if(m_queue.begin(), m_queue.end(), [](const Queued& queued) { return !queued.kept; });
            m_queue.insert(at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
            m_kept.Queued(static_cast<int>(taken));
            queued += static_cast<int>(taken);
        }
        // The lock is not fair: those who wait for it get it before the next take.
        std::this_thread::yield();
    }
    {
        const std::lock_guard lock(m_queueMutex);
        m_kept.Read(std::move(kept->stamp));
    }
    KALP_LOG(Info, "%d alarms kept at the last close of the alarm log are stored now", queued);
}

void AlarmLogStore::PruneKeptFile()
{
    QString path;
    {
        const std::lock_guard lock(m_queueMutex);
        if (!std::exchange(m_pruneWanted, false))
            return;
        path = m_keptPath;
    }
    ApplyPendingCovers();
    // Under the lock of the other clients' saves, and without the store's: a file of many rows takes a while.
    const KeptFileLock fileLock(path);
    struct stat info = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const std::optional<KeptFile> kept = ParseKept(path);
    if (!kept || kept->damaged)
        return;
    // Only the look-ups under the queue's lock, which a handling's question on the GUI thread takes.
    std::vector<bool> covered(kept->rows.size());
    {
        const std::lock_guard lock(m_queueMutex);
        for (std::size_t i = 0; i < kept->rows.size(); ++i)
            covered[i] = m_kept.Covered(kept->keys[i]);
    }
    const int dropped = int(std::count(covered.begin(), covered.end(), true));
    if (dropped == 0)
        return;
    QJsonArray rest;
    for (std::size_t i = 0; i < kept->rows.size(); ++i) {
        if (!covered[i])
            rest.append(RowToJson(kept->rows[i]));
    }
    if (rest.isEmpty() ? !Common::RemoveFile(path)
                       : !Common::SaveAtomically(path, QJsonDocument(rest).toJson(QJsonDocument::Compact),
                                                 Common::FileAccess::OwnerOnly)) {
        KALP_LOG(Error, "The kept alarms of deleted devices cannot leave %s", qUtf8Printable(path));
        return;
    }
    const KeptFileState::Stamp after = StampOf(path);
    {
        const std::lock_guard lock(m_queueMutex);
        m_kept.Pruned(kept->stamp, after);
    }
    KALP_LOG(Info, "%d kept alarms of devices whose alarms were deleted leave %s", dropped, qUtf8Printable(path));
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
