#pragma once

#include "Common/ModuleManager.h"
#include "ULVOLogic/IDeviceManager.h"

#include <QString>

#include <optional>

// The library's own questions to the host's device manager. Callable from any thread, and without a device manager,
// when nothing is found.
namespace Ambrel {

/// "device$unitType$unitIndex$channel"
QString MakeChannelId(qint64 deviceId, int unitType, int unitIndex, qint64 channel);

int DeviceTypeOf(qint64 deviceId);
std::optional<ULVOLogic::DeviceInfo> FindDevice(qint64 deviceId);

/// The first channel that passes the test, in the device's order. A channel that cannot be read is skipped.
template <typename Test>
std::optional<ULVOLogic::ChannelInfo> FindChannel(const ULVOLogic::DeviceInfo& device, Test passes)
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    ULVOLogic::ChannelInfo channel;
    for (const qint64 id : device.channelIds) {
        if (manager && manager->GetChannelInfo(id, channel) == 0 && passes(channel))
            return channel;
    }
    return std::nullopt;
}

std::optional<ULVOLogic::ChannelInfo> FindChannel(const ULVOLogic::DeviceInfo& device, int number, int unitType);

} // namespace Ambrel
