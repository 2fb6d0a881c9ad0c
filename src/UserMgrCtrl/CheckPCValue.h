#pragma once

#include "UserMgrCtrl/Encryptions/UserInfoStruct.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <list>

/// The users file "conf.xml": reads it, tells whether its accounts are bound to a per-installation value, and binds
/// them to another. Use a fresh object for each request, on one thread.
class CheckPCValue
{
public:
    CheckPCValue();
    Q_DISABLE_COPY(CheckPCValue)

    /// 0 when read; -1 when it is no users file of version "2.0" or is damaged (malformed, or an element of its
    /// accounts has a name the file does not use, or text other than white space stands among the accounts or in
    /// one); -2 when it cannot be opened.
    int ReadUserFile();
    /// 0 when the file was replaced; -2 when it could not be, and then it is as it was.
    int WriteMemoryToXMLFile();
    /// 0 when there are accounts and every stored text is bound to `pcValue`, else -1.
    int CheckPCValueValid(const QByteArray& pcValue);
    /// Binds every password text to `pcValue`, gives every account the check text of its fields as they now stand,
    /// and writes the file: 0, -1 when an account cannot be rebound (nothing is written), or the result of
    /// WriteMemoryToXMLFile.
    int ReplaceNewPCValue(const QByteArray& pcValue);

private:
    int ReadAllUserInfo();
    bool ReadSignalUserInfo(UserInfoStruct& user);
    bool ReadUserChannelRight(UserInfoStruct* user);
    /// readNextStartElement() that takes text other than white space for damage.
    bool ReadNextChild();
    void WriteUserInfo(const UserInfoStruct& user);

    QXmlStreamReader m_reader;
    QXmlStreamWriter m_writer;
    QFile m_file;
    std::list<UserInfoStruct> m_users;
    qint32 m_readMaxId = 0;
};
