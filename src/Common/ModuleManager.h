#pragma once

#include "Common/Export.h"
#include "VeskPluginAPI/IMoudleManager.h"

/// The host's services as the library sees them. All null until QSystem::InitAmbrel; only read after it, on any thread.
extern AMBREL_EXPORT VeskPluginAPI::IMoudleManager g_ModuleManager;
