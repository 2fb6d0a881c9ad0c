#pragma once

#include "KWX/AccessControl.h"
#include "KWX/Ptz.h"
#include "ULVOLogic/IRecordingService.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace host {

class DeviceManager;
class LogicModule;

/// Turns cameras to presets. A camera may be steered while its device is online and has the video channel that the
/// camera id names. Callable from any thread.
class PtzModule : public KWX::IPtzComponent
{
public:
    explicit PtzModule(const DeviceManager& devices)
        : m_devices(devices)
    {}

    /// 0 for a camera that can be steered, -1 otherwise, whatever the operation.
    int CheckPtzRight(const char* cameraId, int operation) override;
    /// 0 once the camera is at the preset; -1 for a camera that cannot be steered or a preset below 1.
    int GotoPreset(const char* cameraId, int preset, const char* text) override;
    /// The preset that the camera was last turned to; 0 if none.
    int CurrentPreset(const std::string& cameraId) const;

private:
    const DeviceManager& m_devices;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_presets;
};

/// Opens the doors of access-control devices and answers each request on the logic module's thread.
class DoorModule : public KWX::IAccessControlComponent
{
public:
    DoorModule(const DeviceManager& devices, LogicModule& logic)
        : m_devices(devices)
        , m_logic(logic)
    {}

    // A door starts closed; each answer carries the state that the request leaves.
    int OpenDoor(qint64 deviceId, int channel, int door, const char* text) override;
    int CloseDoor(qint64 deviceId, int channel) override;
    int GetDoorState(qint64 deviceId, int channel, int kind) override;
    /// The (device, channel) of every door opened so far, in order.
    std::vector<std::pair<qint64, int>> OpenedDoors() const;
    bool IsDoorOpen(qint64 deviceId, int channel) const;

private:
    /// Sets the door's state unless `open` is empty and answers; -1 for a door that cannot be reached.
    int Answer(int type, qint64 deviceId, int channel, std::optional<bool> open);

    const DeviceManager& m_devices;
    LogicModule& m_logic;
    mutable std::mutex m_mutex;
    std::vector<std::pair<qint64, int>> m_opened;
    std::map<std::pair<qint64, int>, bool> m_open;
};

/// Told before the client records a camera locally; keeps what it was told.
class RecordPreparation : public ULVOLogic::IRecordingService
{
public:
    struct Request
    {
        qint64 deviceId = 0;
        int channel = 0;
        int streamType = 0;
    };

    int PrepareRecordStream(qint64 deviceId, int channel, int streamType) override;
    std::vector<Request> Requests() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
};

} // namespace host
