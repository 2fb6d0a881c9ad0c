#pragma once

#include "VeskPluginAPI/IKIVManager.h"

namespace host {

/// Publishes the services of a module record, which must outlive it, as the resource manager that plug-ins look for.
class ServiceDirectory : public VeskPluginAPI::IKIVManager
{
public:
    explicit ServiceDirectory(const VeskPluginAPI::IMoudleManager& modules)
        : m_modules(modules)
    {}

    std::string GetResourceName() const override { return kResourceName; }

    // clang-format off
#define HOST_SERVICE(getter, field, kept) \
    decltype(VeskPluginAPI::IMoudleManager::field) getter() const override { return m_modules.field; }
#define HOST_GETTER(getter) void* getter() const override { return nullptr; }
    VESK_MODULE_LIST(HOST_SERVICE, HOST_GETTER, VESK_MODULE_SKIP)
#undef HOST_GETTER
#undef HOST_SERVICE
    // clang-format on

private:
    const VeskPluginAPI::IMoudleManager& m_modules;
};

} // namespace host
