#pragma once

#include <string>

namespace VeskPluginAPI {

/// Something that the host publishes to its plug-ins under a name.
class IAbstractResourceManager
{
public:
    virtual ~IAbstractResourceManager() = default;

    virtual std::string GetResourceName() const = 0;
};

} // namespace VeskPluginAPI
