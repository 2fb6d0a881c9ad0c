#include "UserMgrCtrl/CheckPCValue.h"

#include "Common/FileUtil.h"
#include "Common/Paths.h"
#include "Encryption/EncCommonAPI.h"
#include "UserMgrCtrl/Encryptions/UserPwdEncryption.h"
#include "kalp/Log.h"

#include <QBuffer>

#include <algorithm>

namespace {

const QString kUsersFileName = QStringLiteral("conf.xml");
constexpr char kFormat[] = "2.0";

/// Binds a stored text to another value; an empty text stays empty, as the shipped file's first account has it.
bool Rebind(QString& text, const QByteArray& pcValue)
{
    if (text.isEmpty())
        return true;
    QByteArray data;
    QByteArray oldValue;
    QByteArray rebound;
    if (EncCommonAPI::FastUnEnc(text.toLatin1(), data, oldValue) != 0 ||
        EncCommonAPI::FastEnc(data, pcValue, rebound) != 0)
        return false;
    text = QString::fromLatin1(rebound);
    return true;
}

/// The check text of the account as it now stands, bound to `pcValue`; an empty one stays empty.
bool Recheck(UserInfoStruct& user, const QByteArray& pcValue)
{
    if (user.Check.isEmpty())
        return true;
    QByteArray data;
    QByteArray oldValue;
    QByteArray check;
    if (EncCommonAPI::FastUnEnc(user.Check.toLatin1(), data, oldValue) != 0 ||
        EncCommonAPI::FastEnc(UserPwdEncryptionV2_0::CalUserCheckSum(user), pcValue, check) != 0)
        return false;
    user.Check = QString::fromLatin1(check);
    return true;
}

/// The installed file's first account has neither text yet; an account with only one of them lost the other to
/// damage (a misspelt attribute reads as absent), and rewriting it would lose that one for good.
bool HasTextsOrNone(const UserInfoStruct& user)
{
    return user.pwd.isEmpty() == user.Check.isEmpty();
}

bool IsBoundTo(const QString& text, const QByteArray& pcValue)
{
    QByteArray data;
    QByteArray value;
    return text.isEmpty() || (EncCommonAPI::FastUnEnc(text.toLatin1(), data, value) == 0 && value == pcValue);
}

} // namespace

CheckPCValue::CheckPCValue()
    : m_file(QGetUserConfDirPath() + kUsersFileName)
{
    m_writer.setAutoFormatting(true);
    KALP_LOG(Info, "user file path = %s", qUtf8Printable(m_file.fileName()));
}

int CheckPCValue::ReadUserFile()
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        KALP_LOG(Info, "open userFile failed!");
        return -2;
    }

    m_reader.setDevice(&m_file);
    int result = -1;
    if (m_reader.readNextStartElement() && m_reader.name() == QLatin1String("UserInfo") &&
        m_reader.attributes().value("version") == QLatin1String(kFormat)) {
        result = ReadAllUserInfo();
        KALP_LOG(Info, "ReadAllUserInfo iRet = %d", result);
    }
    if (result != 0)
        m_users.clear();
    m_file.close();
    return result;
}

int CheckPCValue::ReadAllUserInfo()
{
    while (m_reader.readNextStartElement()) {
        if (m_reader.name() == QLatin1String("CurMaxId")) {
            m_readMaxId = m_reader.attributes().value("value").toInt();
            m_reader.skipCurrentElement();
        } else if (m_reader.name() == QLatin1String("Users")) {
            while (ReadNextChild()) {
                UserInfoStruct user;
                // A damaged name would drop the account from the next write.
                if (m_reader.name() != QLatin1String("User") || !ReadSignalUserInfo(user))
                    return -1;
                m_users.push_back(user);
            }
        } else {
            m_reader.skipCurrentElement();
        }
    }
    // A file cut short must not pass for one with fewer accounts, or the next write would drop the rest.
    return m_reader.hasError() ? -1 : 0;
}

