#pragma once

#include "ULVOLogic/Events.h"

#include <string>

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
};

} // namespace ULVOLogic
