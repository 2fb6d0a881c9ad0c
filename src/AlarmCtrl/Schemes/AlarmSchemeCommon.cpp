/*
 * Sorts alarm types into groups and finds the names to show for an alarm's source. The groups are
 * constant lists, copied out by the list getters and searched by the Is... tests, so a type added
 * to a list affects both. For names, a source's id text is parsed into a Source and looked up
 * through the shared device manager: GetDevChannelName joins the result into one text with a
 * result code, while ParseStrId keeps organization, device and channel apart. The alarm type and
 * the device type together decide which kind of unit a channel number refers to.
 */
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"

#include "AlarmCtrl/Schemes/AlarmCodes.h"
#include "AlarmCtrl/Schemes/AlarmInfo.h"
#include "Common/ChannelId.h"
#include "Common/DeviceLookup.h"
#include "Common/qcommon.h"
#include "System/qsystem.h"

#include <QObject>
#include <QStringList>

#include <tuple>

namespace {

using Types = std::initializer_list<int>;

constexpr Types kChannel = {1, 6, 3, 21, 29, 30};
// kChannel without 29 and 30.
constexpr Types kChannelOfCamera = {1, 6, 3, 21};
constexpr Types kIvs = {302, 303, 933, 934, 665, 305, 577, 326, 579, 1001, 1002, 307, 311, 578, 893, 833, 4001};
// The same types as kIvs in another order, so IsChannelAlarm needs to search only kIvs. A type
// added to one list belongs in the other as well.
constexpr Types kIvsChinese = {302, 303, 933, 934, 665, 305, 577, 326, 307, 311, 578, 579, 1001, 1002, 893, 833, 4001};
constexpr Types kDeviceError = {12, 8, 7, 14, 28, 31};
// kDeviceError without 31, the low voltage alarm.
constexpr Types kDeviceErrorOfRecorder = {12, 8, 7, 14, 28};
constexpr Types kAlarmHost = {42, 43, 44, 45, 46, 47, 48, 49, 53, 52, 50, 24, 25, 54, 55};
constexpr Types kDefence = {AlarmCode::AlarmInput};
constexpr Types kThermal = {34, 35, 36, 37, 38, 39, 40};
constexpr Types kAccessAlarm = {179, 180, 181, 101, 103, 119, 168, 169, 170};
constexpr Types kAccessAbnormal = {120, 164, 123, 124, 131, 132, 133, 128, 125, 161, 162, 166, 163, 167, 185, 186, 187};
constexpr Types kAccessNormal = {105, 108, 109, 116, 113, 107, 110, 141, 142, 148, 149, 150,
                                 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 182};
constexpr Types kAccessNormalBrief = {198, 105, 142};
// Each of these types is also in kAccessNormal.
constexpr Types kAccessOpenDoor = {108, 109, 116, 113, 107, 110, 141, 151, 153, 154, 158, 182};
constexpr Types kAccessDeviceError = {24};
/// What access controllers raise outside their own range of types.
constexpr Types kAccessShared = {AlarmCode::AlarmInput, 24, 25, 26, 27};

bool Has(Types types, int type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

struct Source
{
    qint64 deviceId;
    int unitType;
    qint64 channel;
};

// Gives nothing if the text cannot be read as four fields; of those, only the three used here are
// kept.
std::optional<Source> ParseSource(const QString& idText)
{
    const auto id = Ambrel::ChannelId::ReadFourFields(idText);
    if (!id)
        return std::nullopt;
    return Source{id->deviceId, id->unitType, id->channel};
}

// Starts out as failed, so that a text such as "Unknown Device" can be returned without naming a
// result, and only real names and the offline case set one.
struct SourceName
{
    QString text;
    int result = ResultCode::Failed;
};

SourceName NameSource(const QString& idText, int unitType, int mode, const QString& separator)
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    if (!manager)
        return {};
    const auto unknown = [] { return SourceName{QObject::tr("Unknown Device")}; };
    const std::optional<Source> source = ParseSource(idText);
    if (!source)
        return unknown();

    // For a map, the id's first field is the map's id and not a device's, so this has to come
    // before the device lookup.
    if (mode == AlarmSchemeCommon::kNameOfEmap) {
        ULVOLogic::EmapInfo map;
        if (manager->GetEmapInfo(source->deviceId, map) != ResultCode::Ok)
            return {QObject::tr("Unknown Emap")};
        return {QString::fromStdString(map.name), ResultCode::Ok};
    }

    const ULVOLogic::Held<ULVOLogic::IDevice> device(manager->GetDevice(source->deviceId));
    if (!device)
        return unknown();
    // An offline device has a result code of its own, so that the caller can tell it from an
    // unknown one.
    if (!manager->IsDeviceOnline(source->deviceId))
        return {QObject::tr("Device Offline"), AlarmSchemeCommon::kDeviceOffline};

    // The channels of an access controller are its doors, whatever unit type the caller passed.
    if (device->GetType() == DeviceType::AccessController)
        unitType = UnitType::Door;
    // Looked up even if only the device's name is wanted, so an id whose channel does not exist
    // gives "Unknown Device" in that mode too.
    const ULVOLogic::Held<ULVOLogic::IUnit> channel(device->GetChannel(unitType, static_cast<int>(source->channel)));
    if (!channel)
        return unknown();

    QString name = QString::fromStdString(device->GetName());
    const QString channelName = QString::fromStdString(channel->GetName());
    // The separator is added only together with a channel name: "Gate" and "Cam 1" with "-" give
    // "Gate-Cam 1", while an empty channel name leaves "Gate".
    if (mode != AlarmSchemeCommon::kNameOfDevice && !channelName.isEmpty())
        name += separator + channelName;
    return {name, ResultCode::Ok};
}

// Tries the channel field as a known channel first. An alarm host's channel name is used as found;
// for other devices GetChannelName is asked with the channel's number, which gives an empty name
// for device errors.
std::string NameChannel(const Source& source, int deviceType, int alarmType)
{
    ULVOLogic::ChannelInfo channel;
    if (g_ModuleManager.pDeviceManager->GetChannelInfo(source.channel, channel) == ResultCode::Ok) {
        if (deviceType == DeviceType::AlarmHost && source.channel > 0)
            return channel.name;
        return AlarmSchemeCommon::GetChannelName(source.deviceId, channel.number, alarmType);
    }
    // A camera raises the alarms of its only channel as those of the device.
    if (deviceType == DeviceType::Camera && source.unitType != UnitType::AlarmInput && source.channel == 0)
        return AlarmSchemeCommon::GetChannelName(source.deviceId, 0, alarmType);
    return {};
}

// The kind of unit a device's channel numbers mean unless the alarm type says otherwise; types not
// listed count as video devices.
int MainUnitType(int deviceType)
{
    switch (deviceType) {
    case DeviceType::AlarmHost:
        return UnitType::AlarmInput;
    case DeviceType::SmartLock:
        return UnitType::Lock;
    case DeviceType::AccessController:
        return UnitType::Door;
    default:
        return UnitType::Video;
    }
}

// Makes two AlarmNotify values comparable with ==. A field added to that struct must be added
// here, or IsAlarmInfoDefault will not notice a change to it.
auto Fields(const AlarmNotify& notify)
{
    return std::tuple(notify.bOpenSound, notify.bEmapTwinkle, notify.bSendEmail, notify.bDetailsPopup,
                      notify.bSaveRecord, notify.StreamType, notify.Time);
}

} // namespace

