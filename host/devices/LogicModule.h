#pragma once

#include "ULVOLogic/ILogicModule.h"
#include "host/devices/EventSource.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace host {

class DeviceManager;

/// The logic module's main interface. Callable from any thread.
class LogicModule : public EventSource<ULVOLogic::ILogicModule>
{
public:
    /// Without the device manager every door request is refused.
    explicit LogicModule(const DeviceManager* devices = nullptr)
        : m_devices(devices)
    {}
    ~LogicModule() override { StopTelling(); }

    // This host keeps no event or attendance records, so none can expire.
    int DeleteEventRecordsBefore(qint64) override { return 0; }
    int DeleteAttendanceRecordsBefore(const std::string&) override { return 0; }
    int DeleteOrphanedRecords() override { return 0; }
    // Nor anything bound to the per-installation value.
    int ImportData(const char*, const char*, const char*, const char*) override { return 0; }

    // The doors are simulated: each answer is the state that the request leaves, and a door starts closed. A door
    // that the device does not have, or one of a device that is offline, gets a failed answer.
    int OpenDoor(qint64 deviceId, int channel, int mode, const std::string& password) override;
    int CloseDoor(qint64 deviceId, int channel) override;
    int GetDoorState(qint64 deviceId, int channel, int kind) override;

    /// What a door's state is now, as its device would report it.
    bool IsDoorOpen(qint64 deviceId, int channel) const;

private:
    /// Changes the state unless `open` is empty, and answers with the event type.
    void Answer(int type, qint64 deviceId, int channel, std::optional<bool> open);
    bool HasDoor(qint64 deviceId, int channel) const;

    const DeviceManager* m_devices;
    mutable std::mutex m_mutex;
    std::map<std::pair<qint64, int>, bool> m_doors;
};

} // namespace host
