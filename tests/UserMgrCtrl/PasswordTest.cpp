#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Encryption/EncCommonAPI.h"
#include "UserMgrCtrl/Encryptions/UserPwdEncryption.h"
#include "UserMgrCtrl/SecurityQuestionsManager.h"
#include "UserMgrCtrl/UserRoleCommon.h"
#include "support/Files.h"
#include "support/HostFixture.h"

#include <QXmlStreamReader>

#include <cstring>

namespace {

/// The host's store, except that it cannot keep the check text of one account.
class StoreThatDropsOneCheck : public ULVOLogic::IUserManager
{
public:
    StoreThatDropsOneCheck(ULVOLogic::IUserManager& store, int failing)
        : m_store(store)
        , m_failing(failing)
    {}

    int SetUserCheck(int id, const std::string& check) override
    {
        return id == m_failing ? -1 : m_store.SetUserCheck(id, check);
    }

    int GetUserId(const char* name) const override { return m_store.GetUserId(name); }
    int GetUserCount() const override { return m_store.GetUserCount(); }
    int GetUserIds(int* ids, int count) const override { return m_store.GetUserIds(ids, count); }
    int GetUserBase(int id, ULVOUserInfo_t::Base& base) const override { return m_store.GetUserBase(id, base); }
    int SetUserBase(int id, const ULVOUserInfo_t::Base& base) override { return m_store.SetUserBase(id, base); }
    int GetUserRights(int id, ULVOUserInfo_t::Rights& rights) const override
    {
        return m_store.GetUserRights(id, rights);
    }
    int GetUserChannels(int id, std::string& channels) const override { return m_store.GetUserChannels(id, channels); }
    int GetUserChannelRight(int id, const char* channel, int& mask) const override
    {
        return m_store.GetUserChannelRight(id, channel, mask);
    }
    int GetRoleId(const char* name) const override { return m_store.GetRoleId(name); }
    int GetRoleBase(int id, ULVORoleInfo_t::Base& base) const override { return m_store.GetRoleBase(id, base); }
    int GetRoleRights(int id, ULVORoleInfo_t::Rights& rights) const override
    {
        return m_store.GetRoleRights(id, rights);
    }
    int GetRoleChannelRight(int id, const char* channel, int& mask) const override
    {
        return m_store.GetRoleChannelRight(id, channel, mask);
    }
    bool CheckMenuRight(int id, quint64 right) const override { return m_store.CheckMenuRight(id, right); }
    bool CheckChannelRight(int id, const char* channel, long right) const override
    {
        return m_store.CheckChannelRight(id, channel, right);
    }
    std::string GetPasswordVersion() const override { return m_store.GetPasswordVersion(); }
    int SetPasswordVersion(const std::string& version) override { return m_store.SetPasswordVersion(version); }
    int GetUserCheck(int id, std::string& check) const override { return m_store.GetUserCheck(id, check); }
    int Finish(int flag) override { return m_store.Finish(flag); }

private:
    ULVOLogic::IUserManager& m_store;
    int m_failing;
};

/// The accounts of a users file as its text holds them.
std::vector<UserInfoStruct> AccountsIn(const QByteArray& file)
{
    std::vector<UserInfoStruct> accounts;
    QXmlStreamReader reader(file);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes at = reader.attributes();
        if (reader.name() == QLatin1String("User")) {
            UserInfoStruct user;
            user.id = at.value("id").toInt();
            user.name = at.value("name").toString();
            user.pwd = at.value("pwd").toString();
            user.type = at.value("type").toInt();
            user.roleId = at.value("roleId").toInt();
            user.desc = at.value("desc").toString();
            user.right = at.value("right").toLongLong();
            user.Check = at.value("Check").toString();
            accounts.push_back(user);
        } else if (reader.name() == QLatin1String("chnl") && !accounts.empty()) {
            accounts.back().channelRights[at.value("id").toString()] = at.value("right").toInt();
        }
    }
    return accounts;
}

class PasswordTest : public HostFixture
{
protected:
    /// An account of a store in format "1.0".
    int AddOldAccount(const std::string& name, const QByteArray& password)
    {
        const int id = m_host.Users().AddUser(name, host::Rights::Everything());
        SetStoredPassword(id, OldForm(password));
        return id;
    }