// clang-format off
QList<int> AlarmSchemeCommon::ChannelAlarm() { return kChannel; }
QList<int> AlarmSchemeCommon::ChannelAlarmIPC() { return kChannelOfCamera; }
QList<int> AlarmSchemeCommon::ChannelAlarmNVR() { return kChannel; }
QList<int> AlarmSchemeCommon::DeviceError() { return kDeviceError; }
QList<int> AlarmSchemeCommon::DeviceErrorIPC() { return kDeviceError; }
QList<int> AlarmSchemeCommon::DeviceErrorNVR() { return kDeviceErrorOfRecorder; }
QList<int> AlarmSchemeCommon::AlarmHostEvent() { return kAlarmHost; }
QList<int> AlarmSchemeCommon::DefenceEvent() { return kDefence; }
QList<int> AlarmSchemeCommon::ACSAlarmEvent() { return kAccessAlarm; }
QList<int> AlarmSchemeCommon::ACSAbnormalEvent() { return kAccessAbnormal; }
QList<int> AlarmSchemeCommon::ACSNormalEvent() { return kAccessNormal; }
QList<int> AlarmSchemeCommon::ACSNormalEventEx() { return kAccessNormalBrief; }
QList<int> AlarmSchemeCommon::ACSOpenDoorEvent() { return kAccessOpenDoor; }
QList<int> AlarmSchemeCommon::ACSDeveceError() { return kAccessDeviceError; }
QList<int> AlarmSchemeCommon::AlarmTPCEvent() { return kThermal; }
// clang-format on

