#pragma once

#include "ULVOLogic/Rights.h"

#include <QtGlobal>

#include <string>

/// An account. Its texts are terminated UTF-8.
struct ULVOUserInfo_t
{
    struct Base
    {
        int type = 0;
        int roleId = 0;
        char name[60] = {};
        char password[256] = {}; ///< As the password encoder wrote it, never the password itself.
        char description[256] = {};
    };
    struct Rights
    {
        qint64 menuRights = 0;
    };

    Base base;
    Rights rights;
};

struct ULVORoleInfo_t
{
    struct Base
    {
        char name[60] = {};
        char description[256] = {};
    };
    using Rights = ULVOUserInfo_t::Rights;

    Base base;
    Rights rights;
};

namespace ULVOLogic {

/// The accounts, roles and rights of the client. Callable from any thread; channels are named by their id texts.
/// An operation that fills or stores something returns 0, or -1 for an unknown id.
class IUserManager
{
public:
    static constexpr int kUnknownId = -1;
    /// The name of the built-in account and of its role.
    static constexpr const char* kAdministrator = "admin";

    virtual ~IUserManager() = default;

    /// kUnknownId if nobody has the name.
    virtual int GetUserId(const char* name) const = 0;
    virtual int GetUserCount() const = 0;
    /// Fills in the ids of all accounts; -1 unless `count` is their number.
    virtual int GetUserIds(int* userIds, int count) const = 0;
    virtual int GetUserBase(int userId, ULVOUserInfo_t::Base& base) const = 0;
    virtual int SetUserBase(int userId, const ULVOUserInfo_t::Base& base) = 0;
    virtual int GetUserRights(int userId, ULVOUserInfo_t::Rights& rights) const = 0;
    /// The channels on which the account has rights of its own, separated by single spaces.
    virtual int GetUserChannels(int userId, std::string& channelIds) const = 0;
    /// The account's own ChannelRight mask.
    virtual int GetUserChannelRight(int userId, const char* channelId, int& mask) const = 0;

    /// kUnknownId if no role has the name.
    virtual int GetRoleId(const char* name) const = 0;
    virtual int GetRoleBase(int roleId, ULVORoleInfo_t::Base& base) const = 0;
    virtual int GetRoleRights(int roleId, ULVORoleInfo_t::Rights& rights) const = 0;
    virtual int GetRoleChannelRight(int roleId, const char* channelId, int& mask) const = 0;

    /// Whether the account holds every MenuRight bit of `right`.
    virtual bool CheckMenuRight(int userId, quint64 right) const = 0;
    /// Whether the account holds every ChannelRight bit of `right` on the channel.
    virtual bool CheckChannelRight(int userId, const char* channelId, long right) const = 0;

    /// The format of all password texts: "1.0" or "2.0".
    virtual std::string GetPasswordVersion() const = 0;
    virtual int SetPasswordVersion(const std::string& version) = 0;
    virtual int GetUserCheck(int userId, std::string& check) const = 0;
    virtual int SetUserCheck(int userId, const std::string& check) = 0;
    /// Ends a series of changes. The library always passes 0.
    virtual int Finish(int flag) = 0;
};

} // namespace ULVOLogic
