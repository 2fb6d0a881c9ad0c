/*
 * Keeps accounts and roles in two maps keyed by id, with one mutex guarding both, the login and
 * the password version. Getters and setters of a single entry go through With, which takes the
 * lock, runs a lambda on the entry and answers -1 for a missing id. The right checks go through
 * AccountAndRolePass, which puts the same test to the role and to the account. IdOf and Insert
 * take no lock themselves, so their callers must hold it.
 */
#include "host/users/UserStore.h"

#include "kalp/DStr.h"

namespace host {
namespace {

// Scans in ascending id order. A null name matches no entry, since qstrcmp accepts null and the
// stored name is an array.
template <typename Entry>
int IdOf(const std::map<int, Entry>& table, const char* name)
{
    for (const auto& [id, entry] : table) {
        if (qstrcmp(entry.base.name, name) == 0)
            return id;
    }
    return UserStore::kUnknownId;
}

template <typename Entry>
int Insert(std::map<int, Entry>& table, const std::string& name, Entry entry)
{
    // The name is copied first so that the duplicate check below compares it in the form in which
    // it is stored.
    kalp::DStr::strcpy_x(entry.base.name, sizeof entry.base.name, name.c_str());
    if (name.empty() || IdOf(table, entry.base.name) != UserStore::kUnknownId)
        return UserStore::kUnknownId;
    // One above the highest id: a table with ids 1 and 2 gives 3. An empty table gives 1, which
    // the administrator's id constants depend on.
    const int id = table.empty() ? 1 : table.rbegin()->first + 1;
    table.emplace(id, std::move(entry));
    return id;
}

} // namespace

int Rights::OnChannel(const char* channelId) const
{
    if (!channelId)
        return 0;
    // A listed mask replaces otherChannels and is not combined with it: with otherChannels 3 and a
    // listed mask of 1, that channel gets 1.
    const auto found = channels.find(channelId);
    return found == channels.end() ? otherChannels : found->second;
}

// The mutex is not recursive, so `use` must not call a method that locks. The table is a
// parameter, which lets this const method serve both readers and setters.
template <typename Table, typename Use>
int UserStore::With(Table& table, int id, Use use) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = table.find(id);
    if (found == table.end())
        return -1;
    use(found->second);
    return 0;
}

template <typename Test>
bool UserStore::AccountAndRolePass(int userId, Test passes) const
{
    bool passed = false;
    With(m_accounts, userId, [&](const Account& account) {
        // With already holds the lock here, and it covers the roles too, so they are searched
        // directly. An unknown user or role leaves the answer false.
        const auto role = m_roles.find(account.base.roleId);
        passed = role != m_roles.end() && passes(role->second.rights) && passes(account.rights);
    });
    return passed;
}

UserStore::UserStore()
{
    // The role comes first because AddUser refuses an unknown role; each is the first in its table
    // and so gets id 1.
    AddRole(kAdministrator, Rights::Everything());
    AddUser(kAdministrator, Rights::Everything());
}

int UserStore::AddRole(const std::string& name, const Rights& rights)
{
    const std::lock_guard lock(m_mutex);
    return Insert(m_roles, name, Role{{}, rights});
}

int UserStore::AddUser(const std::string& name, const Rights& rights, int roleId)
{
    Account account{{}, rights, {}};
    account.base.roleId = roleId;
    const std::lock_guard lock(m_mutex);
    return m_roles.count(roleId) ? Insert(m_accounts, name, std::move(account)) : kUnknownId;
}

bool UserStore::LogIn(const std::string& name)
{
    const int userId = GetUserId(name.c_str());
    // GetUserId has released the lock before With takes it again. A failed login leaves the
    // earlier one in place.
    return With(m_accounts, userId, [&](const Account&) { m_loggedIn = userId; }) == 0;
}

void UserStore::LogOut()
{
    const std::lock_guard lock(m_mutex);
    m_loggedIn = kUnknownId;
}

