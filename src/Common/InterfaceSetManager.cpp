#include "Common/InterfaceSetManager.h"

#include "DeviceFuncLogical/IDeviceFunctionManager.h"
#include "VeskPluginAPI/IKIVManager.h"

#include <algorithm>

using VeskPluginAPI::IAbstractResourceManager;
using VeskPluginAPI::IKIVManager;
using VeskPluginAPI::IMoudleManager;

namespace Ambrel {
namespace {

template <typename Manager>
Manager* Find(const CInterfaceSetManager& registry)
{
    return dynamic_cast<Manager*>(registry.FindResourceManager(Manager::kResourceName));
}

template <typename Service>
Service* Ask(const CInterfaceSetManager& registry, Service* (IKIVManager::*getter)() const)
{
    const IKIVManager* host = Find<IKIVManager>(registry);
    return host ? (host->*getter)() : nullptr;
}

} // namespace

bool CInterfaceSetManager::AddResourceManager(IAbstractResourceManager* manager)
{
    if (std::find(m_managers.begin(), m_managers.end(), manager) != m_managers.end())
        return false;
    m_managers.push_back(manager);
    return true;
}

bool CInterfaceSetManager::GetAllResourceManagers(std::vector<IAbstractResourceManager*>& managers) const
{
    managers = m_managers;
    return true;
}

IAbstractResourceManager* CInterfaceSetManager::FindResourceManager(const std::string& name) const
{
    for (IAbstractResourceManager* manager : m_managers) {
        if (manager && manager->GetResourceName() == name)
            return manager;
    }
    return nullptr;
}

DeviceFuncLogical::IDeviceFunctionManager* CInterfaceSetManager::GetDeviceFunctionManager() const
{
    return Find<DeviceFuncLogical::IDeviceFunctionManager>(*this);
}

bool CInterfaceSetManager::FillModuleManager(IMoudleManager& modules) const
{
#define FILL_SERVICE(getter, field, kept) modules.field = getter();
    VESK_MODULE_LIST(FILL_SERVICE, VESK_MODULE_SKIP, VESK_MODULE_SKIP)
    return true;
}

#define DEFINE_ACCESSOR(type, getter)                                                                                  \
    type CInterfaceSetManager::getter() const                                                                          \
    {                                                                                                                  \
        return Ask(*this, &IKIVManager::getter);                                                                       \
    }
#define DEFINE_SERVICE(getter, field, kept) DEFINE_ACCESSOR(decltype(IMoudleManager::field), getter)
#define DEFINE_GETTER(getter) DEFINE_ACCESSOR(void*, getter)
VESK_MODULE_LIST(DEFINE_SERVICE, DEFINE_GETTER, VESK_MODULE_SKIP)

} // namespace Ambrel
