#pragma once

#include "ULVOLogic/Events.h"

#include <string>

namespace ULVOLogic {

/// The logic module's main interface, which reports the alarms of alarm hosts. Callable from any thread.
class ILogicModule : public IEventSource
{
public:
    // Door requests for a door (`channel`) of an access controller. Each returns 0 when it was sent; the answer comes
    // later as ULVOLOGIC_EVENT_ACS_OPEN_DOOR, _CLOSE_DOOR or _DOOR_STATE.
    virtual int OpenDoor(qint64 deviceId, int channel, int mode, const std::string& password) = 0;
    virtual int CloseDoor(qint64 deviceId, int channel) = 0;
    virtual int GetDoorState(qint64 deviceId, int channel, int kind) = 0;

    // The clean-up of expired records. Each gives 0 on success.
    virtual int DeleteEventRecordsBefore(qint64 msSinceEpoch) = 0;
    virtual int DeleteAttendanceRecordsBefore(const std::string& localTime) = 0; ///< "yyyy-MM-dd hh:mm:ss"
    virtual int DeleteOrphanedRecords() = 0; ///< Those that referred only to deleted ones.

    /// Carries the module's stored data from one per-installation value (Base64 text) over to another, after a
    /// settings import. The folders are in the local 8-bit encoding. 0 on success.
    virtual int ImportData(const char* oldFolder, const char* oldValue, const char* newFolder,
                           const char* newValue) = 0;
};

} // namespace ULVOLogic
