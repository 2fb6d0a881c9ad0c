/*
 * Reads and edits a semicolon-separated list of alarms in an ini file. TakeAlarms turns each entry
 * into a key with the help of the device manager and leaves in the file just the entries that gave
 * none, while RemoveDevice drops those of one device. Nothing is cached: both read the setting
 * anew and write the list back as a whole.
 */
#include "AlarmCtrl/Schemes/private/DefaultAlarmList.h"

#include "Common/ChannelId.h"
#include "Common/DeviceLookup.h"
#include "Common/Paths.h"
#include "Common/ResultCodes.h"
#include "UICommonMdl/IniFile.h"

#include <limits>

namespace Ambrel::DefaultAlarmList {
namespace {

constexpr char kSection[] = "DefaultAlarm";
constexpr char kKey[] = "OpenList";

/// An entry is a channel id text with two fields of its own after it: "device$x$x$channelId$alarmType$kind".
constexpr int kEntryFields = 6;
// Fields count from 0: "7$1$0$3$12$41" names device 7, channel 3 and alarm type 12, and its kind
// is 41.
constexpr int kAlarmTypeField = 4;
constexpr int kKindField = 5;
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

/// The device and channel of an entry are read as unsigned 32-bit numbers: 0 when they are not one.
qint64 Unsigned32(qint64 number)
{
    // 4294967295 is kept, while 4294967296 and -1 become 0.
    return number >= 0 && number <= std::numeric_limits<quint32>::max() ? number : 0;
}

std::optional<AlarmTypeInfo> KeyOf(const QString& text)
{
    const std::optional<Entry> entry = ReadEntry(text);
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    ULVOLogic::ChannelInfo channel;
    // Without a device manager no entry gives a key, so TakeAlarms keeps them all for a later
    // call.
    if (!entry || !manager || manager->GetChannelInfo(entry->channelId, channel) != ResultCode::Ok)
        return std::nullopt;

    // The type is asked of the device that the channel belongs to, while the key below takes the
    // device number from the entry itself.
    const int deviceType = manager->GetDeviceType(channel.deviceId);
    const int unitType = deviceType == DeviceType::AlarmHost ? UnitType::AlarmInput : UnitType::Video;
    // A camera's key has 0 in the last place whichever channel the entry names; other devices get
    // the id that the manager reports for the channel.
    const qint64 sequence = deviceType == DeviceType::Camera ? 0 : channel.id;
    return AlarmTypeInfo(MakeChannelId(entry->deviceId, unitType, 0, sequence), entry->alarmType);
}

} // namespace

std::optional<Entry> ReadEntry(const QString& entry)
{
    const auto id = ChannelId::ReadFourOrMoreFields(entry);
    if (!id || ChannelId::FieldCount(entry) != kEntryFields ||
        ChannelId::Field(entry, kKindField).toInt() != kAlarmKind)
        return std::nullopt;
    return Entry{Unsigned32(id->deviceId), Unsigned32(id->channel), ChannelId::Field(entry, kAlarmTypeField).toInt()};
}

void RemoveDevice(qint64 deviceId)
{
    const QStringList entries = Read();
    const QString id = QString::number(deviceId);
    QStringList kept;
    // Compares the device text without ReadEntry, so a device's entries go even if their kind is
    // not 41.
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept),
                 [&](const QString& entry) { return ChannelId::DeviceText(entry) != id; });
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
    // Taken entries leave the file before the caller sees the keys, so each is handed out once and
    // the caller has to keep them.
    Write(kept);
    return keys;
}

} // namespace Ambrel::DefaultAlarmList
