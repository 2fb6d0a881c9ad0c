#include "ACSRightIssued/private/LogicRecords.h"

#include "Common/ModuleManager.h"
#include "ULVOLogic/IACSScheduleService.h"
#include "ULVOLogic/ILogicModule.h"

namespace Ambrel::LogicRecords {

int GetTimeZoneNumberInDevice(unsigned long timeZoneId, unsigned long deviceId)
{
    constexpr unsigned long kAlways = 255;
    if (timeZoneId == 0 || timeZoneId == kAlways)
        return 0;
    const ULVOLogic::IACSScheduleService* schedules =
        dynamic_cast<const ULVOLogic::IACSScheduleService*>(g_ModuleManager.pLogicModule);
    return schedules ? schedules->GetTimeZoneSlot(timeZoneId, static_cast<qint64>(deviceId)) : 0;
}

void TranAntiPassBackToLogicInfo(const AcsAntiPassBack& rule, ULVOLogic::tagRepeatEnterRoute& out)
{
    for (const auto& route : rule.routes) {
        ULVOLogic::tagRepeatEnterRoute::Route logic;
        logic.doorCount = static_cast<int>(route.size());
        for (const int door : route)
            logic.doors.push_back(std::to_string(door));
        out.routes.push_back(std::move(logic));
    }
    out.enable = !rule.routes.empty() && rule.bEnable;
    out.index = rule.nIndex;
    out.timeSection = GetTimeZoneNumberInDevice(rule.TimeZoneID, static_cast<unsigned long>(rule.DeviceID)) - 1;
    out.name = rule.strName.toLocal8Bit().toStdString();
}

void TranABLockRouteToLogicInfo(const AcsMultiDoorLock& rule, ULVOLogic::tagABLockRoute& out)
{
    for (const auto& queue : rule.queues)
        out.routes.push_back({static_cast<int>(queue.size()), queue});
    out.enable = !rule.queues.empty() && rule.nEnable != 0;
    out.index = rule.nIndex;
    out.timeSection = GetTimeZoneNumberInDevice(rule.TimeZoneID, static_cast<unsigned long>(rule.DeviceID)) - 1;
    out.name = rule.strName.toLocal8Bit().toStdString();
    // A rule being deleted is handed over switched off.
    if (rule.OperatorType == OperatorRight_Delete)
        out.enable = false;
}

void ULVOLogicPeriod2KWXperiod(const ULVOLogic::AcsTimeZonePeriod& from, AcsTimeZonePeriod& to)
{
    for (size_t field = 1; field < to.fields.size(); ++field)
        to.fields[field] = from.fields[field];
    to.fields[0] = from.fields[0];
}

} // namespace Ambrel::LogicRecords
