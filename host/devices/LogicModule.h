#pragma once

#include "ULVOLogic/IACSScheduleService.h"
#include "ULVOLogic/ILogicModule.h"
#include "host/devices/EventSource.h"

#include <map>
#include <mutex>

namespace host {

/// The logic module's main interface, with the schedules of access-control devices. Callable from any thread.
class LogicModule : public EventSource<ULVOLogic::ILogicModule>, public ULVOLogic::IACSScheduleService
{
public:
    // This host keeps no event or attendance records, so none can expire.
    int DeleteEventRecordsBefore(qint64) override { return 0; }
    int DeleteAttendanceRecordsBefore(const std::string&) override { return 0; }
    int DeleteOrphanedRecords() override { return 0; }
    // Nor anything bound to the per-installation value.
    int ImportData(const char*, const char*, const char*, const char*) override { return 0; }

    void SetWeekTimeZones(qint64 deviceId, std::vector<ULVOLogic::AcsWeekTimeZoneEntry> zones);
    void SetHolidayPlans(qint64 deviceId, std::vector<ULVOLogic::AcsHolidayPlanEntry> plans);
    void AddTemplateDevice(const ULVOLogic::AcsTemplateDevice& device);
    int ReloadCount() const;

    std::vector<ULVOLogic::AcsWeekTimeZoneEntry> GetWeekTimeZones(qint64 deviceId) const override;
    std::vector<ULVOLogic::AcsHolidayPlanEntry> GetHolidayPlans(qint64 deviceId) const override;
    int GetTimeZoneSlot(unsigned long timeZoneId, qint64 deviceId) const override;
    void Reload() override;
    int BindTemplate(qint64 deviceId, int door, int templateId) override;
    std::vector<ULVOLogic::AcsTemplateDevice> GetTemplateDevices(int templateId) const override;
    void QueryTimeZones(const char* sql, std::list<ULVOLogic::AcsTimeZoneInfo>& zones) override;

private:
    mutable std::mutex m_mutex;
    std::map<qint64, std::vector<ULVOLogic::AcsWeekTimeZoneEntry>> m_zones;
    std::map<qint64, std::vector<ULVOLogic::AcsHolidayPlanEntry>> m_plans;
    std::vector<ULVOLogic::AcsTemplateDevice> m_templateDevices;
    int m_reloads = 0;
};

} // namespace host
