#include "ACSRightIssued/private/DeviceGathering.h"

#include "ACSRightIssued/ACSSQLite3Helper.h"
#include "Common/ModuleManager.h"
#include "ULVOLogic/IACSScheduleService.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOLogic/ILogicModule.h"
#include "ULVOModel/ACSTreeModelExpand.h"
#include "kalp/DMutex.h"

#include <QMap>

#include <set>

namespace Ambrel {

namespace {

constexpr int kDeviceTypes[] = {DeviceType::Camera, DeviceType::NetworkRecorder, DeviceType::IntelligentServer};
constexpr int kMaxDoorId = AcsDownDevice::kDoorCount - 1;

bool SplitsPerFaceDatabase(int deviceType)
{
    return std::find(std::begin(kDeviceTypes), std::end(kDeviceTypes), deviceType) != std::end(kDeviceTypes);
}

bool IsRecordNumberDevice(int deviceType)
{
    return deviceType == DeviceType::AccessController || deviceType == DeviceType::DoorStation;
}

const ULVOLogic::IACSScheduleService* Schedules()
{
    return dynamic_cast<const ULVOLogic::IACSScheduleService*>(g_ModuleManager.pLogicModule);
}

/// Sets a door's place in a group's mask: '0' for a removed door, '1' otherwise.
void ApplyDoor(QString& mask, int door, bool removed)
{
    mask = (QString(AcsDownDevice::kDoorCount, QLatin1Char('0')) + mask).right(AcsDownDevice::kDoorCount);
    mask[door] = removed ? QLatin1Char('0') : QLatin1Char('1');
}

/// The ids of every device that the device manager knows.
std::vector<qint64> AllDeviceIds()
{
    std::vector<qint64> ids;
    if (g_ModuleManager.pDeviceManager)
        g_ModuleManager.pDeviceManager->GetAllDeviceIds(ids);
    return ids;
}

} // namespace

DeviceGathering::DeviceGathering(ACSSQLite3DB& db, ACSSQLite3DB& deviceDb, kalp::DMutex& lock)
    : m_db(db)
    , m_deviceDb(deviceDb)
    , m_lock(lock)
{}

bool DeviceGathering::SetUpDevice(qint64 deviceId, int mode, bool readRecordNumbers, DeviceForm form,
                                  AcsDownDevice& device)
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    ULVOLogic::DeviceInfo info;
    if (!manager || manager->GetDeviceInfo(deviceId, info) != 0)
        return false;
    const int type = manager->GetDeviceType(deviceId);
    device = AcsDownDevice();
    device.DeviceID = deviceId;
    if (form == DeviceForm::Listed)
        device.strDeviceName = QString::fromStdString(info.name);
    device.nFaceKind = mode;
    ULVOModel::AcsDeviceTraits traits;
    if (const ULVOModel::ACSTreeModelExpand* tree = g_ModuleManager.pACSTreeModelExpand)
        traits = tree->Traits(deviceId);
    if (traits.inExpandList)
        device.nFaceKind = 2;
    else if (traits.facePhoto)
        device.nFaceKind = 3;
    else if (traits.faceData)
        device.nFaceKind = 4;
    if (type == DeviceType::SmartLock)
        device.nFaceKind = 5;
    device.bFirstChip = traits.firstChipBsc;
    device.capabilities = traits.capabilities;
    if (form == DeviceForm::Gathered)
        device.capabilityNumbers = traits.capabilityNumbers;
    if (IsRecordNumberDevice(type) && readRecordNumbers && manager->IsDeviceOnline(deviceId))
        GetPersonRecNo(deviceId, device);
    return true;
}

namespace {

/// Mark number then slot number, for an entry that the device's map has no text for yet.
void FillSlot(std::map<int, QString>& texts, int id, int mark, int slot)
{
    QString& text = texts[id];
    if (text.isEmpty() || text == QLatin1String("00"))
        text = QString::number(mark) + QString::number(slot);
}

} // namespace

void DeviceGathering::FillWeekTimeZones(AcsDownDevice& device)
{
    if (const ULVOLogic::IACSScheduleService* schedules = Schedules()) {
        for (const auto& zone : schedules->GetWeekTimeZones(device.DeviceID))
            FillSlot(device.weekTimeZones, zone.timeZoneId, zone.mark, zone.slot);
    }
}

