#include "AlarmCtrl/Intake/private/ChannelSources.h"

#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "Common/ChannelId.h"
#include "Common/DeviceLookup.h"
#include "JorvSdk/AlarmMessages.h"

#include <cstdio>
#include <optional>

using ULVOLogic::ChannelInfo;

namespace Ambrel::Intake {

namespace {

struct UnitForm
{
    int wanted;  ///< The unit type looked for among the device's channels.
    int written; ///< The unit type written into the text.
    int index;
};

constexpr UnitForm kAlarmInputForm{UnitType::AlarmInput, UnitType::AlarmInput, 1};

bool IsVideoDevice(int type)
{
    switch (type) {
    case DeviceType::Camera:
    case DeviceType::DigitalRecorder:
    case DeviceType::NetworkRecorder:
    case DeviceType::StorageServer:
    case DeviceType::IntelligentServer:
    case DeviceType::VideoEncoder:
    case DeviceType::ThermalCamera:
    case DeviceType::TrafficCamera:
        return true;
    default:
        return false;
    }
}

bool IsDoorDevice(int type)
{
    return type == DeviceType::AccessController || type == DeviceType::AttendanceTerminal ||
           type == DeviceType::IdentityTerminal;
}

QString DeviceLevel(qint64 deviceId, int unitType = UnitType::Video)
{
    return MakeChannelId(deviceId, unitType, 0, 0);
}

std::optional<ChannelInfo> FindUnit(qint64 deviceId, int number, int unitType)
{
    const auto device = FindDevice(deviceId);
    return device ? FindChannel(*device, number, unitType) : std::nullopt;
}

} // namespace

SdkChannel SdkChannel::Scan(const QByteArray& sdkText)
{
    const auto id = ChannelId::ScanSdkText(sdkText.constData());
    if (!id)
        return {};
    return {id->deviceId, static_cast<int>(id->channel)};
}

qint64 DeviceIdOf(const QString& channelId)
{
    return ChannelId::DeviceOf(channelId).value_or(0);
}

QString TransferChannelID(const QByteArray& sdkText, int kivAlarmType)
{
    const QString text = QString::fromUtf8(sdkText);
    const auto fourFields = ChannelId::ReadFourFields(text);
    const qint64 deviceId = ChannelId::DeviceOf(text).value_or(0);
    const int number = fourFields ? fourFields->ChannelNumber().value_or(0) : -1;
    const int deviceType = DeviceTypeOf(deviceId);

    if (AlarmSchemeCommon::IsAlarmIn(kivAlarmType)) {
        const auto device = FindDevice(deviceId);
        const auto channel = device ? FindChannel(*device, number, UnitType::AlarmInput) : std::nullopt;
        return channel ? MakeChannelId(channel->deviceId, UnitType::AlarmInput, 0, channel->id) : QString();
    }
    if (number < 0)
        return DeviceLevel(deviceId);
    const auto device = FindDevice(deviceId);
    if (!device)
        return {};
    const auto channelOf = [&](auto test) {
        const auto channel = FindChannel(*device, test);
        return channel ? MakeChannelId(channel->deviceId, UnitType::Video, 0, channel->id) : QString();
    };
    if (deviceType == DeviceType::Camera && g_ModuleManager.pDeviceManager->GetUnitCount(deviceId, UnitType::Video) < 2)
        return DeviceLevel(deviceId);
    if (IsVideoDevice(deviceType)) {
        const QString found =
            channelOf([&](const ChannelInfo& c) { return c.number == number && c.unitType == UnitType::Video; });
        const bool fallsBack = deviceType == DeviceType::Camera || deviceType == DeviceType::ThermalCamera;
        return found.isEmpty() && fallsBack ? DeviceLevel(deviceId) : found;
    }
    if (IsDoorDevice(deviceType))
        return channelOf([&](const ChannelInfo& c) {
            return c.number == number && (c.unitType == UnitType::Door || c.unitType == UnitType::Lock);
        });
    if (deviceType == DeviceType::AlarmHost)
        return DeviceLevel(deviceId, UnitType::AlarmInput);
    if (deviceType == DeviceType::DoorStation)
        return DeviceLevel(deviceId);
    return {};
}

QString SourceOfReport(const JorvSdk::ADSReportAlarmMsg& report)
{
    struct Answer
    {
        int uniqueId = 0;
        QByteArray text;
        int alarmType = 0;
        QString source;
    };
    thread_local std::optional<Answer> last;
    const QByteArray text = FieldText(report.szChannelID);
    if (!last || last->uniqueId != report.nUniqueID || last->alarmType != report.kivAlarmType || last->text != text)
        last = Answer{report.nUniqueID, text, report.kivAlarmType, TransferChannelID(text, report.kivAlarmType)};
    return last->source;
}

QString TransferACSChannelID(const QByteArray& sdkText, int kivAlarmType)
{
    const SdkChannel source = SdkChannel::Scan(sdkText);
    const int deviceType = DeviceTypeOf(source.deviceId);
    const UnitForm form =
        AlarmSchemeCommon::IsAlarmIn(kivAlarmType) ? kAlarmInputForm : UnitForm{UnitType::Door, UnitType::Video, 0};
    if (deviceType == DeviceType::AccessController) {
        const auto channel = FindUnit(source.deviceId, source.number, form.wanted);
        return channel ? MakeChannelId(channel->deviceId, form.written, form.index, channel->id) : QString();
    }
    constexpr int kDoorStationCall = 118;
    if (deviceType == DeviceType::DoorStation && kivAlarmType == kDoorStationCall)
        return FindDevice(source.deviceId) ? DeviceLevel(source.deviceId) : QString();
    return {};
}

QString TransferSmartLockChannelID(const QByteArray& sdkText, int kivAlarmType, const QByteArray& cardNumber,
                                   bool& found, QString& sdkChannelId)
{
    sdkChannelId.clear();
    found = false;
    const SdkChannel source = SdkChannel::Scan(sdkText);
    if (DeviceTypeOf(source.deviceId) != DeviceType::SmartLock)
        return {};
    int number = source.number;
    const auto* manager = g_ModuleManager.pDeviceManager;
    if (const ULVOLogic::Held<ULVOLogic::IDevice> lock(manager ? manager->GetDevice(source.deviceId) : nullptr); lock)
        number = lock->GetChannelByCard(cardNumber.toStdString());

    const UnitForm form =
        AlarmSchemeCommon::IsAlarmIn(kivAlarmType) ? kAlarmInputForm : UnitForm{UnitType::Lock, UnitType::Video, 0};
    const auto device = FindDevice(source.deviceId);
    if (!device)
        return {};
    if (const auto channel = FindChannel(*device, number, form.wanted)) {
        found = true;
        sdkChannelId = MakeChannelId(channel->deviceId, form.written, form.index, channel->number);
        return MakeChannelId(channel->deviceId, form.written, form.index, channel->id);
    }
    sdkChannelId = MakeChannelId(source.deviceId, form.written, form.index, -1);
    return MakeChannelId(source.deviceId, form.written, form.index, 0);
}

qint64 AlarmInputChannelId(qint64 deviceId, int channelNo)
{
    const auto channel = FindUnit(deviceId, channelNo, UnitType::AlarmInput);
    return channel ? channel->id : -1;
}

} // namespace Ambrel::Intake