    void SetStoredPassword(int id, const QByteArray& text)
    {
        ULVOUserInfo_t::Base base;
        m_host.Users().GetUserBase(id, base);
        std::memset(base.password, 0, sizeof base.password);
        std::memcpy(base.password, text.constData(), static_cast<size_t>(text.size()));
        m_host.Users().SetUserBase(id, base);
    }

    static QByteArray OldForm(const QByteArray& password)
    {
        QByteArray text;
        UserPwdEncFactory::GetEncAlg("1.0")->Encryption(password, text);
        return text;
    }

    /// The data scrambled under "old value".
    static QByteArray Bound(const QByteArray& data)
    {
        QByteArray text;
        EXPECT_EQ(EncCommonAPI::FastEnc(data, "old value", text), 0);
        return text;
    }

    /// Neither request takes the users file, and re-keying leaves it as it was.
    static void ExpectDamageLeavesTheUsersFile(const QByteArray& file)
    {
        const QString path = QGetUserConfDirPath() + "conf.xml";
        WriteFile(path, file);
        EXPECT_EQ(UserRoleCommon::ReplacePCValue("new value"), -1) << file.toStdString();
        EXPECT_EQ(ReadFile(path), file);
        EXPECT_EQ(UserRoleCommon::CheckPCValueValid("old value"), -1) << file.toStdString();
    }

    static int LogIn(const char* name, const QByteArray& password)
    {
        return UserPwdEncFactory::GetEncAlg("2.0")->IsAccess(name, password);
    }
};

TEST_F(PasswordTest, OldStoreConvertsAndItsLoginsWork)
{
    m_host.Users().SetPasswordVersion("1.0");
    SetStoredPassword(host::UserStore::kAdministratorId, OldForm("root pw"));
    AddOldAccount("Zoë", "geheim-ß");
    EXPECT_EQ(UserPwdEncFactory::GetEncAlg("1.0")->IsAccess("Zoë", "geheim-ß"), 0);

    ASSERT_EQ(UserPwdEncFactory::FixPwd(), 0);
    EXPECT_EQ(m_host.Users().GetPasswordVersion(), "2.0");
    EXPECT_EQ(UserPwdEncFactory::FixPwd(), -1);

    EXPECT_EQ(LogIn("Zoë", "geheim-ß"), 0);
    EXPECT_EQ(LogIn("admin", "root pw"), 0);
    EXPECT_EQ(LogIn("Zoë", "wrong"), -1);
    EXPECT_EQ(LogIn("nobody", "geheim-ß"), -1);
}

TEST_F(PasswordTest, TamperedAccountIsRefusedButTheAdministratorOnlyNeedsHisPassword)
{
    m_host.Users().SetPasswordVersion("1.0");
    SetStoredPassword(host::UserStore::kAdministratorId, OldForm("root pw"));
    const int guard = AddOldAccount("guard", "pw");
    ASSERT_EQ(UserPwdEncFactory::FixPwd(), 0);

    for (const int id : {guard, host::UserStore::kAdministratorId}) {
        ULVOUserInfo_t::Base base;
        m_host.Users().GetUserBase(id, base);
        base.roleId += 7; // changed behind the client's back
        m_host.Users().SetUserBase(id, base);
    }
    EXPECT_EQ(LogIn("guard", "pw"), -1);
    EXPECT_EQ(LogIn("admin", "root pw"), 0);
    EXPECT_EQ(LogIn("admin", "pw"), -1);
}

TEST_F(PasswordTest, ConversionIsAllOrNothing)
{
    m_host.Users().SetPasswordVersion("1.0");
    const int first = AddOldAccount("first", "pw");
    StoreThatDropsOneCheck store(m_host.Users(), AddOldAccount("second", "pw"));
    ULVOUserInfo_t::Base before;
    m_host.Users().GetUserBase(first, before);

    g_ModuleManager.pUserManager = &store;
    EXPECT_EQ(UserPwdEncFactory::FixPwd(), -1);
    g_ModuleManager.pUserManager = &m_host.Users();
    EXPECT_EQ(m_host.Users().GetPasswordVersion(), "1.0");
    ULVOUserInfo_t::Base after;
    m_host.Users().GetUserBase(first, after);
    EXPECT_STREQ(after.password, before.password);
    EXPECT_EQ(UserPwdEncFactory::GetEncAlg("1.0")->IsAccess("first", "pw"), 0);
}