int UserStore::GetLoginInfo(KWX::Login_Info* info) const
{
    const std::lock_guard lock(m_mutex);
    // After LogOut the id matches no account, so the call returns -1 and leaves `info` untouched.
    const auto account = m_accounts.find(m_loggedIn);
    if (!info || account == m_accounts.end())
        return -1;
    info->userId = m_loggedIn;
    kalp::DStr::strcpy_x(info->userName, sizeof info->userName, account->second.base.name);
    return 0;
}

int UserStore::GetUserId(const char* name) const
{
    const std::lock_guard lock(m_mutex);
    return IdOf(m_accounts, name);
}

int UserStore::GetUserCount() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(m_accounts.size());
}

int UserStore::GetUserIds(int* userIds, int count) const
{
    const std::lock_guard lock(m_mutex);
    // The count must match exactly: with two accounts, 3 fails as 1 does. An account added since
    // GetUserCount thus causes a refusal, not a write past the array.
    if (!userIds || count != static_cast<int>(m_accounts.size()))
        return -1;
    for (const auto& [id, account] : m_accounts)
        *userIds++ = id;
    return 0;
}

int UserStore::GetUserBase(int userId, ULVOUserInfo_t::Base& base) const
{
    return With(m_accounts, userId, [&](const Account& account) { base = account.base; });
}

int UserStore::SetUserBase(int userId, const ULVOUserInfo_t::Base& base)
{
    return With(m_accounts, userId, [&](Account& account) { account.base = base; });
}

int UserStore::GetUserRights(int userId, ULVOUserInfo_t::Rights& rights) const
{
    return With(m_accounts, userId,
                [&](const Account& account) { rights.menuRights = static_cast<qint64>(account.rights.menus); });
}

int UserStore::GetUserChannels(int userId, std::string& channelIds) const
{
    return With(m_accounts, userId, [&](const Account& account) {
        channelIds.clear();
        // Ids are joined by single spaces in map order. Channels covered only by otherChannels do
        // not appear, so the administrator's text is empty.
        for (const auto& [id, mask] : account.rights.channels)
            channelIds += channelIds.empty() ? id : ' ' + id;
    });
}

int UserStore::GetUserChannelRight(int userId, const char* channelId, int& mask) const
{
    return With(m_accounts, userId, [&](const Account& account) { mask = account.rights.OnChannel(channelId); });
}

int UserStore::GetRoleId(const char* name) const
{
    const std::lock_guard lock(m_mutex);
    return IdOf(m_roles, name);
}

int UserStore::GetRoleBase(int roleId, ULVORoleInfo_t::Base& base) const
{
    return With(m_roles, roleId, [&](const Role& role) { base = role.base; });
}

int UserStore::GetRoleRights(int roleId, ULVORoleInfo_t::Rights& rights) const
{
    return With(m_roles, roleId, [&](const Role& role) { rights.menuRights = static_cast<qint64>(role.rights.menus); });
}

int UserStore::GetRoleChannelRight(int roleId, const char* channelId, int& mask) const
{
    return With(m_roles, roleId, [&](const Role& role) { mask = role.rights.OnChannel(channelId); });
}

bool UserStore::CheckMenuRight(int userId, quint64 right) const
{
    // Every requested bit must be present: asking for 6 fails when only 2 is granted.
    return AccountAndRolePass(userId, [=](const Rights& rights) { return (rights.menus & right) == right; });
}

bool UserStore::CheckChannelRight(int userId, const char* channelId, long right) const
{
    // The role and the account must each hold all the bits: masks 3 and 1 refuse right 2.
    return AccountAndRolePass(userId,
                              [=](const Rights& rights) { return (rights.OnChannel(channelId) & right) == right; });
}

std::string UserStore::GetPasswordVersion() const
{
    const std::lock_guard lock(m_mutex);
    return m_passwordVersion;
}

int UserStore::SetPasswordVersion(const std::string& version)
{
    const std::lock_guard lock(m_mutex);
    m_passwordVersion = version;
    return 0;
}

int UserStore::GetUserCheck(int userId, std::string& check) const
{
    return With(m_accounts, userId, [&](const Account& account) { check = account.check; });
}

int UserStore::SetUserCheck(int userId, const std::string& check)
{
    return With(m_accounts, userId, [&](Account& account) { account.check = check; });
}

int UserStore::Finish(int)
{
    return 0;
}

} // namespace host
