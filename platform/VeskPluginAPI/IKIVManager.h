#pragma once

#include "VeskPluginAPI/IAbstractResourceManager.h"
#include "VeskPluginAPI/IMoudleManager.h"
#include "VeskPluginAPI/ModuleList.h"

namespace VeskPluginAPI {

/// The resource manager that hands out the host's services: one getter for each, null when the host has none.
class IKIVManager : public IAbstractResourceManager
{
public:
    static constexpr const char* kResourceName = "KIVPluginManager";

#define VESK_SERVICE(getter, field, kept) virtual decltype(IMoudleManager::field) getter() const = 0;
#define VESK_GETTER(getter) virtual void* getter() const = 0;
    VESK_MODULE_LIST(VESK_SERVICE, VESK_GETTER, VESK_MODULE_SKIP)
#undef VESK_GETTER
#undef VESK_SERVICE
};

} // namespace VeskPluginAPI
