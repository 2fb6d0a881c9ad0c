/*
 * Works out integer keys for new rows from the keys a table already holds. GetTableKeyValue turns
 * an enum value into a table and column, then asks GetMinNoUseValue for holidays and GetMaxValue
 * for the rest. Both share a cache of one number per table, where 0 means that nothing is known
 * yet. After inserting rows, a caller reports their count through SetMaxValue, since reading a
 * cached key does not raise it.
 */
#include "ACSRightIssued/private/TableKeys.h"

#include "ACSRightIssued/ACSSQLite3Helper.h"
#include "kalp/DMutex.h"

#include <QRegularExpression>

namespace Ambrel {

TableKeys::TableKeys(ACSSQLite3DB& db, kalp::DMutex& lock)
    : m_db(db)
    , m_lock(lock)
{}

namespace {

/// Table and column names come only from the engine's own list, never from outside.
bool IsName(const QString& text)
{
    // Names are pasted into the SQL text because a placeholder can stand only for a value, not for
    // a table or column.
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return kName.match(text).hasMatch();
}

} // namespace

unsigned long TableKeys::GetMaxValue(QString table, QString column)
{
    table = table.trimmed();
    column = column.trimmed();
    const kalp::DMutexGuard lock(m_lock);
    // The cache goes by table alone: once a number is held, the column passed in no longer
    // matters. A new entry starts at 0.
    unsigned long& cached = m_keyCache[table];
    if (cached != 0)
        return cached + 1;
    // A rejected question reads as an empty table, but caches nothing: the next call asks again.
    if (!IsName(table) || !IsName(column))
        return 1;
    ACSSQLite3Query query = m_db.execQuery(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table).toUtf8());
    if (query.failed())
        return 1;
    const unsigned long largest = query.eof() ? 0 : static_cast<unsigned long>(query.getInt64Field(0));
    // With 7 as the highest stored key, the first call caches and returns 8. Later calls return 9
    // until SetMaxValue raises the cache.
    cached = largest + 1;
    return cached;
}

void TableKeys::SetMaxValue(QString table, int count)
{
    table = table.trimmed();
    const kalp::DMutexGuard lock(m_lock);
    unsigned long& cached = m_keyCache[table];
    if (cached == 0 && IsName(table)) {
        // Seeded from the table, so that a raise before the first question cannot hand out a key in use.
        static const std::map<QString, QString> kKeyColumns = {
            {QStringLiteral("ACS_HOLIDAY"), QStringLiteral("HolidayID")},
            {QStringLiteral("ACS_TIME_GROUP"), QStringLiteral("TimeZoneID")},
            {QStringLiteral("ACS_TIME"), QStringLiteral("TimeID")},
            {QStringLiteral("ACS_DOOR_GROUP"), QStringLiteral("DoorGroupID")},
            {QStringLiteral("ACS_RIGHT_DOWN_EXCEPTION_TASK"), QStringLiteral("TaskID")},
        };
        // Tables not listed above are taken to have their key in KeyID. A new table with another
        // key column needs an entry here.
        const auto column = kKeyColumns.find(table);
        ACSSQLite3Query query =
            m_db.execQuery(QStringLiteral("SELECT MAX(%1) FROM %2")
                               .arg(column == kKeyColumns.end() ? QStringLiteral("KeyID") : column->second, table)
                               .toUtf8());
        if (!query.failed() && !query.eof())
            cached = static_cast<unsigned long>(query.getInt64Field(0));
    }
    // With 12 as the highest key and nothing cached, a count of 3 leaves 15, so GetMaxValue then
    // returns 16.
    cached += static_cast<unsigned long>(count);
}

// Asks the table on each call and does not record the key it returns, so the row must be inserted
// before the next call for a different key.
unsigned long TableKeys::GetMinNoUseValue(QString table, QString column)
{
    table = table.trimmed();
    column = column.trimmed();
    if (!IsName(table) || !IsName(column))
        return 1;
    const kalp::DMutexGuard lock(m_lock);
    ACSSQLite3Query query =
        m_db.execQuery(QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2").arg(column, table).toUtf8());
    unsigned long smallest = 0;
    unsigned long largest = 0;
    if (!query.eof()) {
        smallest = static_cast<unsigned long>(query.getInt64Field(0));
        if (!query.fieldIsNull(1)) {
            largest = static_cast<unsigned long>(query.getInt64Field(1));
            // Replaces the cached number with what the table holds now, whether that is higher or
            // lower.
            m_keyCache[table] = largest;
        }
    }
    // Keys 5 to 9 give 4, and keys 1 to 9 give 10. Gaps in the middle are not looked for: keys 3
    // and 9 give 2.
    return smallest < 2 ? largest + 1 : smallest - 1;
}

unsigned long TableKeys::GetTableKeyValue(RightManagerTableName_e table)
{
    struct Key
    {
        const char* table;
        const char* column;
    };
    // Indexed directly by the enum value, so the order must match RightManagerTableName_e.
    static constexpr Key kKeys[] = {
        {"ACS_HOLIDAY", "HolidayID"},    {"ACS_TIME_GROUP", "TimeZoneID"},
        {"ACS_TIME", "TimeID"},          {"ACS_DOOR_GROUP", "DoorGroupID"},
        {"ACS_FIRSTENTER", "KeyID"},     {"ACS_MULTICARD", "KeyID"},
        {"ACS_ANTIPASS", "KeyID"},       {"ACS_MULTIDOOR", "KeyID"},
        {"ACS_REMOTECHECK", "KeyID"},    {"ACS_MULTICARD_USERGROUP", "KeyID"},
        {"ACS_MULTICARD_USER", "KeyID"},
    };
    if (table < 0 || table >= static_cast<int>(std::size(kKeys)))
        return 0;
    const Key& key = kKeys[table];
    return table == RightTable_Holiday ? GetMinNoUseValue(key.table, key.column) : GetMaxValue(key.table, key.column);
}

} // namespace Ambrel
