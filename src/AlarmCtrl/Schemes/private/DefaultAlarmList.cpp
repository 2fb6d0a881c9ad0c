#include "AlarmCtrl/Schemes/private/DefaultAlarmList.h"

#include "Common/DeviceLookup.h"
#include "Common/Paths.h"
#include "Common/ResultCodes.h"
#include "UICommonMdl/IniFile.h"

namespace Ambrel::DefaultAlarmList {
namespace {

constexpr char kSection[] = "DefaultAlarm";
constexpr char kKey[] = "OpenList";

/// Of an entry, separated by "$".
enum Field
{
    DeviceField = 0,
    ChannelIdField = 3,
    AlarmTypeField = 4,
    KindField = 5,
    FieldCount
};
constexpr int kAlarmKind = 41;

UICommonMdl::CIniFile SettingsFile()
{
    return UICommonMdl::CIniFile(QGetUserConfDirPath() + "SystemConfig.ini");
}

QStringList Read()
{
    return SettingsFile().ReadValue(kSection, kKey).toString().split(';');
}

void Write(const QStringList& entries)
{
    SettingsFile().WriteValue(kSection, kKey, entries.join(';'));
}

std::optional<AlarmTypeInfo> KeyOf(const QString& entry)
{
    const QStringList fields = entry.split('$');
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    ULVOLogic::ChannelInfo channel;
    if (fields.size() != FieldCount || fields[KindField].toInt() != kAlarmKind || !manager ||
        manager->GetChannelInfo(fields[ChannelIdField].toUInt(), channel) != ResultCode::Ok)
        return std::nullopt;

    const int deviceType = manager->GetDeviceType(channel.deviceId);
    const int unitType = deviceType == DeviceType::AlarmHost ? UnitType::AlarmInput : UnitType::Video;
    const qint64 sequence = deviceType == DeviceType::Camera ? 0 : channel.id;
    return AlarmTypeInfo(MakeChannelId(fields[DeviceField].toUInt(), unitType, 0, sequence),
                         fields[AlarmTypeField].toInt());
}

} // namespace

void RemoveDevice(qint64 deviceId)
{
    const QStringList entries = Read();
    const QString id = QString::number(deviceId);
    QStringList kept;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept),
                 [&](const QString& entry) { return entry.section('$', DeviceField, DeviceField) != id; });
    if (kept.size() != entries.size())
        Write(kept);
}

QList<AlarmTypeInfo> TakeAlarms()
{
    QList<AlarmTypeInfo> keys;
    QStringList kept;
    for (const QString& entry : Read()) {
        if (const std::optional<AlarmTypeInfo> key = KeyOf(entry))
            keys.append(*key);
        else
            kept.append(entry);
    }
    Write(kept);
    return keys;
}

} // namespace Ambrel::DefaultAlarmList
