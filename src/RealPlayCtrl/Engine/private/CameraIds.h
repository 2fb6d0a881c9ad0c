#pragma once

#include "JorvSdk/DevLogin_Info.h"
#include "KWX/IClientLogComponent.h"

#include <optional>
#include <string>

class QString;

namespace LiveEngine {

struct CameraAddress
{
    int deviceId = -1;
    int channel = -1;
};

/// Nothing for a text that is no camera id, such as that of an idle cell or a map.
std::optional<CameraAddress> ParseCameraId(const std::string& cameraId);

/// `deviceId` is a decimal text.
bool IsCameraOfDevice(const std::string& cameraId, const char* deviceId);

/// Writes a line of the operation log, if the camera id can be read.
void LogOperation(KWX::clientlog_decrinfo_e kind, const std::string& cameraId);

/// False, with `info` untouched, for a malformed id or an unknown device.
bool FillLoginInfo(const QString& cameraId, JorvSdk::DevLogin_Info& info);

} // namespace LiveEngine
