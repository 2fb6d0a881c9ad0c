#pragma once

#include "ULVOLogic/ILogicModule.h"
#include "host/devices/EventSource.h"

namespace host {

/// The logic module's main interface. Callable from any thread.
class LogicModule : public EventSource<ULVOLogic::ILogicModule>
{
public:
    // This host keeps no event or attendance records, so none can expire.
    int DeleteEventRecordsBefore(qint64) override { return 0; }
    int DeleteAttendanceRecordsBefore(const std::string&) override { return 0; }
    int DeleteOrphanedRecords() override { return 0; }
    // Nor anything bound to the per-installation value.
    int ImportData(const char*, const char*, const char*, const char*) override { return 0; }
};

} // namespace host
