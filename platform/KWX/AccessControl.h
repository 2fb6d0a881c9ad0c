#pragma once

#include <QtGlobal>

namespace KWX {

/// The host's door control. Callable from any thread.
class IAccessControlComponent
{
public:
    virtual ~IAccessControlComponent() = default;

    /// Asks the access-control device to open a door of its lock channel. 0 when the request went out, negative when
    /// it could not (unknown or offline device, no such door). The device's answer comes later, on a thread of the
    /// logic module, as a ULVOLOGIC_EVENT_DOOR_OPENED response with the device id and channel.
    virtual int OpenDoor(qint64 deviceId, int channel, int door, const char* text) = 0;
    /// The same for closing the door; the answer is a ULVOLOGIC_EVENT_DOOR_CLOSED response.
    virtual int CloseDoor(qint64 deviceId, int channel) = 0;
    /// Asks whether the door is open; the answer is a ULVOLOGIC_EVENT_DOOR_STATE response whose `doorOpen` tells.
    /// `kind` means something only to the device.
    virtual int GetDoorState(qint64 deviceId, int channel, int kind) = 0;
};

} // namespace KWX
