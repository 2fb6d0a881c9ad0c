/*
 * Has the data manager create its tables, then empties them over a database connection of its own.
 */
#include "support/SearchTables.h"

#include "Common/GlobalDataCenter.h"
#include "Common/Sqlite.h"
#include "ULVOModel/DataSearchDBManager.h"

#include <gtest/gtest.h>

void ClearSearchTables()
{
    int total = 0;
    ULVOModel::QueryVehicleDataParam any;
    ULVOModel::DataSearchDBManager::GetInstance()->QueryVehicleNum(any, total); // creates the tables
    const auto database =
        Common::OpenSqlite(QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + "DataSearch.db"));
    // A failed assertion returns from this function only; the calling test goes on, with the
    // failure recorded.
    ASSERT_TRUE(database);
    ASSERT_TRUE(Common::SqliteExecute(
        database.get(), "DELETE FROM behavior; DELETE FROM vehicle; DELETE FROM face; DELETE FROM body;"));
}
