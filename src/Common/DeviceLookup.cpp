#include "Common/DeviceLookup.h"

#include "Common/ChannelId.h"

using ULVOLogic::ChannelInfo;
using ULVOLogic::DeviceInfo;

namespace Ambrel {

QString MakeChannelId(qint64 deviceId, int unitType, int unitIndex, qint64 channel)
{
    return ChannelId{deviceId, unitType, unitIndex, channel}.ToText();
}

int DeviceTypeOf(qint64 deviceId)
{
    const auto* manager = g_ModuleManager.pDeviceManager;
    return manager ? manager->GetDeviceType(deviceId) : DeviceType::Unknown;
}

std::optional<DeviceInfo> FindDevice(qint64 deviceId)
{
    const auto* manager = g_ModuleManager.pDeviceManager;
    DeviceInfo device;
    if (!manager || manager->GetDeviceInfo(deviceId, device) != 0)
        return std::nullopt;
    return device;
}

std::optional<ChannelInfo> FindChannel(const DeviceInfo& device, int number, int unitType)
{
    return FindChannel(
        device, [=](const ChannelInfo& channel) { return channel.number == number && channel.unitType == unitType; });
}

} // namespace Ambrel
