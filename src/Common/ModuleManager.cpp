#include "Common/ModuleManager.h"

VeskPluginAPI::IMoudleManager g_ModuleManager;
