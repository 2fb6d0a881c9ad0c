#pragma once

#include "ACSRightIssued/AcsRightTypes.h"
#include "kalp/DMutex.h"

#include <functional>
#include <vector>

namespace Ambrel {

class ACSSQLite3DB;

/// The device side of an issue run: one record per device with the door masks of its door groups, their time zones,
/// the device's schedules, face kind and capabilities, from the rights tables and the host's device services. Runs on
/// the thread of the entry point that gathers; the door rows are read under the engine's lock.
class DeviceGathering
{
public:
    DeviceGathering(ACSSQLite3DB& db, ACSSQLite3DB& deviceDb, kalp::DMutex& lock);

    /// The devices of the run being assembled, which every `GetAllDevice` form and `GetChangeDevice` replace.
    std::vector<AcsDownDevice>& Devices() { return m_devices; }
    /// While set, devices of types 1, 3 and 5 are listed once per face database.
    void SetGathering(bool on) { m_gathering = on; }
    bool Gathering() const { return m_gathering; }

    /// Every device, with the door rights of every group.
    bool GetAllDevice(int mode);
    /// Every device, with the door rights of one group and the door serial numbers, face database and authentication
    /// kind of its door rows.
    bool GetAllDevice(unsigned long doorGroupId, int mode);
    /// Appends one named record per known device of `deviceIds`, with its door rights.
    bool GetDevices(std::vector<AcsDownDevice>& out, std::vector<qint64> deviceIds, int mode, bool readRecordNumbers);
    bool GetDevice(std::vector<AcsDownDevice>& out, qint64 deviceId, int mode, bool readRecordNumbers);
    /// The listed devices only; an empty list leaves the device list empty. A device is listed by the low 32 bits of
    /// its id, as callers with 32-bit ids name it, or by its whole id.
    bool GetChangeDevice(const std::vector<unsigned long>& changedDeviceIds);
    /// Completes the records with schedules and door rights, and appends them to the device list.
    bool GetDeviceRightInfo(const QMap<qint64, AcsDownDevice*>* devices);
    /// The device's person record numbers from the per-device person table.
    bool GetPersonRecNo(const qint64& deviceId, AcsDownDevice& device);
    /// Each device's masks of its live groups, which the download sends a person's doors from.
    void FillLiveGroupMasks(std::vector<AcsDownDevice>& devices);

    /// Keeps the devices that hold a mask for one of the groups, in their order.
    static void GetDeviceFromDoorGroup(std::vector<AcsDownDevice>& devices,
                                       const std::vector<unsigned long>& doorGroupIds);
    static void ResetDownDeviceClearStatus(std::vector<AcsDownDevice>& devices, bool clear);
    /// Sets door flags from an anti-passback rule's routes; a zeroed array of at least `doorCount`.
    static void GeAntiPassBackUserDoorID(const AcsAntiPassBack* rule, int doorCount, char* doorFlags);
    /// Keeps the device `deviceId` (every device for 0) when it holds a group of a person row.
    static void filterDevice(std::vector<AcsDownDevice>& devices, const std::vector<AcsDownDeviceUser>& users,
                             qint64 deviceId);
    /// Each device's current group becomes that of its first person row.
    static void correctDeviceDoorGroupID(std::vector<AcsDownDevice>& devices,
                                         const std::vector<AcsDownDeviceUser>& users);
    static void AddTaskID(std::vector<AcsDownDevice>& devices, quint32 taskId);

private:
    /// Which gathering builds a record: only a listed device carries its name, only a gathered one the capability
    /// numbers.
    enum class DeviceForm
    {
        Listed,
        Gathered,
        Changed,
    };
    bool SetUpDevice(qint64 deviceId, int mode, bool readRecordNumbers, DeviceForm form, AcsDownDevice& device);
    void FillWeekTimeZones(AcsDownDevice& device);
    void FillHolidayPlans(AcsDownDevice& device);
    void FillSchedules(AcsDownDevice& device);
    /// Applies every door row to the record that `recordOf` gives for its device and group (none: skipped).
    void ReadDoorRows(const std::function<AcsDownDevice*(qint64, unsigned long)>& recordOf);
    void AppendGathered(const std::vector<const AcsDownDevice*>& devices);

    ACSSQLite3DB& m_db;
    ACSSQLite3DB& m_deviceDb;
    kalp::DMutex& m_lock;
    std::vector<AcsDownDevice> m_devices;
    bool m_gathering = false;
};

} // namespace Ambrel