TEST_F(PasswordTest, ChecksumCoversTheMainFieldsOnly)
{
    UserInfoStruct user;
    user.id = 3;
    user.name = "n";
    user.pwd = "p";
    user.channelRights = {{"2$1$0$1", 16}, {"1$1$0$1", 64}};
    const QByteArray sum = UserPwdEncryptionV2_0::CalUserCheckSum(user);
    EXPECT_EQ(sum, EncCommonAPI::MD5("300np01$1$0$1642$1$0$116"));

    UserInfoStruct same = user;
    same.desc = "other";
    same.Check = "other";
    same.channelRights["3$1$0$1"] = 0;
    EXPECT_EQ(UserPwdEncryptionV2_0::CalUserCheckSum(same), sum);

    // A marker in the name is filled by a later value, as stored checks have it.
    UserInfoStruct marked = user;
    marked.name = "%5";
    marked.channelRights.clear();
    EXPECT_EQ(UserPwdEncryptionV2_0::CalUserCheckSum(marked), EncCommonAPI::MD5("300pp0"));
    EXPECT_TRUE(UserPwdEncryptionV2_0::CalUserCheckSum({}).isEmpty());
}

TEST_F(PasswordTest, UsersFileIsRekeyedWholeOrNotAtAll)
{
    const QString path = QGetUserConfDirPath() + "conf.xml";
    QByteArray pwd;
    QByteArray check;
    EncCommonAPI::FastEnc(EncCommonAPI::MD5("pw"), "old value", pwd);
    EncCommonAPI::FastEnc("sum", "old value", check);
    const QByteArray users =
        "<User id=\"5\" name=\"a\" pwd=\"" + pwd + "\" Check=\"" + check + "\"/><User id=\"2\" name=\"b\"/>";

    const QByteArray cutShort = "<UserInfo version=\"2.0\"><Users>" + users + "<User id=\"7\" na";
    WriteFile(path, cutShort);
    EXPECT_EQ(UserRoleCommon::ReplacePCValue("new value"), -1);
    EXPECT_EQ(ReadFile(path), cutShort);

    const QByteArray damagedText = "<UserInfo version=\"2.0\"><Users><User id=\"1\" pwd=\"x\"/></Users></UserInfo>";
    WriteFile(path, damagedText);
    EXPECT_EQ(UserRoleCommon::ReplacePCValue("new value"), -1);
    EXPECT_EQ(ReadFile(path), damagedText);

    for (const auto& [stored, written] : {std::pair{"9", "9"}, std::pair{"1", "5"}}) {
        WriteFile(path, QByteArray("<UserInfo version=\"2.0\"><CurMaxId value=\"") + stored + "\"/><Users>" + users +
                            "</Users></UserInfo>");
        ASSERT_EQ(UserRoleCommon::ReplacePCValue("new value"), 0);
        EXPECT_TRUE(ReadFile(path).contains(QByteArray("<CurMaxId value=\"") + written + "\"/>")) << stored;
        EXPECT_EQ(UserRoleCommon::CheckPCValueValid("new value"), 0);
        EXPECT_EQ(UserRoleCommon::CheckPCValueValid("old value"), -1);
    }
}

TEST_F(PasswordTest, AnEmptyUsersFileIsBoundToNoValue)
{
    const QString path = QGetUserConfDirPath() + "conf.xml";
    WriteFile(path, "<UserInfo version=\"2.0\"><CurMaxId value=\"3\"/><Users/></UserInfo>");
    EXPECT_EQ(UserRoleCommon::CheckPCValueValid(EncCommonAPI::GetPCValue()), -1);
    EXPECT_EQ(UserRoleCommon::CheckPCValueValid(""), -1);
}