void DeviceGathering::FillHolidayPlans(AcsDownDevice& device)
{
    if (const ULVOLogic::IACSScheduleService* schedules = Schedules()) {
        for (const auto& plan : schedules->GetHolidayPlans(device.DeviceID))
            FillSlot(device.holidayPlans, plan.planId, plan.mark, plan.slot);
    }
}

void DeviceGathering::FillSchedules(AcsDownDevice& device)
{
    FillWeekTimeZones(device);
    FillHolidayPlans(device);
}

bool DeviceGathering::GetAllDevice(int mode)
{
    m_devices.clear();
    const std::vector<qint64> ids = AllDeviceIds();
    std::map<qint64, AcsDownDevice> records;
    for (const qint64 id : ids) {
        AcsDownDevice device;
        if (SetUpDevice(id, mode, true, DeviceForm::Gathered, device))
            records.emplace(id, std::move(device));
    }
    QMap<qint64, AcsDownDevice*> map;
    for (auto& [id, device] : records)
        map.insert(id, &device);
    return GetDeviceRightInfo(&map);
}

bool DeviceGathering::GetChangeDevice(const std::vector<unsigned long>& changedDeviceIds)
{
    m_devices.clear();
    if (changedDeviceIds.empty())
        return true;
    const std::set<unsigned long> wanted(changedDeviceIds.begin(), changedDeviceIds.end());
    const auto listed = [&](qint64 id) {
        return wanted.count(static_cast<quint32>(id)) != 0 || wanted.count(static_cast<unsigned long>(id)) != 0;
    };
    const std::vector<qint64> ids = AllDeviceIds();
    std::map<qint64, AcsDownDevice> records;
    for (const qint64 id : ids) {
        AcsDownDevice device;
        if (listed(id) && SetUpDevice(id, 0, true, DeviceForm::Changed, device))
            records.emplace(id, std::move(device));
    }
    QMap<qint64, AcsDownDevice*> map;
    for (auto& [id, device] : records)
        map.insert(id, &device);
    return GetDeviceRightInfo(&map);
}

void DeviceGathering::ReadDoorRows(const std::function<AcsDownDevice*(qint64, unsigned long)>& recordOf)
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    std::set<std::pair<qint64, QString>> seen;
    ACSSQLite3Query query =
        m_db.execQuery("SELECT G.DoorGroupID,G.TimeZoneID,G.AuthType,D.DeviceID,D.DoorID,D.DoorSN,D.OperatorType,"
                       "D.FaceDataBaseID FROM ACS_DOOR_GROUP_DOOR AS D LEFT JOIN ACS_DOOR_GROUP AS G ON D.DoorGroupID "
                       "= G.DoorGroupID ORDER BY D.DeviceID;");
    for (; !query.eof(); query.nextRow()) {
        const char* deviceText = query.fieldValue("DeviceID");
        const qint64 deviceId = deviceText && *deviceText ? QByteArray(deviceText).toLongLong() : -1;
        const int door = query.getIntField(4, -1);
        const int group = query.getIntField(0);
        if (deviceId < 0 || door < 0 || door > kMaxDoorId)
            continue;
        AcsDownDevice* device = recordOf(deviceId, static_cast<unsigned long>(group));
        if (!device)
            continue;
        const int operatorType = query.getIntField(6);
        ApplyDoor(device->doorMasks[group], door, operatorType == OperatorRight_Delete);
        device->CurrentDoorGroupID = static_cast<quint32>(group);
        device->doorSerials[group].append(QString::fromLatin1(query.fieldValue(5)));
        device->groupTimeZones[group] = query.getIntField(1);
        device->FaceDataBaseID = query.getStringField(7);
        device->AuthType = query.getIntField(2);
        // While gathering, such a device goes to the list once per face database, with that database's doors.
        const int type = manager ? manager->GetDeviceType(deviceId) : DeviceType::Unknown;
        if (m_gathering && SplitsPerFaceDatabase(type) && seen.emplace(deviceId, device->FaceDataBaseID).second) {
            device->OperatorType = operatorType;
            m_devices.push_back(*device);
            device->CurrentDoorGroupID = 0;
            device->doorSerials.clear();
            device->doorMasks.clear();
            device->FaceDataBaseID.clear();
        }
    }
}

