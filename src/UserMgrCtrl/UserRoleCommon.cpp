#include "UserMgrCtrl/UserRoleCommon.h"

#include "Common/CurrentLogin.h"
#include "Common/TextUtil.h"
#include "Common/qcommon.h"
#include "System/qsystem.h"
#include "UserMgrCtrl/CheckPCValue.h"

#include <algorithm>
#include <mutex>

using ULVOLogic::IUserManager;

namespace {

struct Menu
{
    qint64 Right() const { return qint64{1} << bit; }

    int bit;
    int module;           ///< An eModuleIndex; only the host has names for most of them.
    const char* solution; ///< What must be enabled for the right to count.
};

constexpr const char* kAlways = nullptr;
constexpr qint64 kNotFound = -1;

constexpr Menu kMenus[] = {
    {0, Module_Live, "Monitor"},
    {1, Module_Playback, "Monitor"},
    {2, Module_AlarmManager, kAlways},
    {3, Module_AccessControl, "AccessControl"},
    {6, 28, "Visitor"},
    {7, 15, kAlways},
    {8, 16, kAlways},
    {9, 17, kAlways},
    {10, 18, kAlways},
    {12, 27, "Visitor"},
    {14, 21, kAlways},
    {15, 22, kAlways},
    {19, 8, kAlways},
    {20, Module_Attendance, "Attendance"},
    {25, 20, "Attendance"},
    {26, 19, kAlways},
    {27, 23, "Attendance"},
    {28, 24, "AccessControl"},
    {29, 25, "AccessControl"},
    {30, 26, "AccessControl"},
    {31, 30, "Parking"},
    {32, 31, "Parking"},
    {33, 32, "Parking"},
    {34, 33, "Parking"},
    {35, 34, "VehicleSpeed"},
    {36, 35, "VehicleSpeed"},
    {37, Module_LedDisplay, "LedDisplay"},
    {38, Module_Topology, "Topology"},
    {39, 41, "Perimeter"},
    {40, 42, "Perimeter"},
    {41, Module_DataSearch, "DataSearch"},
    {42, 86, kAlways},
    {43, 87, kAlways},
    {44, 7, kAlways},
    {45, 88, kAlways},
};

struct NamedMenus
{
    QList<qint64> rights;
    QList<QString> names;
};

/// Worked out once, as soon as the host has named a module that has a right.
NamedMenus MenusOfHost()
{
    static std::mutex mutex;
    static NamedMenus menus;

    const std::lock_guard lock(mutex);
    if (menus.rights.isEmpty()) {
        const QMap<qint64, QString> modules = QCommon::GetModuleNames();
        for (auto module = modules.begin(); module != modules.end(); ++module) {
            if (const qint64 right = UserRoleCommon::GetMenuModuleIndex(module.key(), false); right != kNotFound) {
                menus.rights.append(right);
                menus.names.append(module.value());
            }
        }
    }
    return menus;
}

const IUserManager* Users()
{
    return g_ModuleManager.pUserManager;
}

int ChannelMask(int (IUserManager::*query)(int, const char*, int&) const, int id, const QString& channelId)
{
    int mask = 0;
    return Users() && (Users()->*query)(id, qUtf8Printable(channelId), mask) == 0 ? mask : 0;
}

} // namespace

int UserRoleCommon::LogInUser()
{
    return Ambrel::CurrentLogin().userId;
}

QString UserRoleCommon::LogInUserName()
{
    return Ambrel::CurrentUserName();
}

bool UserRoleCommon::IsFirstStart()
{
    ULVOUserInfo_t::Base account;
    return Users() && Users()->GetUserCount() == 1 &&
           Users()->GetUserBase(Users()->GetUserId(IUserManager::kAdministrator), account) == 0 && !account.password[0];
}

bool UserRoleCommon::GetUserInfo(int userId, ULVOUserInfo_t& info)
{
    return Users() && Users()->GetUserBase(userId, info.base) == 0 && Users()->GetUserRights(userId, info.rights) == 0;
}

bool UserRoleCommon::GetRoleInfo(int roleId, ULVORoleInfo_t& info)
{
    return Users() && Users()->GetRoleBase(roleId, info.base) == 0 && Users()->GetRoleRights(roleId, info.rights) == 0;
}

QList<qint64> UserRoleCommon::MenuRights()
{
    return MenusOfHost().rights;
}

QList<QString> UserRoleCommon::StrMenuRights()
{
    return MenusOfHost().names;
}

qint64 UserRoleCommon::GetMenuModuleIndex(qint64 value, bool fromRight)
{
    for (const Menu& menu : kMenus) {
        if (value == (fromRight ? menu.Right() : menu.module))
            return fromRight ? menu.module : menu.Right();
    }
    return kNotFound;
}

bool UserRoleCommon::IsSolutioniMenuRight(qint64 right)
{
    const QStringList& enabled = QSystem::GetInstance()->m_lstEnabledSolution;
    return std::none_of(std::begin(kMenus), std::end(kMenus), [&](const Menu& menu) {
        return (right & menu.Right()) && menu.solution != kAlways && !enabled.contains(QLatin1String(menu.solution));
    });
}

int UserRoleCommon::ChannelRightUser(int userId, QString channelId)
{
    ULVOUserInfo_t::Base account;
    return Users() && Users()->GetUserBase(userId, account) == 0 ? ActiveChannelRightRole(account.roleId, channelId)
                                                                 : 0;
}

int UserRoleCommon::ActiveChannelRightUser(int userId, QString channelId)
{
    return ChannelMask(&IUserManager::GetUserChannelRight, userId, channelId);
}

int UserRoleCommon::ChannelRightRole(int, QString channelId)
{
    return Users() ? ActiveChannelRightRole(Users()->GetRoleId(IUserManager::kAdministrator), channelId) : 0;
}

int UserRoleCommon::ActiveChannelRightRole(int roleId, QString channelId)
{
    return ChannelMask(&IUserManager::GetRoleChannelRight, roleId, channelId);
}

void UserRoleCommon::CopyQStringToCharArray(const QString& text, char* buffer, int size)
{
    if (size > 0)
        QCommon::QStringToMultiChar(text, buffer, size);
}

int UserRoleCommon::CheckPCValueValid(const QByteArray& pcValue)
{
    CheckPCValue usersFile;
    return usersFile.ReadUserFile() == 0 ? usersFile.CheckPCValueValid(pcValue) : -1;
}

int UserRoleCommon::ReplacePCValue(const QByteArray& pcValue)
{
    CheckPCValue usersFile;
    return usersFile.ReadUserFile() == 0 ? usersFile.ReplaceNewPCValue(pcValue) : -1;
}
