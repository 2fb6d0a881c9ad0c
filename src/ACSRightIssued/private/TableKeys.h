#pragma once

#include "ACSRightIssued/AcsRightTypes.h"
#include "kalp/DMutex.h"

#include <map>

namespace Ambrel {

class ACSSQLite3DB;

/// The keys of new rows of the rights tables, which the engine hands out rather than SQLite: one above the highest
/// key that it has handed out or found, kept per table (trimmed name) for the engine's life. Names that are not plain
/// table or column names are refused. Every member takes the engine's lock.
class TableKeys
{
public:
    TableKeys(ACSSQLite3DB& db, kalp::DMutex& lock);

    /// The key for a new row of the table: 0 for a value that names no table.
    unsigned long GetTableKeyValue(RightManagerTableName_e table);
    /// The key for the next new row; the table is asked only while nothing is cached for it.
    unsigned long GetMaxValue(QString table, QString column);
    /// Raises the cached key by the number of rows inserted.
    void SetMaxValue(QString table, int count);
    /// The key below the smallest in use, or above the largest when that is below 2.
    unsigned long GetMinNoUseValue(QString table, QString column);

private:
    ACSSQLite3DB& m_db;
    kalp::DMutex& m_lock;
    std::map<QString, unsigned long> m_keyCache;
};

} // namespace Ambrel
