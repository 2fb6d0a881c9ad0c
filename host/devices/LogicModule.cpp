#include "host/devices/LogicModule.h"

#include <algorithm>

namespace host {

void LogicModule::SetWeekTimeZones(qint64 deviceId, std::vector<ULVOLogic::AcsWeekTimeZoneEntry> zones)
{
    const std::lock_guard lock(m_mutex);
    m_zones[deviceId] = std::move(zones);
}

void LogicModule::SetHolidayPlans(qint64 deviceId, std::vector<ULVOLogic::AcsHolidayPlanEntry> plans)
{
    const std::lock_guard lock(m_mutex);
    m_plans[deviceId] = std::move(plans);
}

void LogicModule::AddTemplateDevice(const ULVOLogic::AcsTemplateDevice& device)
{
    const std::lock_guard lock(m_mutex);
    m_templateDevices.push_back(device);
}

int LogicModule::ReloadCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_reloads;
}

std::vector<std::string> LogicModule::ScheduleQuestions() const
{
    const std::lock_guard lock(m_mutex);
    return m_scheduleQuestions;
}

std::vector<ULVOLogic::AcsWeekTimeZoneEntry> LogicModule::GetWeekTimeZones(qint64 deviceId) const
{
    const std::lock_guard lock(m_mutex);
    m_scheduleQuestions.push_back("zones:" + std::to_string(deviceId));
    const auto found = m_zones.find(deviceId);
    return found == m_zones.end() ? std::vector<ULVOLogic::AcsWeekTimeZoneEntry>{} : found->second;
}

std::vector<ULVOLogic::AcsHolidayPlanEntry> LogicModule::GetHolidayPlans(qint64 deviceId) const
{
    const std::lock_guard lock(m_mutex);
    m_scheduleQuestions.push_back("plans:" + std::to_string(deviceId));
    const auto found = m_plans.find(deviceId);
    return found == m_plans.end() ? std::vector<ULVOLogic::AcsHolidayPlanEntry>{} : found->second;
}

int LogicModule::GetTimeZoneSlot(unsigned long timeZoneId, qint64 deviceId) const
{
    for (const auto& zone : GetWeekTimeZones(deviceId)) {
        if (static_cast<unsigned long>(zone.timeZoneId) == timeZoneId)
            return zone.slot;
    }
    return 0;
}

void LogicModule::Reload()
{
    const std::lock_guard lock(m_mutex);
    ++m_reloads;
}

int LogicModule::BindTemplate(qint64, int, int)
{
    return 0;
}

std::vector<ULVOLogic::AcsTemplateDevice> LogicModule::GetTemplateDevices(int templateId) const
{
    const std::lock_guard lock(m_mutex);
    std::vector<ULVOLogic::AcsTemplateDevice> devices;
    for (const auto& device : m_templateDevices) {
        if (device.templateId == templateId)
            devices.push_back(device);
    }
    return devices;
}

void LogicModule::QueryTimeZones(const char*, std::list<ULVOLogic::AcsTimeZoneInfo>& zones)
{
    // This host keeps its time zones per device only.
    zones.clear();
}

} // namespace host

