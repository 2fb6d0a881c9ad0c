#pragma once

namespace VeskPluginAPI {
struct IMoudleManager;
}

namespace Ambrel {

/// Takes the services that the library keeps from the host's record into g_ModuleManager.
void AdoptHostModules(const VeskPluginAPI::IMoudleManager& host);

} // namespace Ambrel
