#include "UserMgrCtrl/Encryptions/UserPwdEncryption.h"

#include "Common/ModuleManager.h"
#include "Common/Scramble.h"
#include "Encryption/EncCommonAPI.h"
#include "ULVOLogic/IUserManager.h"
#include "kalp/Log.h"

#include <QStringList>

#include <cstring>
#include <vector>

namespace {

constexpr char kFormat1[] = "1.0";
constexpr char kFormat2[] = "2.0";
constexpr char kAdministrator[] = "admin";

ULVOLogic::IUserManager* Store()
{
    return g_ModuleManager.pUserManager;
}

QByteArray UpToNul(const QByteArray& bytes)
{
    return bytes.left(static_cast<int>(qstrnlen(bytes.constData(), bytes.size())));
}

/// The account of this name, if there is one.
bool FindAccount(const QString& name, int& userId, ULVOUserInfo_t::Base& base)
{
    userId = Store()->GetUserId(name.toUtf8().constData());
    return Store()->GetUserBase(userId, base) == 0;
}

} // namespace

// Format 1.0

int UserPwdEncryptionV1_0::Encode(const std::string& in, std::string& out)
{
    out = QScrambleString(QString::fromLatin1(in.c_str())).toLatin1().toStdString();
    return 0;
}

int UserPwdEncryptionV1_0::Decode(const std::string& in, std::string& out)
{
    out = QUnscrambleString(QString::fromLatin1(in.c_str())).toLatin1().toStdString();
    return 0;
}

int UserPwdEncryptionV1_0::Encryption(const QByteArray& in, QByteArray& out)
{
    std::string encoded;
    Encode(UpToNul(in).toStdString(), encoded);
    out = QByteArray::fromStdString(encoded);
    return 0;
}

int UserPwdEncryptionV1_0::UnEncryption(const QByteArray& in, QByteArray& out)
{
    std::string decoded;
    Decode(UpToNul(in).toStdString(), decoded);
    out = QByteArray::fromStdString(decoded);
    return 0;
}

int UserPwdEncryptionV1_0::IsAccess(const QString& name, const QByteArray& password)
{
    if (!Store()) {
        KALP_LOG(Error, "Function called too early!");
        return -1;
    }
    int userId = 0;
    ULVOUserInfo_t::Base base;
    QByteArray encoded;
    if (!FindAccount(name, userId, base) || Encryption(password, encoded) != 0)
        return -1;
    return encoded == QByteArray(base.password) ? 0 : -1;
}

// Format 2.0

int UserPwdEncryptionV2_0::Encryption(const QByteArray& in, QByteArray& out)
{
    out.clear();
    return EncCommonAPI::FastEnc(EncCommonAPI::MD5(in), EncCommonAPI::GetPCValue(), out);
}

int UserPwdEncryptionV2_0::UnEncryption(const QByteArray&, QByteArray& out)
{
    out.clear();
    return -1;
}

QByteArray UserPwdEncryptionV2_0::CalUserCheckSum(const UserInfoStruct& user)
{
    if (user.name.isEmpty())
        return {};

    // One value at a time, as stored checks were made: a marker that a value brings in is filled by a later one.
    QString text = QString("%1%2%3%4%5%6")
                       .arg(user.id)
                       .arg(user.roleId)
                       .arg(user.type)
                       .arg(user.name)
                       .arg(user.pwd)
                       .arg(user.right);
    for (const auto& [channel, mask] : user.channelRights) {
        if (mask != 0)
            text += QString("%1%2").arg(channel).arg(mask);
    }
    return EncCommonAPI::MD5(text.toUtf8());
}

UserInfoStruct UserPwdEncryptionV2_0::GetUserInfo(int userId)
{
    UserInfoStruct user;
    ULVOUserInfo_t account;
    if (!Store() || Store()->GetUserBase(userId, account.base) != 0 ||
        Store()->GetUserRights(userId, account.rights) != 0)
        return user;

    user.id = userId;
    user.roleId = account.base.roleId;
    user.type = account.base.type;
    user.desc = QString::fromUtf8(UpToNul(QByteArray(account.base.description, sizeof account.base.description)));
    user.pwd = QString::fromUtf8(UpToNul(QByteArray(account.base.password, sizeof account.base.password)));
    user.name = QString::fromUtf8(UpToNul(QByteArray(account.base.name, sizeof account.base.name)));
    user.right = account.rights.menuRights;

    std::string channels;
    if (Store()->GetUserChannels(userId, channels) != 0 || channels.empty())
        return user;
    for (const QString& channel : QString::fromStdString(channels).split(' ')) {
        int mask = 0;
        if (Store()->GetUserChannelRight(userId, channel.toUtf8().constData(), mask) == 0 && mask != 0)
            user.channelRights[channel] = mask;
    }
    return user;
}

