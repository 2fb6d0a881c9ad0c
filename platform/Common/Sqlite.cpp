#include "Common/Sqlite.h"

#include "kalp/Log.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <unordered_map>

int sqlite3_openwithencrypt(const char* path, sqlite3** connection)
{
    const int result =
        sqlite3_open_v2(path, connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (result != SQLITE_OK)
        return result;
    // By name: closing a descriptor of our own would drop SQLite's locks. Journals inherit the permissions.
    if (const char* file = sqlite3_db_filename(*connection, "main"); file && *file)
        QFile::setPermissions(QString::fromUtf8(file), QFile::ReadOwner | QFile::WriteOwner);
    return sqlite3_busy_timeout(*connection, Common::kSqliteBusyTimeoutMs);
}

namespace Common {
namespace {

/// Between tries of a transaction that waits for another program's lock.
constexpr int kBeginRetryMs = 5;

/// The time-out that SQLite's own busy handler waits for another program's lock.
int BusyTimeoutOf(sqlite3* connection)
{
    if (!connection)
        return kSqliteBusyTimeoutMs;
    SqliteStatement current(connection, "PRAGMA busy_timeout");
    return current.Next() ? current.Int(0) : kSqliteBusyTimeoutMs;
}

/// How long a try that found the connection held counts as wanting it, unless a try gets it sooner: longer than a
/// commit and the retry after it take, short enough that one who gave up does not hold a writer back for long.
constexpr qint64 kTryWantsForMs = 200;

/// Who wants a connection that another thread holds. Made at the first wait, kept for the process: a connection
/// opened later at the same address starts from a state that has run out.
struct Wanted
{
    std::atomic<int> waiting{0};
    /// Of the steady clock: the last try that found the connection held, and the last one that got it.
    std::atomic<qint64> failedTryUs{0};
    std::atomic<qint64> heldTryUs{0};
};

qint64 SteadyUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::mutex g_wantedMutex;
std::unordered_map<sqlite3_mutex*, std::unique_ptr<Wanted>> g_wanted;

Wanted& WantedOf(sqlite3_mutex* mutex)
{
    const std::lock_guard lock(g_wantedMutex);
    std::unique_ptr<Wanted>& wanted = g_wanted[mutex];
    if (!wanted)
        wanted = std::make_unique<Wanted>();
    return *wanted;
}

/// Null if nobody has yet waited for it.
const Wanted* FindWanted(sqlite3* connection)
{
    if (!connection)
        return nullptr;
    const std::lock_guard lock(g_wantedMutex);
    const auto found = g_wanted.find(sqlite3_db_mutex(connection));
    return found == g_wanted.end() ? nullptr : found->second.get();
}

bool IsWanted(const Wanted& wanted)
{
    const qint64 failed = wanted.failedTryUs;
    return wanted.waiting > 0 || (failed > wanted.heldTryUs && SteadyUs() - failed < kTryWantsForMs * 1000);
}

} // namespace

bool SqliteIsWanted(sqlite3* connection)
{
    const Wanted* wanted = FindWanted(connection);
    return wanted && IsWanted(*wanted);
}

void SqliteLetTheWantedIn(sqlite3* connection, int ms)
{
    const Wanted* wanted = FindWanted(connection);
    for (const QDeadlineTimer until(ms); wanted && IsWanted(*wanted) && !until.hasExpired();)
        QThread::msleep(1);
}

SqliteConnection OpenSqlite(const QString& path)
{
    sqlite3* handle = nullptr;
    const int result = sqlite3_openwithencrypt(qUtf8Printable(path), &handle);
    SqliteConnection connection(handle);
    if (result != SQLITE_OK) {
        KALP_LOG(Error, "Cannot open %s: %s", qUtf8Printable(path), sqlite3_errstr(result));
        connection.reset();
    }
    return connection;
}

bool SqliteExecute(sqlite3* connection, const char* sql)
{
    const SqliteLock lock(connection);
    if (connection && sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    KALP_LOG(Error, "%s: %s", connection ? sqlite3_errmsg(connection) : "no database", sql);
    return false;
}

bool SqliteHasColumn(sqlite3* connection, const char* table, const char* column)
{
    SqliteStatement query(connection, "SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
    return query.Bind(table, column).Next();
}

SqliteStatement::SqliteStatement(sqlite3* connection, const char* sql)
    : m_statement(nullptr, &sqlite3_finalize)
{
    const SqliteLock lock(connection);
    sqlite3_stmt* statement = nullptr;
    m_failed = !connection || sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK || !statement;
    m_statement.reset(statement);
    if (m_failed)
        KALP_LOG(Error, "%s: %s", connection ? sqlite3_errmsg(connection) : "no database", sql);
}

bool SqliteStatement::Next()
{
    if (m_failed)
        return false;
    const int result = sqlite3_step(m_statement.get());
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        Check(result);
    Finish();
    return false;
}

bool SqliteStatement::Execute()
{
    while (Next()) {
    }
    return !m_failed;
}

QByteArray SqliteStatement::Blob(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement.get(), column));
    return QByteArray(bytes, sqlite3_column_bytes(m_statement.get(), column));
}

void SqliteStatement::Restart()
{
    m_boundCount = 0;
    m_failed = !m_statement;
    if (m_statement) {
        Finish();
        sqlite3_clear_bindings(m_statement.get());
    }
}

void SqliteStatement::BindNext(qint64 value)
{
    Check(sqlite3_bind_int64(m_statement.get(), ++m_boundCount, value));
}

void SqliteStatement::BindNext(double value)
{
    Check(sqlite3_bind_double(m_statement.get(), ++m_boundCount, value));
}

void SqliteStatement::BindNext(std::nullptr_t)
{
    Check(sqlite3_bind_null(m_statement.get(), ++m_boundCount));
}

void SqliteStatement::BindNext(const char* text)
{
    Check(sqlite3_bind_text(m_statement.get(), ++m_boundCount, text, -1, SQLITE_TRANSIENT));
}

void SqliteStatement::BindNext(const QByteArray& blob)
{
    Check(sqlite3_bind_blob(m_statement.get(), ++m_boundCount, blob.constData(), blob.size(), SQLITE_TRANSIENT));
}

void SqliteStatement::Check(int result)
{
    if (result == SQLITE_OK || m_failed)
        return;
    m_failed = true;
    KALP_LOG(Error, "%s: %s", sqlite3_errstr(result), sqlite3_sql(m_statement.get()));
}

SqliteLock::SqliteLock(sqlite3* connection)
    : m_mutex(connection ? sqlite3_db_mutex(connection) : nullptr)
{
    if (!m_mutex || sqlite3_mutex_try(m_mutex) == SQLITE_OK)
        return;
    Wanted& wanted = WantedOf(m_mutex);
    ++wanted.waiting;
    sqlite3_mutex_enter(m_mutex);
    --wanted.waiting;
}

SqliteLock::~SqliteLock()
{
    sqlite3_mutex_leave(m_mutex);
}

SqliteTryLock::SqliteTryLock(sqlite3* connection)
    : m_mutex(connection ? sqlite3_db_mutex(connection) : nullptr)
    , m_held(m_mutex && sqlite3_mutex_try(m_mutex) == SQLITE_OK)
{
    if (!m_mutex)
        return;
    Wanted& wanted = WantedOf(m_mutex);
    (m_held ? wanted.heldTryUs : wanted.failedTryUs) = SteadyUs();
}

SqliteTryLock::~SqliteTryLock()
{
    if (m_held)
        sqlite3_mutex_leave(m_mutex);
}

SqliteTimedLock::SqliteTimedLock(sqlite3* connection, int ms)
    : m_mutex(connection ? sqlite3_db_mutex(connection) : nullptr)
    , m_held(m_mutex && sqlite3_mutex_try(m_mutex) == SQLITE_OK)
{
    if (!m_mutex || m_held)
        return;
    // SQLite's mutex has no timed wait.
    Wanted& wanted = WantedOf(m_mutex);
    ++wanted.waiting;
    for (const QDeadlineTimer until(ms); !m_held && !until.hasExpired();) {
        QThread::msleep(1);
        m_held = sqlite3_mutex_try(m_mutex) == SQLITE_OK;
    }
    --wanted.waiting;
}

SqliteTimedLock::~SqliteTimedLock()
{
    if (m_held)
        sqlite3_mutex_leave(m_mutex);
}

SqliteBusyWait::SqliteBusyWait(sqlite3* connection, int ms)
    : m_lock(connection)
    , m_connection(connection)
    , m_afterMs(BusyTimeoutOf(connection))
{
    if (m_connection)
        sqlite3_busy_timeout(m_connection, ms);
}

SqliteBusyWait::~SqliteBusyWait()
{
    if (m_connection)
        sqlite3_busy_timeout(m_connection, m_afterMs);
}

SqliteCheckpointLater::SqliteCheckpointLater(sqlite3* connection, int autoCheckpointPages)
    : m_connection(connection)
    , m_autoCheckpointPages(autoCheckpointPages)
{
    if (m_connection)
        sqlite3_wal_hook(m_connection, &SqliteCheckpointLater::OnCommit, this);
}

SqliteCheckpointLater::~SqliteCheckpointLater()
{
    // Puts SQLite's own hook back, the one that copies the log at the end of a commit.
    if (m_connection)
        sqlite3_wal_autocheckpoint(m_connection, m_autoCheckpointPages);
}

int SqliteCheckpointLater::OnCommit(void* self, sqlite3*, const char*, int pages)
{
    auto* later = static_cast<SqliteCheckpointLater*>(self);
    later->m_committed = true;
    later->m_logPages = pages;
    return SQLITE_OK;
}

int SqliteAutoCheckpointPages(sqlite3* connection)
{
    SqliteStatement pages(connection, "PRAGMA wal_autocheckpoint");
    return pages.Next() ? pages.Int(0) : 0;
}

bool SqliteSyncLog(sqlite3* own)
{
    const SqliteLock lock(own);
    // A read opens the connection's write-ahead log, which it keeps open from then on.
    if (!own || sqlite3_exec(own, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(own, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods)
        return false;
    // A sync puts the file's data on the disk whichever descriptor wrote it, as a commit's own sync would.
    const int result = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (result != SQLITE_OK)
        KALP_LOG(Error, "The write-ahead log of %s cannot be synced: %s", sqlite3_db_filename(own, "main"),
                 sqlite3_errstr(result));
    return result == SQLITE_OK;
}

void SqliteCopyLog(sqlite3* own)
{
    const SqliteLock lock(own);
    int logFrames = 0;
    int copiedFrames = 0;
    if (!own ||
        sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames) != SQLITE_OK ||
        logFrames <= 0 || copiedFrames < logFrames)
        return;
    // The user version is written as it is: a page of the log, and no change.
    if (sqlite3_exec(own, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    SqliteStatement version(own, "PRAGMA user_version");
    const bool read = version.Next();
    const QByteArray again = "PRAGMA user_version = " + QByteArray::number(read ? version.Int64(0) : 0);
    version.Finish();
    const bool written = read && sqlite3_exec(own, again.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(own, written ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(own))
        sqlite3_exec(own, "ROLLBACK", nullptr, nullptr, nullptr);
}

SqliteTransaction::SqliteTransaction(sqlite3* connection)
    : m_lock(std::in_place, connection)
    , m_connection(connection)
    , m_open(SqliteExecute(connection, "BEGIN IMMEDIATE"))
{}

SqliteTransaction::SqliteTransaction(sqlite3* connection, int patienceMs)
    : m_connection(connection)
{
    for (const QDeadlineTimer until(patienceMs); connection;) {
        m_lock.emplace(connection);
        const int result = TryBegin();
        if (result == SQLITE_OK) {
            m_open = true;
            return;
        }
        m_lock.reset();
        if (result != SQLITE_BUSY)
            return;
        if (until.hasExpired()) {
            KALP_LOG(Warning, "BEGIN IMMEDIATE: another program has held the file's lock for %d ms", patienceMs);
            return;
        }
        QThread::msleep(kBeginRetryMs);
    }
    KALP_LOG(Error, "BEGIN IMMEDIATE: no database");
}

int SqliteTransaction::TryBegin()
{
    const int waitMs = BusyTimeoutOf(m_connection);
    sqlite3_busy_timeout(m_connection, 0);
    const int result = sqlite3_exec(m_connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(m_connection, waitMs);
    if (result != SQLITE_OK && result != SQLITE_BUSY)
        KALP_LOG(Error, "%s: BEGIN IMMEDIATE", sqlite3_errmsg(m_connection));
    return result;
}

SqliteTransaction::~SqliteTransaction()
{
    // After some errors, such as a full disk, SQLite has rolled back by itself.
    if (m_open && !sqlite3_get_autocommit(m_connection))
        SqliteExecute(m_connection, "ROLLBACK");
}

bool SqliteTransaction::Commit()
{
    if (!m_open || !SqliteExecute(m_connection, "COMMIT"))
        return false;
    m_open = false;
    return true;
}

} // namespace Common
