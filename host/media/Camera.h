#pragma once

#include "KWX/RealStream.h"
#include "host/devices/Device.h"

#include <memory>

namespace host {
class DeviceManager;
}

namespace host::media {

/// A video channel and its device, as they were when looked up.
struct Camera
{
    /// Takes a camera id, with or without the "#<device>#<channel>" of playback requests.
    static Camera Find(const DeviceManager& devices, const std::string& cameraId);

    /// Whether it can be asked for anything, and if not, why.
    KWX::StreamResult State() const;

    std::shared_ptr<const Device> device;
    const Channel* channel = nullptr; ///< Null for an unknown camera.
};

} // namespace host::media
