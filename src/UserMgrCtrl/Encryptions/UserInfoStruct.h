#pragma once

#include <QString>

#include <map>

/// One account as the users file and the account checksum see it.
struct UserInfoStruct
{
    qint32 id = 0;
    QString name;
    QString pwd; ///< The stored password text, never the password.
    qint32 type = 0;
    qint32 roleId = 0;
    QString desc;
    qint64 right = 0;
    QString Check;                        ///< The stored check text.
    std::map<QString, int> channelRights; ///< Channel id text to ChannelRight mask.
};
