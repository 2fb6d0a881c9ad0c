#pragma once

#include "Common/Export.h"
#include "UserMgrCtrl/Encryptions/UserInfoStruct.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

#include <string>

/// How the host's user store keeps passwords, by the format version that it keeps for all accounts. Callable from any
/// thread; the accounts are read and written through the user store that the host handed in.
class AMBREL_EXPORT IUserPwdEncryption
{
public:
    virtual ~IUserPwdEncryption() = default;

    /// 0 when the name and password open the account, -1 otherwise, whatever the reason.
    virtual int IsAccess(const QString& name, const QByteArray& password) = 0;
    /// 0, or -1 with an empty output.
    virtual int Encryption(const QByteArray& in, QByteArray& out) = 0;
    virtual int UnEncryption(const QByteArray& in, QByteArray& out) = 0;
    virtual QString Version() = 0;
};

/// Format "1.0": the password itself, hidden among filler characters. It is a mask, not a cipher.
class AMBREL_EXPORT UserPwdEncryptionV1_0 : public IUserPwdEncryption
{
public:
    int IsAccess(const QString& name, const QByteArray& password) override;
    /// The input up to its first NUL.
    int Encryption(const QByteArray& in, QByteArray& out) override;
    int UnEncryption(const QByteArray& in, QByteArray& out) override;
    QString Version() override { return "1.0"; }

protected:
    int Encode(const std::string& in, std::string& out);
    int Decode(const std::string& in, std::string& out);
};

/// Format "2.0": the MD5 digest of the password bound to the per-installation value, and a check text over the
/// account's fields, so that an account changed behind the client's back is refused.
class AMBREL_EXPORT UserPwdEncryptionV2_0 : public IUserPwdEncryption
{
public:
    int IsAccess(const QString& name, const QByteArray& password) override;
    int Encryption(const QByteArray& in, QByteArray& out) override;
    /// The format is one-way: always -1.
    int UnEncryption(const QByteArray& in, QByteArray& out) override;
    QString Version() override { return "2.0"; }

    /// The digest of the account's main fields; empty for an account without a name.
    static QByteArray CalUserCheckSum(const UserInfoStruct& user);
    /// Stores a fresh check text for the account. 0, or -1 with nothing stored.
    static int CheckUser(int userId);

private:
    static UserInfoStruct GetUserInfo(int userId);
};

class AMBREL_EXPORT UserPwdEncFactory
{
public:
    /// The encoder of a format: "1.0", or "2.0" for every other text. Never null.
    static QSharedPointer<IUserPwdEncryption> GetEncAlg(QString version);
    /// Turns a user store of format "1.0" into "2.0", all accounts or none. 0 when converted; -1 when there was
    /// nothing to convert or an account could not be, and then the store is as it was.
    static int FixPwd();
};
