/*
 * Brings the alarm log's tables and indexes to the shape the log needs. CreateTable probes for the
 * alarm table with a select that returns no rows: if that fails it creates the table with all
 * columns, otherwise it probes for each later column and adds those that are missing. Both ways
 * then lead to the indexes, where the order counts: shared unique ids must be separated before a
 * unique index can be built on them. The alarm name table has no later columns and is only created
 * if absent.
 */
#include "AlarmCtrl/Log/private/LogSchema.h"

#include "Common/Sqlite.h"
#include "kalp/Log.h"

#include <sqlite3.h>

namespace Ambrel::AlarmLog {
namespace {

// Spelled as existing databases have it.
constexpr char kCreateAlarmTable[] =
    "CREATE TABLE IF NOT EXISTS adm_log_alarm(\t\t\t\t\t   ID INTEGER   PRIMARY KEY AUTOINCREMENT NOT NULL , "
    "\t\t\t\t\t   DEVICE_CODE varchar(50)   NOT NULL, \t\t\t\t\t   UNIT_TYPE number(4)  default NULL ,\t\t\t\t\t   "
    "UNIT_SEQ number(6)  default NULL ,\t\t\t\t\t   CHANNEL_SEQ number(6)  default NULL ,\t\t\t\t\t   CHANNEL_NAME "
    "varchar(50)   default NULL ,\t\t\t\t\t   ALARM_STAT number(4)  NOT NULL ,\t\t\t\t\t   ALARM_TYPE number(6)  NOT "
    "NULL ,\t\t\t\t\t   ALARM_DATE datatime NOT NULL ,\t\t\t\t\t   ALARM_GRADE number(6)  NOT NULL ,\t\t\t\t\t   "
    "HANDLE_USER number(20)  default NULL ,\t\t\t\t\t   HANDLE_DATE datatime default NULL ,\t\t\t\t\t   "
    "HANDLE_MESSAGE varchar(1024)   default NULL ,\t\t\t\t\t   HANDLE_STAT number(6)  default NULL ,\t\t\t\t\t   "
    "ALARM_CODE varchar(50)   NOT NULL ,\t\t\t\t\t   DEV_TYPE number(6) default NULL ,\t\t\t\t\t   PIC_PATH "
    "varchar(256) default NULL ,\t\t\t\t\t   RULE_PATH varchar(256) default NULL, \t\t\t\t\t   REMARK varchar(256) "
    "default NULL, \t\t\t\t\t   UNIQUE_ID int default 0, \t\t\t\t\t   ALARM_STRUCTURE number(6) default NULL "
    "\t\t\t\t\t   )";

constexpr char kCreateNameTable[] =
    "CREATE TABLE IF NOT EXISTS alarm_name_table(\t\t\t\t\t\t   ALARM_TYPE number(6)  PRIMARY KEY NOT NULL "
    ",\t\t\t\t\t\t   ALARM_NAME varchar(256) NOT NULL \t\t\t\t\t\t   )";

// One column added later. The probe cannot be prepared while the column is missing, and its
// condition (1=2) keeps it from returning rows when the column is there.
struct Migration
{
    const char* probe;
    const char* statement;
};

// In the order in which the columns were added.
constexpr Migration kMigrations[] = {
    {"SELECT DEV_TYPE FROM adm_log_alarm WHERE (1=2)",
     "Alter table adm_log_alarm add column DEV_TYPE number(6) default NULL"},
    {"SELECT PIC_PATH FROM adm_log_alarm WHERE (1=2)",
     "Alter table adm_log_alarm add column PIC_PATH varchar(256) default NULL"},
    {"SELECT RULE_PATH FROM adm_log_alarm WHERE (1=2)",
     "Alter table adm_log_alarm add column RULE_PATH varchar(256) default NULL"},
    {"SELECT REMARK FROM adm_log_alarm WHERE (1=2)",
     "Alter table adm_log_alarm add column REMARK varchar(256) default NULL"},
    {"SELECT UNIQUE_ID FROM adm_log_alarm WHERE (1=2)", "Alter table adm_log_alarm add column UNIQUE_ID int default 0"},
    {"SELECT ALARM_STRUCTURE FROM adm_log_alarm WHERE (1=2)",
     "Alter table adm_log_alarm add column ALARM_STRUCTURE number(6) default NULL"},
};
// Position of the UNIQUE_ID entry in kMigrations, counted from 0; it must move along if an entry
// is put in before that one.
constexpr int kUniqueIdMigration = 4;

/// Whether the statement runs; a failure is expected here and not logged.
bool Runs(sqlite3* connection, const char* sql)
{
    return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Reads SQLite's own list of schema objects. The comparison is case-sensitive, so the name must be
// spelled as in the CREATE statement.
bool HasIndex(sqlite3* connection, const char* name)
{
    Common::SqliteStatement query(connection, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?");
    return query.Bind(name).Next();
}

/// Rows that came from before the unique id all hold 0, and a confirmation of one would reach all of them. Each such
/// row gets its own id: the negative of its row id, which the SDK, counting up from 1, never hands out.
void SeparateSharedIds(sqlite3* connection)
{
    Common::SqliteTransaction transaction(connection);
    // Every row of a shared group is changed, not all but one: rows 1, 2 and 3 with the unique ids
    // 0, 0 and 7 end up with -1, -2 and 7. Row ids differ from each other, so their negatives do
    // too.
    const bool done = transaction.IsOpen() &&
                      Common::SqliteExecute(
                          connection, "UPDATE adm_log_alarm SET UNIQUE_ID = -ID WHERE UNIQUE_ID IN "
                                      "(SELECT UNIQUE_ID FROM adm_log_alarm GROUP BY UNIQUE_ID HAVING COUNT(*) > 1)");
    // Read straight after the update, before another statement can replace the count. If the
    // update did not run, the number belongs to an earlier statement, which is why `done` is
    // tested first.
    const int changed = sqlite3_changes(connection);
    if (done && transaction.Commit() && changed > 0)
        KALP_LOG(Info, "%d alarms that shared a unique id got one of their own", changed);
}

} // namespace

int CreateTable(sqlite3* connection)
{
    // Held over all steps, so that no other thread uses the connection between a probe and the
    // change that depends on it.
    const Common::SqliteLock lock(connection);
    int result = 0;
    bool uniqueIdAdded = false;
    // Any failure of this probe counts as a missing table; IF NOT EXISTS in the statement leaves a
    // table that does exist as it is.
    if (!Runs(connection, "SELECT * FROM adm_log_alarm WHERE (1=2)")) {
        if (!Common::SqliteExecute(connection, kCreateAlarmTable))
            result = -1;
    } else {
        for (int i = 0; i < static_cast<int>(std::size(kMigrations)); ++i) {
            if (Runs(connection, kMigrations[i].probe))
                continue;
            // A column that cannot be added does not change the result, and the later ones are
            // still tried.
            const bool added = Common::SqliteExecute(connection, kMigrations[i].statement);
            uniqueIdAdded = uniqueIdAdded || (added && i == kUniqueIdMigration);
        }
    }

    // An index from before the column cannot include UNIQUE_ID, and while it exists the CREATE
    // below fails and leaves it in place. Two alarms that differ only in their unique id would
    // then still be refused as duplicates.
    if (uniqueIdAdded)
        Runs(connection, "DROP INDEX AlarmTableIndex");
    // Once the unique index exists no two rows can share an id, so the search through the whole
    // table is spared on later starts.
    if (!HasIndex(connection, "Index_UNIQUE_ID"))
        SeparateSharedIds(connection);
    // An index that exists already makes these fail, harmlessly.
    Runs(connection, "CREATE UNIQUE INDEX AlarmTableIndex ON "
                     "adm_log_alarm(DEVICE_CODE,CHANNEL_SEQ,ALARM_STAT,ALARM_TYPE,ALARM_DATE,UNIQUE_ID)");
    Runs(connection, "CREATE UNIQUE INDEX Index_UNIQUE_ID ON adm_log_alarm(UNIQUE_ID)");
    // Every search asks for a range of days, newest first.
    Runs(connection, "CREATE INDEX IF NOT EXISTS Index_ALARM_DATE ON adm_log_alarm(ALARM_DATE)");
    return result;
}

// Gives 0 if the table is there already, and -1 only if creating it fails.
int CreateAlarmNameTable(sqlite3* connection)
{
    if (Runs(connection, "SELECT * FROM alarm_name_table WHERE (1=2)"))
        return 0;
    return Common::SqliteExecute(connection, kCreateNameTable) ? 0 : -1;
}

} // namespace Ambrel::AlarmLog
