#pragma once

#include "Common/Export.h"
#include "VeskPluginAPI/IMoudleManager.h"
#include "VeskPluginAPI/ModuleList.h"

#include <string>
#include <vector>

namespace DeviceFuncLogical {
class IDeviceFunctionManager;
}

namespace VeskPluginAPI {
class IAbstractResourceManager;
}

namespace Ambrel {

/// The plug-in service registry: the host's resource managers by name, and one accessor for each of its services.
/// The managers are borrowed. There is no lock: fill it first, then hand it out.
class AMBREL_EXPORT CInterfaceSetManager
{
public:
    /// False if this very manager is registered already.
    bool AddResourceManager(VeskPluginAPI::IAbstractResourceManager* manager);
    /// Replaces the list's content, in the order of registration. Always true.
    bool GetAllResourceManagers(std::vector<VeskPluginAPI::IAbstractResourceManager*>& managers) const;
    /// The first manager with exactly this name, or null.
    VeskPluginAPI::IAbstractResourceManager* FindResourceManager(const std::string& name) const;

    DeviceFuncLogical::IDeviceFunctionManager* GetDeviceFunctionManager() const;

    // GetJorvSdk(), GetDeviceManager(), GetRenderModule() and the rest of the list; null for an absent service.
#define AMBREL_SERVICE(getter, field, kept) decltype(VeskPluginAPI::IMoudleManager::field) getter() const;
#define AMBREL_GETTER(getter) void* getter() const;
    VESK_MODULE_LIST(AMBREL_SERVICE, AMBREL_GETTER, VESK_MODULE_SKIP)
#undef AMBREL_GETTER
#undef AMBREL_SERVICE

    /// Sets every field that has an accessor, and leaves the others alone. Always true.
    bool FillModuleManager(VeskPluginAPI::IMoudleManager& modules) const;

private:
    std::vector<VeskPluginAPI::IAbstractResourceManager*> m_managers;
};

} // namespace Ambrel
