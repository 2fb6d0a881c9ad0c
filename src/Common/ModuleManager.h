#pragma once

#include "Common/Export.h"
#include "VeskPluginAPI/IMoudleManager.h"

/// The host's services as the library sees them. All null until QSystem::InitAmbrel; only read after it, on any thread.
extern AMBREL_EXPORT VeskPluginAPI::IMoudleManager g_ModuleManager;

namespace Ambrel {

/// Takes the services that the library keeps from the host's record into g_ModuleManager.
void AdoptHostModules(const VeskPluginAPI::IMoudleManager& host);

} // namespace Ambrel
