#pragma once

#include "JorvSdk/AlarmMessages.h"
#include "JorvSdk/IJORVSDKEntity.h"

namespace JorvSdk {

/// Asked of every report before it is stored: whether to keep it. `ivs` tells an intelligent-video question apart.
using AlarmFilter = bool (*)(ADSReportAlarmMsg* report, bool ivs);
/// Asked of every AI alarm: whether to keep it. It writes the paths of the pictures into the record.
using AiAlarmHandler = bool (*)(tagAiAlarmInfo* alarm);

/// The module whose messages are the alarm reports of devices. Each report is offered to the filter, stored if the
/// filter keeps it, and then handed to every message callback, which may change it.
class IJORVSDKAlarm : public IJORVSDKModule
{
public:
    static constexpr int kModuleId = ModuleId::Alarm;

    /// Null for either withdraws it; once this returns, no call to a replaced one is running. Without a filter
    /// every report is stored.
    virtual void SetAlarmFilter(AlarmFilter filter, AiAlarmHandler aiHandler) = 0;
    /// Stores the report in the alarm log, replacing the row of the same unique id. False on failure.
    virtual bool SaveAlarmReport(const ADSReportAlarmMsg* report) = 0;
    /// An id that no alarm of the log has had, also across restarts.
    virtual int GetNewUniqueId() = 0;

    static constexpr int kCameraIdSize = 64;
    /// Asks for the latest `most` stored IVS alarms of the cameras, newest first. The answer is one
    /// QueryRecentIvsAlarmMsg on the module's thread, a failed one with a non-zero result. -1 if nothing is asked.
    virtual int QueryRecentIvsAlarm(const char (*cameraIds)[kCameraIdSize], int count, int most) = 0;
    /// The same for face recognition alarms, answered by a QueryRecentIvsFaceMsg.
    virtual int QueryRecentIvsFace(const char (*cameraIds)[kCameraIdSize], int count, int most) = 0;
};

} // namespace JorvSdk
