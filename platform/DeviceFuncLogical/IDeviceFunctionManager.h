#pragma once

#include "VeskPluginAPI/IAbstractResourceManager.h"

namespace DeviceFuncLogical {

/// The device functions that a host offers its plug-ins. The library only passes it on.
class IDeviceFunctionManager : public VeskPluginAPI::IAbstractResourceManager
{
public:
    static constexpr const char* kResourceName = "DeviceFunction";
};

} // namespace DeviceFuncLogical