bool CheckPCValue::ReadSignalUserInfo(UserInfoStruct& user)
{
    const QXmlStreamAttributes attributes = m_reader.attributes();
    user.id = attributes.value("id").toInt();
    user.name = attributes.value("name").toString();
    user.pwd = attributes.value("pwd").toString();
    user.type = attributes.value("type").toInt();
    user.roleId = attributes.value("roleId").toInt();
    user.desc = attributes.value("desc").toString();
    user.right = attributes.value("right").toLongLong();
    user.Check = attributes.value("Check").toString();
    return ReadUserChannelRight(&user) && !m_reader.hasError();
}

bool CheckPCValue::ReadUserChannelRight(UserInfoStruct* user)
{
    while (ReadNextChild()) {
        // Likewise for a channel right.
        if (m_reader.name() != QLatin1String("chnl"))
            return false;
        user->channelRights[m_reader.attributes().value("id").toString()] =
            m_reader.attributes().value("right").toInt();
        m_reader.skipCurrentElement();
    }
    return true;
}

bool CheckPCValue::ReadNextChild()
{
    while (!m_reader.atEnd()) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::Characters:
            // An account or channel right whose "<" was hit reads as text; passing over it would drop it.
            if (!m_reader.isWhitespace()) {
                m_reader.raiseError(QStringLiteral("text among the accounts"));
                return false;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

int CheckPCValue::WriteMemoryToXMLFile()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    m_writer.setDevice(&buffer);

    qint32 maxId = m_users.empty() ? 0 : m_readMaxId;
    for (const UserInfoStruct& user : m_users)
        maxId = std::max(maxId, user.id);

    m_writer.writeStartDocument();
    m_writer.writeStartElement("UserInfo");
    m_writer.writeAttribute("version", kFormat);
    m_writer.writeEmptyElement("CurMaxId");
    m_writer.writeAttribute("value", QString::number(maxId));
    m_writer.writeStartElement("Users");
    for (const UserInfoStruct& user : m_users)
        WriteUserInfo(user);
    m_writer.writeEndElement();
    m_writer.writeEndElement();
    m_writer.writeEndDocument();
    m_writer.setDevice(nullptr);

    return Common::SaveAtomically(m_file.fileName(), buffer.data(), Common::FileAccess::OwnerOnly) ? 0 : -2;
}

void CheckPCValue::WriteUserInfo(const UserInfoStruct& user)
{
    if (user.channelRights.empty())
        m_writer.writeEmptyElement("User");
    else
        m_writer.writeStartElement("User");
    m_writer.writeAttribute("id", QString::number(user.id));
    m_writer.writeAttribute("name", user.name);
    m_writer.writeAttribute("pwd", user.pwd);
    m_writer.writeAttribute("type", QString::number(user.type));
    m_writer.writeAttribute("roleId", QString::number(user.roleId));
    m_writer.writeAttribute("desc", user.desc);
    m_writer.writeAttribute("right", QString::number(user.right));
    m_writer.writeAttribute("Check", user.Check);
    for (const auto& [channel, mask] : user.channelRights) {
        m_writer.writeEmptyElement("chnl");
        m_writer.writeAttribute("id", channel);
        m_writer.writeAttribute("right", QString::number(mask));
    }
    if (!user.channelRights.empty())
        m_writer.writeEndElement();
}

int CheckPCValue::CheckPCValueValid(const QByteArray& pcValue)
{
    const bool valid =
        !m_users.empty() && std::all_of(m_users.begin(), m_users.end(), [&pcValue](const UserInfoStruct& user) {
            return HasTextsOrNone(user) && IsBoundTo(user.pwd, pcValue) && IsBoundTo(user.Check, pcValue);
        });
    return valid ? 0 : -1;
}

int CheckPCValue::ReplaceNewPCValue(const QByteArray& pcValue)
{
    KALP_LOG(Info, "ReplaceNewPCValue In");
    std::list<UserInfoStruct> rebound = m_users;
    for (UserInfoStruct& user : rebound) {
        // The checksum covers the password text, so it is taken once that text is rebound.
        if (!HasTextsOrNone(user) || !Rebind(user.pwd, pcValue) || !Recheck(user, pcValue))
            return -1;
    }
    m_users = std::move(rebound);
    KALP_LOG(Info, "Out");
    return WriteMemoryToXMLFile();
}
