#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

/// Opens or creates a database that only this user can read, serialized and with a busy time-out. The file is not
/// enciphered. Gives an SQLite result code; close the connection whatever that is.
int sqlite3_openwithencrypt(const char* path, sqlite3** connection);

/// Every failure here is logged with SQLite's reason.
namespace Common {

/// How long a statement of a connection so opened waits for another program's lock on the file.
inline constexpr int kSqliteBusyTimeoutMs = 3000;

struct SqliteCloser
{
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;

/// Null on failure.
SqliteConnection OpenSqlite(const QString& path);

/// Runs statements that take no values.
bool SqliteExecute(sqlite3* connection, const char* sql);

bool SqliteHasColumn(sqlite3* connection, const char* table, const char* column);

/// A prepared statement, which may be run many times. Values are always bound, never spliced into the text.
///
///     SqliteStatement query(connection, "SELECT name FROM person WHERE id > ?");
///     for (query.Bind(7); query.Next();)
///         names << query.Text(0);
///     return !query.Failed();
class SqliteStatement
{
public:
    SqliteStatement(sqlite3* connection, const char* sql);

    /// Starts a new run with these values: numbers, enums, texts, a QByteArray as a blob, nullptr as NULL.
    template <typename... Values>
    SqliteStatement& Bind(const Values&... values)
    {
        Restart();
        (Add(values), ...);
        return *this;
    }

    /// Binds the next value, for statements whose length is only known at run time.
    template <typename Value>
    SqliteStatement& Add(const Value& value)
    {
        if constexpr (std::is_integral_v<Value> || std::is_enum_v<Value>)
            BindNext(static_cast<qint64>(value));
        else
            BindNext(value);
        return *this;
    }

    /// Moves to the next row; false after the last one or on failure.
    bool Next();
    /// Runs to the end; false on failure.
    bool Execute();
    /// Ends a run that was not read to its end, which would otherwise keep its read lock.
    void Finish() { sqlite3_reset(m_statement.get()); }
    /// Whether preparing, or anything in the present run, failed.
    bool Failed() const { return m_failed; }

    int ColumnCount() const { return sqlite3_column_count(m_statement.get()); }
    const char* ColumnName(int column) const { return sqlite3_column_name(m_statement.get(), column); }
    bool IsNull(int column) const { return sqlite3_column_type(m_statement.get(), column) == SQLITE_NULL; }
    int Int(int column) const { return sqlite3_column_int(m_statement.get(), column); }
    qint64 Int64(int column) const { return sqlite3_column_int64(m_statement.get(), column); }
    QString Text(int column) const { return QString::fromUtf8(Blob(column)); }
    QByteArray Blob(int column) const;

private:
    void Restart();
    void BindNext(qint64 value);
    void BindNext(double value);
    void BindNext(std::nullptr_t);
    void BindNext(const char* text);
    void BindNext(const std::string& text) { BindNext(text.c_str()); }
    void BindNext(const QString& text) { BindNext(text.toUtf8().constData()); }
    void BindNext(const QByteArray& blob);
    void Check(int result);

    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> m_statement;
    int m_boundCount = 0;
    bool m_failed = false;
};

/// Whether another thread waits for the connection's SqliteLock, or found it held a moment ago and comes back for it.
/// A writer that holds a shared connection for long ends its transaction at the next row then.
bool SqliteIsWanted(sqlite3* connection);

/// After a transaction ended for one who wants the connection: waits without it until nobody does, or `ms` have
/// passed. The lock is not fair and would otherwise go straight back to the writer.
void SqliteLetTheWantedIn(sqlite3* connection, int ms);

/// Keeps every other thread off a connection while it lives. It is the connection's own recursive lock, so all who
/// hold the connection share it without knowing of each other.
class SqliteLock
{
public:
    explicit SqliteLock(sqlite3* connection);
    ~SqliteLock();
    Q_DISABLE_COPY(SqliteLock)

private:
    sqlite3_mutex* m_mutex;
};

/// Takes the SqliteLock only if no other thread holds it, as a writer does for a whole transaction; for the GUI
/// thread, which comes back later rather than wait. A try that fails makes the connection wanted for a moment.
class SqliteTryLock
{
public:
    explicit SqliteTryLock(sqlite3* connection);
    ~SqliteTryLock();
    Q_DISABLE_COPY(SqliteTryLock)

