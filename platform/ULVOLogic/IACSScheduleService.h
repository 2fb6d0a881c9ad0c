#pragma once

#include <QtGlobal>

#include <list>
#include <string>
#include <vector>

namespace ULVOLogic {

/// A weekly time zone as a device holds it.
struct AcsWeekTimeZoneEntry
{
    int timeZoneId = 0;
    int slot = 0;
    int mark = 0;
};

/// A holiday plan as a device holds it.
struct AcsHolidayPlanEntry
{
    int planId = 0;
    int slot = 0;
    int mark = 0;
};

/// The logic module's period record: 27 plain fields.
struct AcsTimeZonePeriod
{
    qint32 fields[27] = {};
};

struct AcsTimeTemplateHoliday
{
    int id = 0;
    std::string name;
    std::string start; ///< "yyyy-MM-dd"
    std::string end;
};

/// A time template with its holidays.
struct AcsPlanTempletInfo_t
{
    int id = 0;
    std::string name;
    std::string name2;
    int number = 0;
    AcsTimeZonePeriod holidayPeriod;
    std::vector<AcsTimeTemplateHoliday> holidays;
};

/// A device that uses a template.
struct AcsTemplateDevice
{
    int templateId = 0;
    int door = 0;
    int deviceId = 0;
    int deviceNumber = 0;
};

/// A weekly time zone as the logic module stores it.
struct AcsTimeZoneInfo
{
    unsigned long id = 0;
    std::string name;
};

/// An anti-passback rule in the logic module's form: routes of doors given as decimal texts.
struct tagRepeatEnterRoute
{
    struct Route
    {
        int doorCount = 0;
        std::vector<std::string> doors;
    };
    int index = 0;
    std::vector<Route> routes;
    bool enable = false;
    int timeSection = 0; ///< the device's time-zone slot, counted from 0; -1 for always
    std::string name;    ///< local 8-bit
};

/// A multi-door interlock rule in the logic module's form: queues of door numbers.
struct tagABLockRoute
{
    struct Route
    {
        int doorCount = 0;
        std::vector<int> doors;
    };
    int index = 0;
    std::vector<Route> routes;
    bool enable = false;
    int timeSection = 0;
    std::string name;
};

/// The logic module's weekly time zones and holiday plans of access-control devices. Callable from any thread. The
/// host's logic module offers it beside its main interface.
class IACSScheduleService
{
public:
    virtual ~IACSScheduleService() = default;

    virtual std::vector<AcsWeekTimeZoneEntry> GetWeekTimeZones(qint64 deviceId) const = 0;
    virtual std::vector<AcsHolidayPlanEntry> GetHolidayPlans(qint64 deviceId) const = 0;
    /// The device's slot of a time zone; 0 when it has none.
    virtual int GetTimeZoneSlot(unsigned long timeZoneId, qint64 deviceId) const = 0;
    virtual void Reload() = 0;
    virtual int BindTemplate(qint64 deviceId, int door, int templateId) = 0;
    virtual std::vector<AcsTemplateDevice> GetTemplateDevices(int templateId) const = 0;
    virtual void QueryTimeZones(const char* sql, std::list<AcsTimeZoneInfo>& zones) = 0;
};

} // namespace ULVOLogic
