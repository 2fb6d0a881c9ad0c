#pragma once

#include "ULVOLogic/AccessRecords.h"
#include "ULVOLogic/Events.h"

#include <string>
#include <vector>

namespace KWX {
struct DeviceLogin;
}

namespace ULVOLogic {

/// The logic module's main interface, which reports the alarms of alarm hosts. Callable from any thread.
class ILogicModule : public IEventSource
{
public:
    // The clean-up of expired records. Each gives 0 on success.
    virtual int DeleteEventRecordsBefore(qint64 msSinceEpoch) = 0;
    virtual int DeleteAttendanceRecordsBefore(const std::string& localTime) = 0; ///< "yyyy-MM-dd hh:mm:ss"
    virtual int DeleteOrphanedRecords() = 0; ///< Those that referred only to deleted ones.

    /// Carries the module's stored data from one per-installation value (Base64 text) over to another, after a
    /// settings import. The folders are in the local 8-bit encoding. 0 on success.
    virtual int ImportData(const char* oldFolder, const char* oldValue, const char* newFolder,
                           const char* newValue) = 0;

    /// Asks an identity terminal for the citizen records it stored between two instants (seconds since 1970). Not 0
    /// once sent; the answer is event 1178, the records come as events 1187, on the module's thread.
    virtual int StartQueryCitizenRec(qint64 /*deviceId*/, qint64 /*begin*/, qint64 /*end*/) { return 0; }
    /// Answered by event 1179.
    virtual int StopQueryCitizenRec(qint64 /*deviceId*/) { return -1; }

    // The records that access controllers and attendance terminals keep.

    /// Asks the device for its records between two instants (milliseconds since 1970). Not 0 once the request is
    /// sent; the answer is event 1172, the records come as events 1183, on the module's thread.
    virtual int StartQueryAccessCardRec(qint64 /*deviceId*/, qint64 /*begin*/, qint64 /*end*/,
                                        const KWX::DeviceLogin* /*login*/, bool /*withPictures*/)
    {
        return 0;
    }
    /// Ends a device's query; answered by event 1173.
    virtual int StopQueryAccessCardRec(qint64 /*deviceId*/) { return -1; }
    virtual std::vector<AttendancePoint> GetAttendancePoints() const { return {}; }
    /// Seconds since 1970; 0 when the device has had no extraction.
    virtual qint64 GetLastExtractTime(qint64 /*deviceId*/) const { return 0; }
    virtual int SetLastExtractTime(qint64 /*deviceId*/, qint64 /*seconds*/) { return -1; }
    /// Stores rows that it does not have yet, since extraction windows overlap. 0 on success.
    virtual int InsertAttendanceData(const std::vector<tagAccessAttendanceData>& /*rows*/) { return -1; }
    virtual int InsertAccessRecords(const std::vector<tagAccessEventRecord>& /*rows*/) { return -1; }
};

} // namespace ULVOLogic
