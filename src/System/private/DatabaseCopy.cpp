/*
 * Copies a file by one of two ways, chosen by its extension: SQLite's online backup for a
 * database, a plain copy for the rest. CopyFile refuses a target that exists, lets BackUp or QFile
 * do the work, and clears away what a failed attempt left.
 */
#include "System/private/DatabaseCopy.h"

#include "Common/Sqlite.h"
#include "kalp/Log.h"

#include <QFile>

namespace DatabaseCopy {
namespace {

// A negative page count makes sqlite3_backup_step copy all remaining pages in one call, so BackUp
// needs no loop.
constexpr int kAllPages = -1;
// How long a copy waits for a database that another connection is writing.
constexpr int kBusyTimeoutMs = 5000;

using Connection = Common::SqliteConnection;

Connection Open(const QString& path, int flags)
{
    sqlite3* connection = nullptr;
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &connection, flags, nullptr);
    // Owned before the result is checked, because sqlite3_open_v2 usually hands out a connection
    // even when it fails, and that one must be closed too.
    Connection owned(connection);
    if (result != SQLITE_OK) {
        KALP_LOG(Error, "Cannot open %s: %s", qUtf8Printable(path), sqlite3_errstr(result));
        return nullptr;
    }
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    return owned;
}

bool BackUp(const QString& source, const QString& target)
{
    const Connection from = Open(source, SQLITE_OPEN_READONLY);
    // Opened only once the source is open, so that a source that cannot be opened leaves no new
    // database behind.
    const Connection to = from ? Open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : nullptr;
    if (!to)
        return false;

    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup) {
        KALP_LOG(Error, "Cannot back up %s: %s", qUtf8Printable(source), sqlite3_errmsg(to.get()));
        return false;
    }
    const int step = sqlite3_backup_step(backup, kAllPages);
    // Called whatever the step returned, since it releases the backup object, and before the two
    // connections close at the end of the scope.
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || finish != SQLITE_OK) {
        KALP_LOG(Error, "Backing up %s failed: %s", qUtf8Printable(source), sqlite3_errstr(step));
        return false;
    }
    return true;
}

} // namespace

bool IsDatabase(const QString& path)
{
    return path.endsWith(".db", Qt::CaseInsensitive);
}

bool CopyFile(const QString& source, const QString& target)
{
    // Checked before anything is opened, so that the removal after a failure does not delete a
    // file that was there before the call.
    if (QFile::exists(target))
        return false;
    const bool copied = IsDatabase(source) ? BackUp(source, target) : QFile::copy(source, target);
    if (!copied) {
        KALP_LOG(Error, "Cannot copy %s to %s", qUtf8Printable(source), qUtf8Printable(target));
        QFile::remove(target);
    }
    return copied;
}

} // namespace DatabaseCopy