namespace host {

int LogicModule::QueriesStarted() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

int LogicModule::QueriesStopped() const
{
    const std::lock_guard lock(m_mutex);
    return m_stops;
}

int LogicModule::StartQueryAccessCardRec(qint64 deviceId, qint64 begin, qint64 end, const KWX::DeviceLogin*, bool)
{
    int request = 0;
    {
        const std::lock_guard lock(m_mutex);
        request = ++m_requests;
        m_queries[deviceId] = request;
    }
    const AccessRecordStore::Behaviour behaviour = m_accessRecords.BehaviourOf(deviceId);

    ULVOLogic::ULVOLogicEvent answer;
    answer.type = ULVOLogic::ULVOLOGIC_EVENT_ACCESS_CARD_QUERY_STARTED;
    answer.deviceId = deviceId;
    answer.result = behaviour.refuseQuery ? -1 : ULVOLogic::ULVOLogicEvent::kSuccess;
    Respond(answer);
    if (behaviour.refuseQuery)
        return request;

    const std::vector<ULVOLogic::tagAccessCardRec> records = m_accessRecords.RecordsAround(deviceId, begin, end);
    const int total = static_cast<int>(records.size());
    const int batchSize = std::max(1, behaviour.batchSize);
    const auto stillRunning = [this, deviceId, request] {
        const std::lock_guard lock(m_mutex);
        const auto found = m_queries.find(deviceId);
        return found != m_queries.end() && found->second == request;
    };
    int batch = 0;
    for (int first = 0; first == 0 || first < total; first += batchSize, ++batch) {
        ULVOLogic::ULVOLogicEvent event;
        event.type = ULVOLogic::ULVOLOGIC_EVENT_ACCESS_CARD_RECORDS;
        event.deviceId = deviceId;
        event.total = total;
        const int last = std::min(total, first + batchSize);
        event.accessRecords = std::make_shared<const std::vector<ULVOLogic::tagAccessCardRec>>(records.begin() + first,
                                                                                               records.begin() + last);
        event.endMark = last >= total;
        if (batch == behaviour.failAtBatch) {
            event.result = -1;
            event.accessRecords = std::make_shared<const std::vector<ULVOLogic::tagAccessCardRec>>();
            NotifyIf(stillRunning, event);
            break;
        }
        NotifyIf(stillRunning, event);
    }
    return request;
}

int LogicModule::StopQuery(std::map<qint64, int>& queries, int stoppedEvent, qint64 deviceId)
{
    {
        const std::lock_guard lock(m_mutex);
        queries[deviceId] = 0;
        ++m_stops;
    }
    ULVOLogic::ULVOLogicEvent answer;
    answer.type = stoppedEvent;
    answer.deviceId = deviceId;
    Respond(answer);
    return 0;
}

int LogicModule::StopQueryAccessCardRec(qint64 deviceId)
{
    return StopQuery(m_queries, ULVOLogic::ULVOLOGIC_EVENT_ACCESS_CARD_QUERY_STOPPED, deviceId);
}

std::vector<ULVOLogic::AttendancePoint> LogicModule::GetAttendancePoints() const
{
    return m_accessRecords.AttendancePoints();
}

qint64 LogicModule::GetLastExtractTime(qint64 deviceId) const
{
    return m_accessRecords.LastExtractTime(deviceId);
}

int LogicModule::SetLastExtractTime(qint64 deviceId, qint64 seconds)
{
    m_accessRecords.SetLastExtractTime(deviceId, seconds);
    return 0;
}

int LogicModule::InsertAttendanceData(const std::vector<ULVOLogic::tagAccessAttendanceData>& rows)
{
    return m_accessRecords.InsertAttendance(rows);
}

int LogicModule::InsertAccessRecords(const std::vector<ULVOLogic::tagAccessEventRecord>& rows)
{
    return m_accessRecords.InsertAccess(rows);
}

} // namespace host

namespace host {

void LogicModule::AddCitizenRecords(qint64 deviceId, std::vector<ULVOLogic::tagCitizenOfflineInfo> records,
                                    int batchSize, bool refuse)
{
    const std::lock_guard lock(m_mutex);
    m_citizens[deviceId] = {std::move(records), std::max(1, batchSize), refuse};
}

int LogicModule::StartQueryCitizenRec(qint64 deviceId, qint64, qint64)
{
    CitizenTerminal terminal;
    int request = 0;
    {
        const std::lock_guard lock(m_mutex);
        request = ++m_requests;
        m_citizenQueries[deviceId] = request;
        const auto found = m_citizens.find(deviceId);
        if (found != m_citizens.end())
            terminal = found->second;
    }
    ULVOLogic::ULVOLogicEvent answer;
    answer.type = ULVOLogic::ULVOLOGIC_EVENT_CITIZEN_QUERY_STARTED;
    answer.deviceId = deviceId;
    answer.result = terminal.refuse ? -1 : ULVOLogic::ULVOLogicEvent::kSuccess;
    Respond(answer);
    if (terminal.refuse)
        return request;

    const auto stillRunning = [this, deviceId, request] {
        const std::lock_guard lock(m_mutex);
        return m_citizenQueries[deviceId] == request;
    };
    const int total = static_cast<int>(terminal.records.size());
    for (int first = 0; first == 0 || first < total; first += terminal.batchSize) {
        ULVOLogic::ULVOLogicEvent event;
        event.type = ULVOLogic::ULVOLOGIC_EVENT_CITIZEN_RECORDS;
        event.deviceId = deviceId;
        event.total = total;
        const int last = std::min(total, first + terminal.batchSize);
        event.citizenRecords = std::make_shared<const std::vector<ULVOLogic::tagCitizenOfflineInfo>>(
            terminal.records.begin() + first, terminal.records.begin() + last);
        event.endMark = last >= total;
        NotifyIf(stillRunning, event);
    }
    return request;
}

int LogicModule::StopQueryCitizenRec(qint64 deviceId)
{
    return StopQuery(m_citizenQueries, ULVOLogic::ULVOLOGIC_EVENT_CITIZEN_QUERY_STOPPED, deviceId);
}

} // namespace host