void DeviceGathering::AppendGathered(const std::vector<const AcsDownDevice*>& devices)
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    for (const AcsDownDevice* device : devices) {
        const int type = manager ? manager->GetDeviceType(device->DeviceID) : DeviceType::Unknown;
        if (!m_gathering || !SplitsPerFaceDatabase(type))
            m_devices.push_back(*device);
    }
}

bool DeviceGathering::GetDeviceRightInfo(const QMap<qint64, AcsDownDevice*>* devices)
{
    const kalp::DMutexGuard lock(m_lock);
    for (AcsDownDevice* device : *devices)
        FillWeekTimeZones(*device);
    ReadDoorRows([devices](qint64 deviceId, unsigned long) { return devices->value(deviceId, nullptr); });
    for (AcsDownDevice* device : *devices)
        FillHolidayPlans(*device);
    std::vector<const AcsDownDevice*> all(devices->begin(), devices->end());
    AppendGathered(all);
    return true;
}

bool DeviceGathering::GetAllDevice(unsigned long doorGroupId, int mode)
{
    m_devices.clear();
    const std::vector<qint64> ids = AllDeviceIds();
    std::map<qint64, AcsDownDevice> records;
    for (const qint64 id : ids) {
        AcsDownDevice device;
        if (SetUpDevice(id, mode, true, DeviceForm::Gathered, device)) {
            FillSchedules(device);
            records.emplace(id, std::move(device));
        }
    }
    const kalp::DMutexGuard lock(m_lock);
    ReadDoorRows([&](qint64 deviceId, unsigned long group) -> AcsDownDevice* {
        const auto found = records.find(deviceId);
        return group == doorGroupId && found != records.end() ? &found->second : nullptr;
    });
    std::vector<const AcsDownDevice*> all;
    for (const auto& [id, device] : records)
        all.push_back(&device);
    AppendGathered(all);
    return true;
}

bool DeviceGathering::GetDevices(std::vector<AcsDownDevice>& out, std::vector<qint64> deviceIds, int mode,
                                 bool readRecordNumbers)
{
    for (const qint64 id : deviceIds) {
        AcsDownDevice device;
        if (!SetUpDevice(id, mode, readRecordNumbers, DeviceForm::Listed, device))
            continue;
        FillSchedules(device);
        const kalp::DMutexGuard lock(m_lock);
        for (ACSSQLite3Query query = m_db.execQuery(
                 "SELECT G.DoorGroupID,G.TimeZoneID,D.DoorID, D.OperatorType FROM ACS_DOOR_GROUP_DOOR AS D LEFT JOIN "
                 "ACS_DOOR_GROUP AS G ON D.DoorGroupID = G.DoorGroupID WHERE D.DeviceID = ?",
                 id);
             !query.eof(); query.nextRow()) {
            const int door = query.getIntField(2, -1);
            if (door < 0 || door > kMaxDoorId)
                continue;
            const int group = query.getIntField(0);
            ApplyDoor(device.doorMasks[group], door, query.getIntField(3) == OperatorRight_Delete);
            device.groupTimeZones[group] = query.getIntField(1);
        }
        out.push_back(std::move(device));
    }
    return true;
}

bool DeviceGathering::GetDevice(std::vector<AcsDownDevice>& out, qint64 deviceId, int mode, bool readRecordNumbers)
{
    return GetDevices(out, {deviceId}, mode, readRecordNumbers);
}

void DeviceGathering::GetDeviceFromDoorGroup(std::vector<AcsDownDevice>& devices,
                                             const std::vector<unsigned long>& doorGroupIds)
{
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                                 [&](const AcsDownDevice& device) {
                                     return std::none_of(doorGroupIds.begin(), doorGroupIds.end(),
                                                         [&](unsigned long id) { return device.IsContain(id); });
                                 }),
                  devices.end());
}

void DeviceGathering::ResetDownDeviceClearStatus(std::vector<AcsDownDevice>& devices, bool clear)
{
    for (AcsDownDevice& device : devices)
        device.bClearFirst = clear;
}

