#include "Common/qcommon.h"

#include "Common/AlarmEvent.h"
#include "Common/ChannelId.h"
#include "Common/DeviceLookup.h"

using Ambrel::ChannelId;
using Ambrel::FindChannel;
using Ambrel::FindDevice;
using Ambrel::MakeChannelId;
using ULVOLogic::ChannelInfo;
using ULVOLogic::DeviceInfo;

namespace {

constexpr qint64 kNoChannel = -1;
constexpr int kNotRead = -1;

/// Nothing for a number outside an int.
std::optional<int> AsInt(std::optional<qint64> number)
{
    if (!number)
        return std::nullopt;
    return ChannelId{0, 0, 0, *number}.ChannelNumber();
}

qint64 UniqueId(const DeviceInfo& device, int number, int unitType)
{
    const auto channel = FindChannel(device, number, unitType);
    return channel ? channel->id : kNoChannel;
}

/// The id text that stands for a device as a whole.
QString DeviceSource(qint64 deviceId, int unitType)
{
    return MakeChannelId(deviceId, unitType, 0, 0);
}

/// Leaves `idText` alone without a channel.
void NameSource(const std::optional<ChannelInfo>& channel, int unitType, int unitIndex, QString& idText)
{
    if (channel)
        idText = MakeChannelId(channel->deviceId, unitType, unitIndex, channel->id);
}

/// For the alarms of anything but an alarm input.
void NameAlarmSource(const DeviceInfo& device, int number, QString& idText)
{
    const int type = Ambrel::DeviceTypeOf(device.id);
    if (type == DeviceType::Camera && g_ModuleManager.pDeviceManager->GetUnitCount(device.id, UnitType::Video) < 2) {
        idText = DeviceSource(device.id, UnitType::Video);
        return;
    }

    switch (type) {
    case DeviceType::Camera:
    case DeviceType::ThermalCamera:
        if (idText.isEmpty())
            idText = DeviceSource(device.id, UnitType::Video);
        [[fallthrough]];
    case DeviceType::DigitalRecorder:
    case DeviceType::NetworkRecorder:
    case DeviceType::StorageServer:
    case DeviceType::IntelligentServer:
    case DeviceType::VideoEncoder:
    case DeviceType::TrafficCamera:
        NameSource(FindChannel(device, number, UnitType::Video), UnitType::Video, 0, idText);
        break;
    case DeviceType::AccessController:
    case DeviceType::AttendanceTerminal:
    case DeviceType::IdentityTerminal: {
        const auto isDoor = [number](const ChannelInfo& channel) {
            return channel.number == number &&
                   (channel.unitType == UnitType::Door || channel.unitType == UnitType::Lock);
        };
        // Stored schemes name a door as they do a video channel.
        NameSource(FindChannel(device, isDoor), UnitType::Video, 0, idText);
        break;
    }
    case DeviceType::AlarmHost:
        idText = DeviceSource(device.id, UnitType::AlarmInput);
        break;
    }
}

} // namespace

int QCommon::GetDevIdAndChannelId(const char* idText, int& deviceId, int& channel)
{
    const QString text = QString::fromUtf8(idText);
    const auto id = ChannelId::ParseLenient(text);
    // A device that can be read is kept even when the channel cannot.
    const auto device = ChannelId::FieldCount(text) >= 4 ? AsInt(ChannelId::DeviceOf(text)) : std::nullopt;
    const auto number = id ? id->ChannelNumber() : std::nullopt;
    deviceId = device.value_or(kNotRead);
    channel = device ? number.value_or(kNotRead) : kNotRead;
    return device && number ? ResultCode::Ok : ResultCode::Failed;
}

QPair<qint64, int> QCommon::GetDevInfo(const QString& idText)
{
    if (const auto id = ChannelId::ReadFourFields(idText))
        return {id->deviceId, id->ChannelNumber().value_or(0)};
    return {ChannelId::FieldCount(idText) == 1 ? ChannelId::DeviceOf(idText).value_or(0) : 0, 0};
}

bool QCommon::IsCameraIDBelongsDevice(const std::string& idText, qint64 deviceId)
{
    const QString text = QString::fromStdString(idText);
    return !text.isEmpty() && ChannelId::DeviceOf(text).value_or(0) == deviceId;
}

qint64 QCommon::GetUniqueIDByCameraID(const std::string& idText)
{
    int deviceId = 0;
    int number = 0;
    if (GetDevIdAndChannelId(idText.c_str(), deviceId, number) != ResultCode::Ok)
        return kNoChannel;
    const auto device = FindDevice(deviceId);
    if (!device || number < 0 || number >= static_cast<int>(device->channelIds.size()))
        return kNoChannel;
    return UniqueId(*device, number, UnitType::Video);
}

qint64 QCommon::GetUniqueIDByDeviceIDAndCameraNo(qint64 deviceId, int channel, int unitType)
{
    if (deviceId < 1 || channel < 0)
        return kNoChannel;
    const auto device = FindDevice(deviceId);
    return device ? UniqueId(*device, channel, unitType) : kNoChannel;
}

int QCommon::TransferiUniqueID(const AlarmEvent& alarm, QString& idText)
{
    const QString& source = alarm.typeInfo.strEventSource;
    const auto id = ChannelId::ReadFourFields(source);
    const qint64 deviceId = ChannelId::DeviceOf(source).value_or(0);
    const int number = id ? id->ChannelNumber().value_or(0) : -1;
    const bool isAlarmInput = alarm.typeInfo.AlarmType == AlarmTypeInfo::kAlarmInput;

    if (!isAlarmInput && number < 0) {
        idText = DeviceSource(deviceId, UnitType::Video);
        return ResultCode::Ok;
    }

    const auto device = FindDevice(deviceId);
    if (!device)
        return ResultCode::Failed;
    if (isAlarmInput)
        NameSource(FindChannel(*device, number, UnitType::AlarmInput), UnitType::AlarmInput, 0, idText);
    else
        NameAlarmSource(*device, number, idText);
    return ResultCode::Ok;
}

int QCommon::TransferACSiUniqueID(const AlarmEvent& event, QString& idText)
{
    constexpr int kControllerInputIndex = 1;

    const auto [deviceId, number] = GetDevInfo(event.typeInfo.strEventSource);
    if (!g_ModuleManager.pDeviceManager)
        return ResultCode::Failed;
    if (Ambrel::DeviceTypeOf(deviceId) != DeviceType::AccessController)
        return ResultCode::Ok;

    const auto device = FindDevice(deviceId);
    if (!device)
        return ResultCode::Failed;
    if (event.typeInfo.AlarmType == AlarmTypeInfo::kAlarmInput) {
        NameSource(FindChannel(*device, number, UnitType::AlarmInput), UnitType::AlarmInput, kControllerInputIndex,
                   idText);
    } else {
        NameSource(FindChannel(*device, number, UnitType::Door), UnitType::Video, 0, idText);
    }
    return ResultCode::Ok;
}