TEST_F(PasswordTest, RekeyingWritesTheChecksumOfEachAccountWithItsNewPassword)
{
    const QString path = QGetUserConfDirPath() + "conf.xml";
    QByteArray pwd;
    QByteArray staleCheck;
    ASSERT_EQ(EncCommonAPI::FastEnc(EncCommonAPI::MD5("pw"), "old value", pwd), 0);
    ASSERT_EQ(EncCommonAPI::FastEnc("checksum of long ago", "old value", staleCheck), 0);
    WriteFile(path, "<UserInfo version=\"2.0\"><CurMaxId value=\"2\"/><Users>"
                    "<User id=\"1\" name=\"admin\" pwd=\"" +
                        pwd + "\" type=\"0\" roleId=\"1\" desc=\"\" right=\"-1\" Check=\"" + staleCheck +
                        "\"/>"
                        "<User id=\"2\" name=\"guard %5\" pwd=\"" +
                        pwd + "\" type=\"1\" roleId=\"2\" desc=\"night\" right=\"7\" Check=\"" + staleCheck +
                        "\"><chnl id=\"9$1$0$2\" right=\"3\"/><chnl id=\"9$1$0$1\" right=\"0\"/></User>"
                        "</Users></UserInfo>");

    ASSERT_EQ(UserRoleCommon::ReplacePCValue("new value"), 0);
    EXPECT_EQ(UserRoleCommon::CheckPCValueValid("new value"), 0);
    const std::vector<UserInfoStruct> accounts = AccountsIn(ReadFile(path));
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[1].channelRights.size(), 2u) << "a mask of 0 is written back";
    for (const UserInfoStruct& account : accounts) {
        QByteArray data;
        QByteArray value;
        ASSERT_EQ(EncCommonAPI::FastUnEnc(account.pwd.toLatin1(), data, value), 0);
        EXPECT_EQ(data, EncCommonAPI::MD5("pw"));
        EXPECT_NE(account.pwd.toLatin1(), pwd);
        ASSERT_EQ(EncCommonAPI::FastUnEnc(account.Check.toLatin1(), data, value), 0);
        EXPECT_EQ(value, "new value");
        EXPECT_EQ(data, UserPwdEncryptionV2_0::CalUserCheckSum(account)) << account.name.toStdString();
    }
}

TEST_F(PasswordTest, AnElementOfAnUnknownNameIsDamageAndLeavesTheUsersFileAlone)
{
    const QByteArray pwd = Bound(EncCommonAPI::MD5("pw"));
    const QByteArray check = Bound("sum");
    const QByteArray first = "<User id=\"1\" name=\"admin\" pwd=\"" + pwd + "\" Check=\"" + check + "\"/>";
    const QByteArray channels = "<chnl id=\"9$1$0$1\" right=\"3\"/>";
    for (const QByteArray& damaged :
         {QByteArray("<UseR id=\"2\" name=\"b\" pwd=\"" + pwd + "\"/>"),
          QByteArray("<User id=\"2\" name=\"b\" pwd=\"" + pwd + "\">" + channels +
                     "<chnL id=\"9$1$0$2\" right=\"1\"/></User>"),
          QByteArray("<User id=\"2\" name=\"b\" pwd=\"" + pwd + "\"><Chnl id=\"9$1$0$2\" right=\"1\"/></User>")}) {
        ExpectDamageLeavesTheUsersFile("<UserInfo version=\"2.0\"><Users>" + first + damaged + "</Users></UserInfo>");
    }
}

TEST_F(PasswordTest, TextAmongTheAccountsIsDamageAndLeavesTheUsersFileAlone)
{
    // Twelve accounts as the library writes them; the fourth and the ninth hold channel rights.
    const QString path = QGetUserConfDirPath() + "conf.xml";
    QByteArray users;
    for (int id = 1; id <= 12; ++id) {
        users += "<User id=\"" + QByteArray::number(id) + "\" name=\"guard " + QByteArray::number(id) + "\" pwd=\"" +
                 Bound(EncCommonAPI::MD5("pw " + QByteArray::number(id))) +
                 "\" type=\"0\" roleId=\"1\" desc=\"\" right=\"7\" Check=\"" + Bound("sum") + "\"";
        users += id % 5 == 4 ? "><chnl id=\"9$1$0$1\" right=\"3\"/><chnl id=\"9$1$0$2\" right=\"1\"/></User>" : "/>";
    }
    WriteFile(path, "<UserInfo version=\"2.0\"><Users>" + users + "</Users></UserInfo>");
    ASSERT_EQ(UserRoleCommon::ReplacePCValue("old value"), 0);
    const QByteArray own = ReadFile(path);
    ASSERT_EQ(AccountsIn(own).size(), 12u);
    ASSERT_EQ(UserRoleCommon::CheckPCValueValid("old value"), 0);

    // A start tag whose "<" is hit leaves the whole element as text: an account among the accounts, a channel right
    // within its account.
    struct Damage
    {
        const char* tag;
        int occurrence;
        char byte;
    };
    for (const Damage& damage : {Damage{"<User ", 0, 'x'}, Damage{"<User ", 5, ' '}, Damage{"<User ", 11, '>'},
                                 Damage{"<User ", 7, '|'}, Damage{"<chnl ", 1, '8'}, Damage{"<chnl ", 2, ','}}) {
        int at = -1;
        for (int i = 0; i <= damage.occurrence; ++i)
            at = own.indexOf(damage.tag, at + 1);
        ASSERT_GE(at, 0) << damage.tag << damage.occurrence;
        QByteArray damaged = own;
        damaged[at] = damage.byte;
        ExpectDamageLeavesTheUsersFile(damaged);
    }
}

