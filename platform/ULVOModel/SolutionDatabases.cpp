/*
 * Purges expired rows from two SQLite files in the database folder and deletes one device's
 * settings from the vehicle one. Each call looks for its file and opens its own connection to it,
 * so the two singletons hold no state and their calls need no order.
 */
#include "ULVOModel/SolutionDatabases.h"

#include "Common/FileUtil.h"
#include "Common/GlobalDataCenter.h"
#include "Common/Sqlite.h"

#include <QDateTime>

namespace ULVOModel {
namespace {

// A missing file counts as success and is not opened. The limit is inclusive: at second 1000 a row
// with expire_time 1000 goes and one with 1001 stays.
bool DeleteExpiredRecords(const char* fileName)
{
    const QString path = QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + fileName);
    if (!Common::FileExists(path))
        return true;

    const Common::SqliteConnection database = Common::OpenSqlite(path);
    return database && Common::SqliteStatement(database.get(), "DELETE FROM record WHERE expire_time <= ?")
                           .Bind(QDateTime::currentSecsSinceEpoch())
                           .Execute();
}

} // namespace

VehicleDBManager* VehicleDBManager::GetInstance()
{
    static VehicleDBManager instance;
    return &instance;
}

bool VehicleDBManager::DeleteVehicleDataBase()
{
    return DeleteExpiredRecords("Vehicle.db");
}

void VehicleDBManager::RemoveConfigDeviceData(qint64 deviceId)
{
    const QString path = QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + "Vehicle.db");
    if (!Common::FileExists(path))
        return;
    const Common::SqliteConnection database = Common::OpenSqlite(path);
    // The column is looked up first, so a `config` table without `device_id` is left alone.
    if (database && Common::SqliteHasColumn(database.get(), "config", "device_id"))
        Common::SqliteStatement(database.get(), "DELETE FROM config WHERE device_id = ?").Bind(deviceId).Execute();
}

PerimeterDBManager* PerimeterDBManager::GetInstance()
{
    static PerimeterDBManager instance;
    return &instance;
}

bool PerimeterDBManager::DeletePerimeterDataBase()
{
    return DeleteExpiredRecords("Perimeter.db");
}

} // namespace ULVOModel