int UserPwdEncryptionV2_0::CheckUser(int userId)
{
    if (!Store())
        return -1;
    QByteArray check;
    const QByteArray sum = CalUserCheckSum(GetUserInfo(userId));
    if (sum.isEmpty() || EncCommonAPI::FastEnc(sum, EncCommonAPI::GetPCValue(), check) != 0)
        return -1;
    return Store()->SetUserCheck(userId, check.toStdString()) == 0 ? 0 : -1;
}

int UserPwdEncryptionV2_0::IsAccess(const QString& name, const QByteArray& password)
{
    if (!Store()) {
        KALP_LOG(Error, "Function called too early!");
        return -1;
    }
    int userId = 0;
    ULVOUserInfo_t::Base base;
    if (!FindAccount(name, userId, base))
        return -1;

    std::string check;
    QByteArray sum;
    QByteArray boundTo;
    Store()->GetUserCheck(userId, check);
    if (EncCommonAPI::FastUnEnc(QByteArray::fromStdString(check), sum, boundTo) != 0)
        return -1;
    // The administrator's checksum is not enforced: refusing it could lock out the only account that can repair others.
    if (sum != CalUserCheckSum(GetUserInfo(userId)) && qstrcmp(base.name, kAdministrator) != 0)
        return -1;

    QByteArray digest;
    if (EncCommonAPI::FastUnEnc(QByteArray(base.password), digest, boundTo) != 0)
        return -1;
    return digest == EncCommonAPI::MD5(password) ? 0 : -1;
}

// Factory

QSharedPointer<IUserPwdEncryption> UserPwdEncFactory::GetEncAlg(QString version)
{
    if (version == kFormat1)
        return QSharedPointer<UserPwdEncryptionV1_0>::create();
    return QSharedPointer<UserPwdEncryptionV2_0>::create();
}

int UserPwdEncFactory::FixPwd()
{
    ULVOLogic::IUserManager* store = Store();
    if (!store) {
        KALP_LOG(Error, "Called too early!");
        return -1;
    }
    if (store->GetPasswordVersion() != kFormat1)
        return -1;
    const int count = store->GetUserCount();
    if (count < 1)
        return -1;
    std::vector<int> ids(static_cast<size_t>(count));
    if (store->GetUserIds(ids.data(), count) != 0)
        return -1;

    const QSharedPointer<IUserPwdEncryption> from = GetEncAlg(QString::fromStdString(store->GetPasswordVersion()));
    const QSharedPointer<IUserPwdEncryption> to = GetEncAlg({});

    // Every account first, so that a store is never left with accounts that the new format cannot open.
    struct Converted
    {
        int id;
        ULVOUserInfo_t::Base before;
        ULVOUserInfo_t::Base after;
    };
    std::vector<Converted> converted;
    for (const int id : ids) {
        Converted account{id, {}, {}};
        QByteArray password;
        QByteArray encoded;
        if (store->GetUserBase(id, account.before) != 0)
            return -1;
        if (from->UnEncryption(QByteArray(account.before.password), password) != 0) {
            KALP_LOG(Error, "UnEncryption failed.");
            return -1;
        }
        if (to->Encryption(password, encoded) != 0 || encoded.size() >= int(sizeof account.after.password))
            return -1;
        account.after = account.before;
        std::memset(account.after.password, 0, sizeof account.after.password);
        std::memcpy(account.after.password, encoded.constData(), static_cast<size_t>(encoded.size()));
        converted.push_back(account);
    }

    const auto undo = [&](size_t written) {
        for (size_t i = 0; i < written; ++i)
            store->SetUserBase(converted[i].id, converted[i].before);
        return -1;
    };
    for (size_t i = 0; i < converted.size(); ++i) {
        if (store->SetUserBase(converted[i].id, converted[i].after) != 0 ||
            UserPwdEncryptionV2_0::CheckUser(converted[i].id) != 0)
            return undo(i + 1);
    }
    if (store->SetPasswordVersion(kFormat2) != 0)
        return undo(converted.size());
    store->Finish(0);
    return 0;
}
