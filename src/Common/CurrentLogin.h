#pragma once

#include "Common/ModuleManager.h"
#include "KWX/IClientInitComponent.h"

namespace Ambrel {

/// Who is logged in. Id 0 and an empty name if nobody is, or if the host has no login module.
inline KWX::Login_Info CurrentLogin()
{
    KWX::Login_Info login;
    if (const auto* module = g_ModuleManager.pLoginModule)
        module->GetLoginInfo(&login);
    return login;
}

} // namespace Ambrel
