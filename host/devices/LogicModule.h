#pragma once

#include "ULVOLogic/CitizenRecords.h"
#include "ULVOLogic/IACSScheduleService.h"
#include "ULVOLogic/ILogicModule.h"
#include "host/devices/AccessRecordStore.h"
#include "host/devices/EventSource.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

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
    /// The schedule questions asked so far, in order: "zones:<device id>" and "plans:<device id>".
    std::vector<std::string> ScheduleQuestions() const;

    std::vector<ULVOLogic::AcsWeekTimeZoneEntry> GetWeekTimeZones(qint64 deviceId) const override;
    std::vector<ULVOLogic::AcsHolidayPlanEntry> GetHolidayPlans(qint64 deviceId) const override;
    int GetTimeZoneSlot(unsigned long timeZoneId, qint64 deviceId) const override;
    void Reload() override;
    int BindTemplate(qint64 deviceId, int door, int templateId) override;
    std::vector<ULVOLogic::AcsTemplateDevice> GetTemplateDevices(int templateId) const override;
    void QueryTimeZones(const char* sql, std::list<ULVOLogic::AcsTimeZoneInfo>& zones) override;

    /// The records of the simulated access controllers and attendance terminals, and the rows written from them.
    AccessRecordStore& AccessRecords() { return m_accessRecords; }
    /// How many queries have been started and stopped, over all devices.
    int QueriesStarted() const;
    int QueriesStopped() const;

    /// Answers on the module's thread: 1172, then the records in batches (1183), the last with its end mark.
    int StartQueryAccessCardRec(qint64 deviceId, qint64 begin, qint64 end, const KWX::DeviceLogin* login,
                                bool withPictures) override;
    /// Batches not yet told are dropped.
    int StopQueryAccessCardRec(qint64 deviceId) override;
    std::vector<ULVOLogic::AttendancePoint> GetAttendancePoints() const override;
    qint64 GetLastExtractTime(qint64 deviceId) const override;
    int SetLastExtractTime(qint64 deviceId, qint64 seconds) override;
    int InsertAttendanceData(const std::vector<ULVOLogic::tagAccessAttendanceData>& rows) override;
    int InsertAccessRecords(const std::vector<ULVOLogic::tagAccessEventRecord>& rows) override;

    /// The citizen records of a simulated identity terminal, told in batches of `batchSize`, all of them whatever
    /// the window. A refusing terminal answers its query with a failure.
    void AddCitizenRecords(qint64 deviceId, std::vector<ULVOLogic::tagCitizenOfflineInfo> records, int batchSize = 2,
                           bool refuse = false);
    int StartQueryCitizenRec(qint64 deviceId, qint64 begin, qint64 end) override;
    int StopQueryCitizenRec(qint64 deviceId) override;

private:
    /// Ends a device's query in the given table and answers with the given stop event.
    int StopQuery(std::map<qint64, int>& queries, int stoppedEvent, qint64 deviceId);

    mutable std::mutex m_mutex;
    std::map<qint64, std::vector<ULVOLogic::AcsWeekTimeZoneEntry>> m_zones;
    std::map<qint64, std::vector<ULVOLogic::AcsHolidayPlanEntry>> m_plans;
    std::vector<ULVOLogic::AcsTemplateDevice> m_templateDevices;
    int m_reloads = 0;
    mutable std::vector<std::string> m_scheduleQuestions;

    AccessRecordStore m_accessRecords;
    /// By device: the number of its running query; 0 once stopped.
    std::map<qint64, int> m_queries;
    struct CitizenTerminal
    {
        std::vector<ULVOLogic::tagCitizenOfflineInfo> records;
        int batchSize = 2;
        bool refuse = false;
    };
    std::map<qint64, CitizenTerminal> m_citizens;
    std::map<qint64, int> m_citizenQueries;
    int m_requests = 0;
    int m_stops = 0;
};

} // namespace host