TEST_F(PasswordTest, AnAccountMissingOneOfItsTwoTextsIsDamageAndLeavesTheUsersFileAlone)
{
    // A damaged attribute name reads as a missing text; rewriting the file would lose that password or check.
    const QByteArray pwd = Bound(EncCommonAPI::MD5("pw"));
    const QByteArray check = Bound("sum");
    const QByteArray first = "<User id=\"1\" name=\"admin\" pwd=\"" + pwd + "\" Check=\"" + check + "\"/>";
    for (const QByteArray& damaged :
         {QByteArray("<User id=\"2\" name=\"b\" pwD=\"" + pwd + "\" Check=\"" + check + "\"/>"),
          QByteArray("<User id=\"2\" name=\"b\" pwd=\"" + pwd + "\" CheCk=\"" + check + "\"/>")}) {
        ExpectDamageLeavesTheUsersFile("<UserInfo version=\"2.0\"><Users>" + first + damaged + "</Users></UserInfo>");
    }

    // The account as the installed file has it, with neither text yet, is no damage.
    const QString path = QGetUserConfDirPath() + "conf.xml";
    const QByteArray fresh = "<UserInfo version=\"2.0\"><Users>" + first +
                             "<User id=\"2\" name=\"b\" pwd=\"\" Check=\"\"/></Users></UserInfo>";
    WriteFile(path, fresh);
    EXPECT_EQ(UserRoleCommon::CheckPCValueValid("old value"), 0);
    EXPECT_EQ(UserRoleCommon::ReplacePCValue("new value"), 0);
    EXPECT_EQ(UserRoleCommon::CheckPCValueValid("new value"), 0);
}

TEST_F(PasswordTest, SecurityAnswersAreRekeyedWholeOrNotAtAll)
{
    SecurityQuestionsManager questions;
    QMap<int, QString> answers{{2, "blue"}, {1, "Rex"}};
    questions.SetSecurityQuestions(answers);
    ASSERT_TRUE(questions.SaveSecurityConfig());
    const QString path = QGetUserConfDirPath() + "ClientConfig.xml";
    const QByteArray saved = ReadFile(path);
    EXPECT_FALSE(saved.contains("blue") || saved.contains("Rex"));

    ASSERT_TRUE(SecurityQuestionsManager::ReplacePCValue());
    SecurityQuestionsManager reader;
    ASSERT_TRUE(reader.GetSecurityConfig());
    QMap<int, QString> checks;
    reader.GetSecurityQuestions(checks);
    ASSERT_EQ(checks.keys(), (QList<int>{1, 2}));
    QByteArray digest, value;
    ASSERT_EQ(EncCommonAPI::FastUnEnc(checks[2].toLatin1(), digest, value), 0);
    EXPECT_EQ(digest, EncCommonAPI::MD5("blue"));
    EXPECT_EQ(value, EncCommonAPI::GetPCValue());

    const int check = saved.indexOf("check=\"") + 7;
    const QByteArray unreadableCheck = saved.left(check) + "x" + saved.mid(saved.indexOf('"', check));
    for (const QByteArray& damaged : {unreadableCheck, saved.left(saved.size() - 20)}) {
        WriteFile(path, damaged);
        EXPECT_FALSE(SecurityQuestionsManager::ReplacePCValue());
        EXPECT_EQ(ReadFile(path), damaged);
    }
}

} // namespace