QList<int> AlarmSchemeCommon::IVSAlarm()
{
    return QSystem::GetInstance()->Snapshot().product.IsChinese() ? kIvsChinese : kIvs;
}

// High voltage, 32, is named separately because it is in none of these groups; low voltage, 31,
// comes in through the device errors.
bool AlarmSchemeCommon::IsTypeBelongAlarmModule(int type)
{
    return IsChannelAlarm(type) || IsDeviceError(type) || Has(kAlarmHost, type) || Has(kDefence, type) ||
           type == AlarmCode::VoltageHigh;
}

// This does not exclude the alarm module: type 24, for example, is in both kAlarmHost and
// kAccessShared, so both tests are true for it.
bool AlarmSchemeCommon::IsTypeBelongACSModule(int type)
{
    return (type >= AlarmCode::FirstAccessEvent && type <= AlarmCode::LastAccessEvent) || Has(kAccessShared, type);
}

bool AlarmSchemeCommon::IsChannelAlarm(int type)
{
    return Has(kChannel, type) || Has(kIvs, type) || Has(kThermal, type);
}

bool AlarmSchemeCommon::IsAlarmIn(int type)
{
    return type == AlarmCode::AlarmInput;
}

bool AlarmSchemeCommon::IsDeviceError(int type)
{
    return Has(kDeviceError, type);
}

QString AlarmSchemeCommon::GetAlarmNameByType(int type, bool nameVoltage, int argument)
{
    const QString name = QCommon::GetAlarmNameByType(type, argument);
    // The substitute stands in only for low voltage, only on request, and only if QCommon has no
    // name for it.
    return nameVoltage && type == AlarmCode::VoltageLow && name.isEmpty() ? QObject::tr("Voltage Alarm") : name;
}

// `result` may be null if the caller needs only the text, which can also be a message such as
// "Device Offline".
QString AlarmSchemeCommon::GetDevChannelName(QString strId, int unitType, int mode, QString separator, int* result)
{
    const SourceName name = NameSource(strId, unitType, mode, separator);
    if (result)
        *result = name.result;
    return name.text;
}

// Gives three texts in each case, in the order organization, device, channel, so the caller can
// index them without checking the size. All three are empty if the id cannot be read or the device
// is not found.
QList<QString> AlarmSchemeCommon::ParseStrId(QString strId, int alarmType)
{
    const std::optional<Source> source = ParseSource(strId);
    const auto device = source ? Ambrel::FindDevice(source->deviceId) : std::nullopt;
    if (!device)
        return {QString(), QString(), QString()};

    ULVOLogic::OrganizationInfo node;
    // The result is not tested, so a device whose organization cannot be found still gets its own
    // name and its channel's.
    g_ModuleManager.pDeviceManager->GetOrganizationInfo(device->parentId, node);
    return {QString::fromStdString(node.name), QString::fromStdString(device->name),
            QString::fromStdString(NameChannel(*source, device->type, alarmType))};
}

std::string AlarmSchemeCommon::GetChannelName(qint64 deviceId, int channel, int alarmType)
{
    // A device error concerns the device as a whole, so there is no channel to name.
    if (IsDeviceError(alarmType))
        return {};
    // An alarm input's type decides the unit by itself; otherwise the device's type does, so the
    // same channel number means a door on an access controller and a video channel on a camera.
    const int unitType = IsAlarmIn(alarmType) ? UnitType::AlarmInput : MainUnitType(Ambrel::DeviceTypeOf(deviceId));
    return QCommon::GetChannelName(deviceId, channel, unitType);
}

std::string AlarmSchemeCommon::GetDeviceName(qint64 deviceId)
{
    return QCommon::GetDeviceName(deviceId);
}

// Tells whether a scheme still has its initial values; null gives false. Of the video link only
// the windows are compared, not the split layout or tSpare.
bool AlarmSchemeCommon::IsAlarmInfoDefault(const AlarmInfo* info)
{
    // Compares the form and not the time covered: 0 to 43199 together with 43200 to 86399 fills
    // the day too, but does not count as the default.
    const auto isWholeDay = [](const DefenceWindows& day) {
        return day.size() == 1 && day.first() == AlarmInfo::kWholeDay;
    };
    return info && !info->bOpen && !info->bOnlySave && info->bAttachPic &&
           Fields(info->tNotify) == Fields(AlarmNotify()) && info->tVideoLink.mapWndVideo.isEmpty() &&
           info->listAlarmOut.isEmpty() && info->listDoor.empty() &&
           std::all_of(std::begin(info->listDefenceTime), std::end(info->listDefenceTime), isWholeDay);
}
