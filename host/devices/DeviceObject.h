#pragma once

#include <memory>

namespace ULVOLogic {
class IDevice;
}

namespace host {

struct Device;

/// The object that stands for a device towards the library, which releases it. A camera's is an IDeviceIPC, a
/// network recorder's an IDeviceNVR, an intelligent server's an IDeviceIVSS.
ULVOLogic::IDevice* NewDeviceObject(std::shared_ptr<const Device> device);

} // namespace host