    bool IsHeld() const { return m_held; }

private:
    sqlite3_mutex* m_mutex;
    bool m_held = false;
};

/// Takes the SqliteLock if it comes within `ms`, counted as waiting for it meanwhile, so that a writer that holds it
/// for a transaction ends that at its next row; for the GUI thread, which gives up on a writer that something else
/// holds up with the connection, such as a sync of a slow disk.
class SqliteTimedLock
{
public:
    SqliteTimedLock(sqlite3* connection, int ms);
    ~SqliteTimedLock();
    Q_DISABLE_COPY(SqliteTimedLock)

    bool IsHeld() const { return m_held; }

private:
    sqlite3_mutex* m_mutex;
    bool m_held = false;
};

/// While it lives, the statements on a shared connection wait at most `ms` for another program's lock on the file;
/// then as long as before. It holds the SqliteLock, so that no other thread's statement runs with its wait.
class SqliteBusyWait
{
public:
    SqliteBusyWait(sqlite3* connection, int ms);
    ~SqliteBusyWait();
    Q_DISABLE_COPY(SqliteBusyWait)

private:
    SqliteLock m_lock;
    sqlite3* m_connection;
    int m_afterMs;
};

/// While it lives, a commit on the connection does not copy the write-ahead log into the file, however long the log:
/// the caller copies it later, without the connection's lock, on a connection of its own. SQLite's own copy, once the
/// log holds `autoCheckpointPages`, is put back after it. Made and gone with the connection's lock held, so that only
/// the holder's commits are concerned.
class SqliteCheckpointLater
{
public:
    SqliteCheckpointLater(sqlite3* connection, int autoCheckpointPages);
    ~SqliteCheckpointLater();
    Q_DISABLE_COPY(SqliteCheckpointLater)

    /// Whether a commit wrote to the write-ahead log meanwhile.
    bool Committed() const { return m_committed; }
    /// The pages that the log holds after the last such commit.
    int LogPages() const { return m_logPages; }

private:
    static int OnCommit(void* self, sqlite3*, const char*, int pages);

    sqlite3* m_connection;
    int m_autoCheckpointPages;
    bool m_committed = false;
    int m_logPages = 0;
};

/// The pages at which the connection copies its write-ahead log into the file at a commit (`PRAGMA
/// wal_autocheckpoint`); 0 if it never does, or cannot tell.
int SqliteAutoCheckpointPages(sqlite3* connection);

/// Puts the file's write-ahead log on the disk through `own`, a connection in write-ahead-log mode that nobody else
/// uses meanwhile: what any connection has committed to the file so far is then on the disk. False if the connection
/// has no such log or the sync failed.
bool SqliteSyncLog(sqlite3* own);

/// Copies the file's write-ahead log into it through `own`, as `SqliteSyncLog` has it, without waiting for anyone.
/// When the log was copied whole, `own` also begins it again, with a write that changes nothing: the first commit
/// into a log begun again syncs the disk before it writes, and the one to do so is then `own`'s caller rather than
/// the next writer on a connection that others share. What cannot be copied now goes at a later call.
void SqliteCopyLog(sqlite3* own);

/// A write transaction that is rolled back unless committed. It holds the SqliteLock, so that no other thread's
/// statement becomes part of it.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(sqlite3* connection);
    /// Waits up to `patienceMs` for another program's lock on the file, trying every few milliseconds without
    /// holding the connection in between, so that the other threads on a shared connection do not wait for that lock
    /// too. For threads that may sleep.
    SqliteTransaction(sqlite3* connection, int patienceMs);
    ~SqliteTransaction();
    Q_DISABLE_COPY(SqliteTransaction)

    /// False if it could not begin; write nothing then.
    bool IsOpen() const { return m_open; }
    [[nodiscard]] bool Commit();

private:
    /// With the lock held: BEGIN IMMEDIATE without waiting for another program's lock. SQLite's result.
    int TryBegin();

    std::optional<SqliteLock> m_lock;
    sqlite3* m_connection;
    bool m_open = false;
};

} // namespace Common
