#include "Common/qcommon.h"

#include "Common/CurrentLogin.h"
#include "ULVOLogic/IUserManager.h"

#include <optional>

namespace {

struct User
{
    int id;
    int roleId;
};

/// Nothing unless the user store knows whoever is logged in.
std::optional<User> LoggedInUser()
{
    const auto* users = g_ModuleManager.pUserManager;
    const KWX::Login_Info login = Ambrel::CurrentLogin();
    const QByteArray name = Ambrel::UserNameOf(login);
    if (!users || name.isEmpty())
        return std::nullopt;

    const int id = users->GetUserId(name.constData());
    ULVOUserInfo_t::Base account;
    if (users->GetUserBase(id, account) != 0)
        return std::nullopt;
    return User{id, account.roleId};
}

} // namespace

bool QCommon::CheckChannelRight(const char* idText, long right)
{
    if (!idText || !*idText)
        return false;
    const auto user = LoggedInUser();
    return user && CheckChannelRight(user->id, user->roleId, idText, right);
}

bool QCommon::CheckChannelRight(int userId, int, const char* idText, long right)
{
    const auto* users = g_ModuleManager.pUserManager;
    return users && idText && users->CheckChannelRight(userId, idText, right);
}

bool QCommon::CheckMenuRight(quint64 right)
{
    const auto user = LoggedInUser();
    return user && CheckMenuRight(user->id, user->roleId, right);
}

bool QCommon::CheckMenuRight(int userId, int, quint64 right)
{
    const auto* users = g_ModuleManager.pUserManager;
    return users && users->CheckMenuRight(userId, right);
}
