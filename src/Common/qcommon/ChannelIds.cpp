#include "Common/qcommon.h"

#include "Common/AlarmEvent.h"
#include "Common/DeviceLookup.h"

#include <QVector>

using Ambrel::FindChannel;
using Ambrel::FindDevice;
using Ambrel::MakeChannelId;
using ULVOLogic::ChannelInfo;
using ULVOLogic::DeviceInfo;

namespace {

constexpr int kDeviceField = 0;
constexpr int kChannelField = 3;
constexpr int kFieldCount = 4;
constexpr qint64 kNoChannel = -1;

QVector<QStringRef> Fields(const QString& idText)
{
    return idText.splitRef('$');
}

bool ReadField(const QStringRef& field, int& value)
{
    bool isNumber = false;
    const int number = field.toInt(&isNumber);
    if (isNumber)
        value = number;
    return isNumber;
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
    deviceId = -1;
    channel = -1;
    const QString text = QString::fromUtf8(idText);
    const auto fields = Fields(text);
    const bool parsed = fields.size() >= kFieldCount && ReadField(fields[kDeviceField], deviceId) &&
                        ReadField(fields[kChannelField], channel);
    return parsed ? ResultCode::Ok : ResultCode::Failed;
}

QPair<qint64, int> QCommon::GetDevInfo(const QString& idText)
{
    const auto fields = Fields(idText);
    if (fields.size() == kFieldCount)
        return {fields[kDeviceField].toLongLong(), fields[kChannelField].toInt()};
    return {fields.size() == 1 ? idText.toLongLong() : 0, 0};
}

bool QCommon::IsCameraIDBelongsDevice(const std::string& idText, qint64 deviceId)
{
    const QString text = QString::fromStdString(idText);
    return !text.isEmpty() && Fields(text).at(kDeviceField).toLongLong() == deviceId;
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
    const auto fields = Fields(alarm.typeInfo.strEventSource);
    const qint64 deviceId = fields[kDeviceField].toLongLong();
    const int number = fields.size() == kFieldCount ? fields[kChannelField].toInt() : -1;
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
