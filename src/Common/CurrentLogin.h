#pragma once

#include "Common/ModuleManager.h"
#include "Common/TextUtil.h"
#include "KWX/IClientInitComponent.h"

#include <QString>

namespace Ambrel {

/// Who is logged in. Id 0 and an empty name if nobody is, or if the host has no login module.
inline KWX::Login_Info CurrentLogin()
{
    KWX::Login_Info login;
    if (const auto* module = g_ModuleManager.pLoginModule)
        module->GetLoginInfo(&login);
    return login;
}

/// The name of whoever is logged in, read within its field: a login module may fill it to its end without a
/// terminating zero. Empty if nobody is.
inline QByteArray UserNameOf(const KWX::Login_Info& login)
{
    return Common::FieldBytes(login.userName);
}

inline QString CurrentUserName()
{
    return QString::fromUtf8(UserNameOf(CurrentLogin()));
}

} // namespace Ambrel
