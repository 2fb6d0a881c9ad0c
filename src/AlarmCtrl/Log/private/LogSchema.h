#pragma once

struct sqlite3;

namespace Ambrel::AlarmLog {

/// Creates the alarm table, or brings an older one up to date, and builds its indexes. -1 only if it cannot be
/// created.
int CreateTable(sqlite3* connection);
int CreateAlarmNameTable(sqlite3* connection);

} // namespace Ambrel::AlarmLog
