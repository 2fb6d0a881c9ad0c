#pragma once

// The databases of the parking and perimeter plug-ins: "Vehicle.db" and "Perimeter.db" of the database folder. The
// plug-ins create and fill them; each row of the table `record` has an `expire_time` in seconds since 1970.
// Callable from any thread.
#include <QtGlobal>

namespace ULVOModel {

class VehicleDBManager
{
public:
    static VehicleDBManager* GetInstance();

    /// Deletes the records that have expired. False on failure; a database that does not exist has none.
    bool DeleteVehicleDataBase();
    /// Forgets the parking settings of a deleted device: the rows of the table `config` that name it in `device_id`.
    void RemoveConfigDeviceData(qint64 deviceId);
};

class PerimeterDBManager
{
public:
    static PerimeterDBManager* GetInstance();

    /// Like VehicleDBManager::DeleteVehicleDataBase.
    bool DeletePerimeterDataBase();
};

} // namespace ULVOModel