void DeviceGathering::GeAntiPassBackUserDoorID(const AcsAntiPassBack* rule, int doorCount, char* doorFlags)
{
    if (!rule || rule->routes.empty() || !doorFlags)
        return;
    QString doors;
    for (const auto& route : rule->routes) {
        for (const int door : route)
            doors += QStringLiteral("%1").arg(door, 2, 10, QLatin1Char('0')).left(2);
    }
    const auto has = [&](const char* number) { return doors.contains(QLatin1String(number)); };
    switch (doorCount) {
    case 1:
        doorFlags[0] = 1;
        break;
    case 2:
        if (has("01") || has("02"))
            doorFlags[0] = 1;
        if (has("03") || has("04"))
            doorFlags[1] = 1;
        break;
    case 4: {
        const char* numbers[] = {"01", "02", "03", "04"};
        for (int index = 0; index < 4; ++index) {
            if (has(numbers[index]))
                doorFlags[index] = 1;
        }
        break;
    }
    default:
        break;
    }
}

void DeviceGathering::filterDevice(std::vector<AcsDownDevice>& devices, const std::vector<AcsDownDeviceUser>& users,
                                   qint64 deviceId)
{
    std::set<unsigned long> groups;
    for (const AcsDownDeviceUser& user : users)
        groups.insert(user.DoorGroupID);
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                                 [&](const AcsDownDevice& device) {
                                     if (deviceId > 0 && device.DeviceID != deviceId)
                                         return true;
                                     for (const auto& [group, mask] : device.doorMasks) {
                                         if (groups.count(static_cast<unsigned long>(group)))
                                             return false;
                                     }
                                     return true;
                                 }),
                  devices.end());
}

void DeviceGathering::correctDeviceDoorGroupID(std::vector<AcsDownDevice>& devices,
                                               const std::vector<AcsDownDeviceUser>& users)
{
    for (AcsDownDevice& device : devices) {
        const auto first = std::find_if(users.begin(), users.end(), [&](const AcsDownDeviceUser& user) {
            return device.IsContain(user.DoorGroupID);
        });
        if (first != users.end())
            device.CurrentDoorGroupID = static_cast<quint32>(first->DoorGroupID);
    }
}

void DeviceGathering::AddTaskID(std::vector<AcsDownDevice>& devices, quint32 taskId)
{
    for (AcsDownDevice& device : devices)
        device.TaskID = taskId;
}

void DeviceGathering::FillLiveGroupMasks(std::vector<AcsDownDevice>& devices)
{
    const kalp::DMutexGuard lock(m_lock);
    std::map<qint64, std::map<int, QString>> masks;
    for (ACSSQLite3Query query = m_db.execQuery(
             "SELECT D.DoorGroupID, D.DeviceID, D.DoorID FROM ACS_DOOR_GROUP_DOOR D JOIN ACS_DOOR_GROUP G ON "
             "D.DoorGroupID = G.DoorGroupID WHERE D.OperatorType <> 3 AND G.OperatorType <> 3");
         !query.eof(); query.nextRow()) {
        const int door = query.getIntField(2, -1);
        if (door >= 0 && door <= kMaxDoorId)
            ApplyDoor(masks[query.getInt64Field(1)][query.getIntField(0)], door, false);
    }
    for (AcsDownDevice& device : devices)
        device.liveGroupMasks = masks[device.DeviceID];
}

bool DeviceGathering::GetPersonRecNo(const qint64& deviceId, AcsDownDevice& device)
{
    const kalp::DMutexGuard lock(m_lock);
    struct Numbers
    {
        int record0 = -1;
        int record1 = -1;
        bool doorRightOne = false;
    };
    std::map<unsigned long, Numbers> persons;
    for (ACSSQLite3Query query = m_deviceDb.execQuery("SELECT UserCode, MsgType, DeviceRecNo, DoorRight FROM "
                                                      "ACS_DEVICE_PERSION WHERE DeviceID = ? order by UserCode",
                                                      deviceId);
         !query.eof(); query.nextRow()) {
        Numbers& numbers = persons[static_cast<unsigned long>(query.getInt64Field(0))];
        if (query.getIntField(1) == 0) {
            numbers.record0 = query.getIntField(2, -1);
            numbers.doorRightOne = query.getInt64Field(3) == 1;
        } else if (query.getIntField(1) == 1) {
            numbers.record1 = query.getIntField(2, -1);
        }
    }
    for (const auto& [code, numbers] : persons)
        device.SetPersonRecNo(code, numbers.record0, numbers.record1, numbers.doorRightOne);
    return true;
}

} // namespace Ambrel
