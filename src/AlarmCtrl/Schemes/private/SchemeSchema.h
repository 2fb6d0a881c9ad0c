#pragma once

#include "Common/Sqlite.h"

// The tables of the scheme database.
namespace Ambrel::SchemeSchema {

/// Opens or creates the file and adds what it lacks; null on failure. One that is locked or damaged is left as it is.
Common::SqliteConnection OpenDatabase(const QString& path);

/// The format has no indexes, so finding one scheme's rows scans a table. A transaction that touches many schemes
/// creates some, and drops them before it commits.
bool CreateWorkingIndexes(sqlite3* database);
bool DropWorkingIndexes(sqlite3* database);

} // namespace Ambrel::SchemeSchema
