#include "RealPlayCtrl/Engine/private/CameraIds.h"

#include "Common/ChannelId.h"
#include "Common/ClientLogCtrl.h"
#include "Common/DeviceLookup.h"
#include "Common/qcommon.h"
#include "System/qsystem.h"

namespace LiveEngine {

std::optional<CameraAddress> ParseCameraId(const std::string& cameraId)
{
    CameraAddress address;
    if (QCommon::GetDevIdAndChannelId(cameraId.c_str(), address.deviceId, address.channel) != 0)
        return std::nullopt;
    return address;
}

bool IsCameraOfDevice(const std::string& cameraId, const char* deviceId)
{
    const auto camera = ParseCameraId(cameraId);
    bool isNumber = false;
    return camera && QByteArray(deviceId).toLongLong(&isNumber) == camera->deviceId && isNumber;
}

void LogOperation(KWX::clientlog_decrinfo_e kind, const std::string& cameraId)
{
    if (const auto camera = ParseCameraId(cameraId))
        ClientLogCtrl::GetInstance()->WriteClientOperateLog(kind, camera->deviceId, camera->channel, {});
}

bool FillLoginInfo(const QString& cameraId, JorvSdk::DevLogin_Info& info)
{
    const auto id = Ambrel::ChannelId::ReadFourFields(cameraId);
    const auto device = id ? Ambrel::FindDevice(id->deviceId) : std::nullopt;
    if (!device)
        return false;
    QSystem::GetInstance()->GetDevLoginInfo(device->id, info);
    return true;
}

} // namespace LiveEngine
