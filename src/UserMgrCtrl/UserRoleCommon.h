#pragma once

#include "Common/Export.h"
#include "ULVOLogic/IUserManager.h"

#include <QList>
#include <QObject>
#include <QString>

/// Questions about the logged-in user, accounts, roles and menu rights. Callable from any thread unless said
/// otherwise. Without the host's login module or user store the answer is false, 0 or empty.
class AMBREL_EXPORT UserRoleCommon : public QObject
{
    Q_OBJECT

public:
    /// 0 if nobody is logged in.
    static int LogInUser();
    static QString LogInUserName();
    /// Whether the administrator is the only account and has no password yet.
    static bool IsFirstStart();

    static bool GetUserInfo(int userId, ULVOUserInfo_t& info);
    static bool GetRoleInfo(int roleId, ULVORoleInfo_t& info);

    // Menu rights: one bit for each module

    /// The rights of the modules that the host has named, by module index. Once there are any, they stay as they are.
    static QList<qint64> MenuRights();
    /// The names of those modules, in the same order.
    static QList<QString> StrMenuRights();
    /// The eModuleIndex of a menu right if `fromRight`, otherwise the menu right of a module; -1 if there is none.
    static qint64 GetMenuModuleIndex(qint64 value, bool fromRight);
    /// False if any bit of `right` belongs to a solution that is not enabled. GUI thread only.
    static bool IsSolutioniMenuRight(qint64 right);

    // ChannelRight masks on one channel; 0 for an unknown account or role

    /// The mask of the account's role.
    static int ChannelRightUser(int userId, QString channelId);
    /// The account's own mask.
    static int ActiveChannelRightUser(int userId, QString channelId);
    /// The most that any role can be granted, which is the mask of the administrator's role.
    static int ChannelRightRole(int roleId, QString channelId);
    /// The role's own mask.
    static int ActiveChannelRightRole(int roleId, QString channelId);

    // The users file

    /// -1 when the users file cannot be read, else 0 if every account in it is bound to `pcValue`, else -1.
    static int CheckPCValueValid(const QByteArray& pcValue);
    /// Binds every account of the users file to `pcValue`. -1 when it cannot be read or rebound, and then the file
    /// is unchanged; -2 when it cannot be written.
    static int ReplacePCValue(const QByteArray& pcValue);

    /// Fills all `size` bytes: the text as UTF-8, cut between two characters to fit, then at least one zero.
    static void CopyQStringToCharArray(const QString& text, char* buffer, int size);
};
