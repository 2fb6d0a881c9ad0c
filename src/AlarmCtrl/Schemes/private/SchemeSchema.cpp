/*
 * Opens the scheme database, brings its tables up to date and manages the indexes for bulk work.
 * Two lists describe the layout: kTables gives the basic form of each table, and kAddedColumns the
 * columns that are added where a file lacks them. New and existing files take the same path, since
 * every step first looks for what is already there. The working indexes come from kTables too, and
 * are made and dropped as a set.
 */
#include "AlarmCtrl/Schemes/private/SchemeSchema.h"

#include <algorithm>
#include <iterator>

using Common::SqliteExecute;

namespace Ambrel::SchemeSchema {
namespace {

struct Table
{
    const char* name;
    const char* rowId;
    const char* columns; ///< After the row id, as the first version had them.
    // The columns that the working index covers; a table without them gets no index, which here is
    // just BaseInfo.
    const char* searchedBy = nullptr;
    // Adds a foreign key to the key table, so that deleting a scheme's key also deletes its rows
    // here.
    bool belongsToScheme = false;
    const char* idTable = nullptr; ///< The id table that its column of the same name refers to.
};

constexpr char kKeyTable[] = "AlarmUniqueID";

// "SplitCloum", "intger" and the order X1, X2, Y1, Y2 are as existing files have them.
constexpr Table kTables[] = {
    {kKeyTable, kKeyTable, "strEventSource VARCHAR[(1000)], AlarmType integer", "strEventSource, AlarmType"},
    {"AlarmBaseInfo", "id",
     "AlarmUniqueID integer, bOpen bit, bOpenSound bit, bEmapTwinkle bit, SplitRow integer, SplitCloum integer, "
     "SplitCount integer",
     kKeyTable, true},
    {"AlarmSplitInfo", "id",
     "AlarmUniqueID integer, windowID integer, bEnable bit, iCombine integer, X1 integer, X2 integer, Y1 integer, "
     "Y2 integer",
     kKeyTable, true},
    {"AlarmLinkVideoID", "AlarmLinkVideoID", "strLinkDevID VARCHAR[(1000)]", "strLinkDevID"},
    {"AlarmLinkVideoInfo", "id",
     "AlarmUniqueID integer, AlarmLinkVideoID integer, WindowID integer, bOpen bit, bRecord bit, Preposition integer, "
     "StreamType integer, Time integer",
     kKeyTable, true, "AlarmLinkVideoID"},
    {"AlarmLinkAlarmOutID", "AlarmLinkAlarmOutID", "strLinkAlarmID VARCHAR[(1000)]", "strLinkAlarmID"},
    {"AlarmLinkDoorInfo", "id", "AlarmUniqueID integer, AlarmLinkDoorID integer, bAlwaysOpen bit", kKeyTable, true},
    {"AlarmLinkAlarmOutInfo", "id", "AlarmUniqueID integer, AlarmLinkAlarmOutID integer, bAutoOpen bit, Time integer",
     kKeyTable, true, "AlarmLinkAlarmOutID"},
    {"BaseInfo", "id", "Version VARCHAR[(256)], ModifyTime VARCHAR[(256)]"},
    {"AlarmDefenceTimeInfo", "id", "AlarmUniqueID integer, Day integer, Begin integer, End intger", kKeyTable, true},
};

struct AddedColumn
{
    const char* table;
    const char* name;
    const char* type;
};

// A further column belongs in this list and not in kTables, because "create table if not exists"
// leaves an existing table as it is and the column would be missing there.
constexpr AddedColumn kAddedColumns[] = {
    {kKeyTable, "DeviceID", "integer"},      {kKeyTable, "ChannelNo", "integer"},
    {"AlarmBaseInfo", "bSendEmail", "bit"},  {"AlarmBaseInfo", "bDetailsPopup", "bit"},
    {"AlarmBaseInfo", "bSaveRecord", "bit"}, {"AlarmBaseInfo", "StreamType", "integer"},
    {"AlarmBaseInfo", "Time", "integer"},    {"AlarmBaseInfo", "bAttachPic", "bit"},
    {"AlarmBaseInfo", "bOnlySave", "bit"},
};

/// Runs a statement about the names in the tables above, which cannot be bound.
template <typename... Names>
bool Define(sqlite3* database, const char* pattern, const Names&... names)
{
    // Handing over all names at once fills the places in a single pass, so a percent sign within
    // one name is not taken for a place of the next.
    return SqliteExecute(database, qUtf8Printable(QString(pattern).arg(QString(names)...)));
}

QString ForeignKey(const char* table)
{
    // One name serves as column, table and referenced column, which works because each id table is
    // called like its id: "foreign key(AlarmLinkVideoID) references
    // AlarmLinkVideoID(AlarmLinkVideoID)".
    return QString(", foreign key(%1) references %1(%1) on delete cascade on update cascade").arg(table);
}

void CreateTables(sqlite3* database)
{
    for (const Table& table : kTables) {
        QString columns = table.columns;
        // SQLite accepts table constraints only after the last column, so they are appended to the
        // text.
        if (table.belongsToScheme)
            columns += ForeignKey(kKeyTable);
        if (table.idTable)
            columns += ForeignKey(table.idTable);
        // With autoincrement SQLite does not give the id of a deleted row to a new one.
        Define(database, "create table if not exists %1(%2 integer primary key autoincrement NOT NULL, %3)", table.name,
               table.rowId, columns);
    }
    for (const AddedColumn& column : kAddedColumns) {
        // SQLite has no "if not exists" for adding a column, and adding one twice is an error.
        if (!Common::SqliteHasColumn(database, column.table, column.name))
            Define(database, "alter table %1 add %2 %3", column.table, column.name, column.type);
    }
    // The update below needs a row to change, so an empty table first gets row 1. The version is
    // written at each upgrade but not read here; what is missing is found by looking at the
    // tables.
    SqliteExecute(database, "insert into baseinfo(id) select 1 where not exists(select * from baseinfo where 1 = 1);");
    SqliteExecute(database, "update BaseInfo set Version = 'V2.01.0'");
}

} // namespace

Common::SqliteConnection OpenDatabase(const QString& path)
{
    Common::SqliteConnection database = Common::OpenSqlite(path);
    if (!database)
        return nullptr;
    // SQLite keeps this setting per connection and ignores a change within a transaction, so it
    // has to come before the upgrade. The cascading deletes depend on it.
    SqliteExecute(database.get(), "PRAGMA foreign_keys = ON;");
    // A positive size counts pages, not bytes: with pages of 4096 bytes this allows about 80 MB.
    if (!SqliteExecute(database.get(), "PRAGMA cache_size=20000;"))
        return nullptr;

    // A file that cannot be written now may be up to date, and then it can still be read.
    if (Common::SqliteTransaction upgrade(database.get()); upgrade.IsOpen()) {
        CreateTables(database.get());
        std::ignore = upgrade.Commit();
    }
    return database;
}

bool CreateWorkingIndexes(sqlite3* database)
{
    // Makes, for example, WorkingAlarmBaseInfo on AlarmBaseInfo(AlarmUniqueID). It stops at the
    // first failure and leaves the indexes made so far; an index that still exists from an earlier
    // call is such a failure.
    return std::all_of(std::begin(kTables), std::end(kTables), [&](const Table& table) {
        return !table.searchedBy || Define(database, "create index Working%1 on %1(%2)", table.name, table.searchedBy);
    });
}

bool DropWorkingIndexes(sqlite3* database)
{
    // Expects the complete set: an index that is absent fails the call, and those after it remain.
    return std::all_of(std::begin(kTables), std::end(kTables), [&](const Table& table) {
        return !table.searchedBy || Define(database, "drop index Working%1", table.name);
    });
}

} // namespace Ambrel::SchemeSchema
