#include "host/devices/LogicModule.h"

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

std::vector<ULVOLogic::AcsWeekTimeZoneEntry> LogicModule::GetWeekTimeZones(qint64 deviceId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_zones.find(deviceId);
    return found == m_zones.end() ? std::vector<ULVOLogic::AcsWeekTimeZoneEntry>{} : found->second;
}

std::vector<ULVOLogic::AcsHolidayPlanEntry> LogicModule::GetHolidayPlans(qint64 deviceId) const
{
    const std::lock_guard lock(m_mutex);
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
