#pragma once

#include "KWX/IClientInitComponent.h"
#include "ULVOLogic/IUserManager.h"

#include <map>
#include <mutex>
#include <string>

namespace host {

/// What an account or a role is granted; by default, nothing.
struct Rights
{
    static Rights Everything() { return {MenuRight::All, {}, ChannelRight::All}; }

    int OnChannel(const char* channelId) const;

    quint64 menus = 0;
    std::map<std::string, int> channels = {}; ///< ChannelRight masks by channel id text.
    int otherChannels = 0;                    ///< The mask on every channel that is not listed.
};

/// The accounts and roles of the host, in memory, and who is logged in. An account holds a right when both it and its
/// role are granted it. At first there is only the administrator, without a password and not logged in.
/// Callable from any thread.
class UserStore : public ULVOLogic::IUserManager, public KWX::IClientInitComponent
{
public:
    static constexpr int kAdministratorId = 1;
    static constexpr int kAdministratorRoleId = 1;

    UserStore();

    /// The new id; kUnknownId if the name is taken.
    int AddRole(const std::string& name, const Rights& rights);
    /// The new id; kUnknownId if the name is taken or the role unknown.
    int AddUser(const std::string& name, const Rights& rights, int roleId = kAdministratorRoleId);

    /// Makes the account the logged-in one, whose password the caller has checked. False if there is no such account.
    bool LogIn(const std::string& name);
    void LogOut();

    int GetLoginInfo(KWX::Login_Info* info) const override;

    int GetUserId(const char* name) const override;
    int GetUserCount() const override;
    int GetUserIds(int* userIds, int count) const override;
    int GetUserBase(int userId, ULVOUserInfo_t::Base& base) const override;
    int SetUserBase(int userId, const ULVOUserInfo_t::Base& base) override;
    int GetUserRights(int userId, ULVOUserInfo_t::Rights& rights) const override;
    int GetUserChannels(int userId, std::string& channelIds) const override;
    int GetUserChannelRight(int userId, const char* channelId, int& mask) const override;
    int GetRoleId(const char* name) const override;
    int GetRoleBase(int roleId, ULVORoleInfo_t::Base& base) const override;
    int GetRoleRights(int roleId, ULVORoleInfo_t::Rights& rights) const override;
    int GetRoleChannelRight(int roleId, const char* channelId, int& mask) const override;
    bool CheckMenuRight(int userId, quint64 right) const override;
    bool CheckChannelRight(int userId, const char* channelId, long right) const override;
    std::string GetPasswordVersion() const override;
    int SetPasswordVersion(const std::string& version) override;
    int GetUserCheck(int userId, std::string& check) const override;
    int SetUserCheck(int userId, const std::string& check) override;
    int Finish(int flag) override;

private:
    struct Account
    {
        ULVOUserInfo_t::Base base;
        Rights rights;
        std::string check;
    };

    struct Role
    {
        ULVORoleInfo_t::Base base;
        Rights rights;
    };

    /// Hands an entry of the table to `use`, under the lock. 0, or -1 if there is none.
    template <typename Table, typename Use>
    int With(Table& table, int id, Use use) const;
    template <typename Test>
    bool AccountAndRolePass(int userId, Test passes) const;

    mutable std::mutex m_mutex;
    std::map<int, Account> m_accounts;
    std::map<int, Role> m_roles;
    int m_loggedIn = kUnknownId;
    std::string m_passwordVersion = "2.0";
};

} // namespace host
