#pragma once

#include "Common/AlarmEvent.h"
#include "Common/Sqlite.h"

namespace Ambrel::AlarmLog {

/// Inserts the rows that the log writes itself, for block-list alarms and devices that came back, inside the
/// caller's transaction. One prepared statement serves every row.
class ConnectionRowWriter
{
public:
    explicit ConnectionRowWriter(sqlite3* connection);

    bool Insert(const AlarmEvent& event);
    /// The device whose row it is, 0 if the source names none.
    static qint64 DeviceOf(const AlarmEvent& event);

private:
    Common::SqliteStatement m_insert;
};

} // namespace Ambrel::AlarmLog
