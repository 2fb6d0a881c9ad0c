#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "System/qsystem.h"
#include "UserMgrCtrl/UserRoleCommon.h"
#include "support/Files.h"
#include "support/HostFixture.h"

#include <cstring>

using UserRole = HostFixture;

TEST_F(UserRole, AccountAndRoleAreReadApart)
{
    const QString gate = AddCamera("Gate");
    constexpr int kRoleMask = ChannelRight::Live | ChannelRight::Playback;
    const int role = m_host.Users().AddRole("night", {MenuRight::Playback, {{gate.toStdString(), kRoleMask}}});
    const int user = m_host.Users().AddUser("Zoë", {MenuRight::Live, {{gate.toStdString(), ChannelRight::Live}}}, role);
    m_host.Users().LogIn("Zoë");

    EXPECT_EQ(UserRoleCommon::LogInUser(), user);
    EXPECT_EQ(UserRoleCommon::LogInUserName(), "Zoë");
    EXPECT_EQ(UserRoleCommon::ActiveChannelRightUser(user, gate), ChannelRight::Live);
    EXPECT_EQ(UserRoleCommon::ChannelRightUser(user, gate), kRoleMask);
    EXPECT_EQ(UserRoleCommon::ActiveChannelRightRole(role, gate), kRoleMask);
    EXPECT_EQ(UserRoleCommon::ChannelRightRole(role, gate), ChannelRight::All);
    EXPECT_EQ(UserRoleCommon::ChannelRightUser(99, gate), 0);

    ULVOUserInfo_t account;
    ASSERT_TRUE(UserRoleCommon::GetUserInfo(user, account));
    EXPECT_EQ(account.rights.menuRights, 1);
    ULVORoleInfo_t roleInfo;
    ASSERT_TRUE(UserRoleCommon::GetRoleInfo(account.base.roleId, roleInfo));
    EXPECT_STREQ(roleInfo.base.name, "night");
    EXPECT_EQ(roleInfo.rights.menuRights, 2);
    EXPECT_FALSE(UserRoleCommon::GetUserInfo(99, account) || UserRoleCommon::GetRoleInfo(99, roleInfo));
}

TEST_F(UserRole, FirstStartEndsWithAPasswordOrASecondAccount)
{
    const auto setPassword = [&](const QString& text) {
        ULVOUserInfo_t::Base account;
        m_host.Users().GetUserBase(host::UserStore::kAdministratorId, account);
        UserRoleCommon::CopyQStringToCharArray(text, account.password, sizeof account.password);
        m_host.Users().SetUserBase(host::UserStore::kAdministratorId, account);
    };
    setPassword("encoded");
    EXPECT_FALSE(UserRoleCommon::IsFirstStart());
    setPassword("");
    EXPECT_TRUE(UserRoleCommon::IsFirstStart());
    m_host.Users().AddUser("guard", {});
    EXPECT_FALSE(UserRoleCommon::IsFirstStart());
}

TEST_F(UserRole, MenuRightsMapToModulesAndBack)
{
    EXPECT_EQ(UserRoleCommon::GetMenuModuleIndex(0x8000, true), 22);
    EXPECT_EQ(UserRoleCommon::GetMenuModuleIndex(Module_DataSearch, false), qint64{MenuRight::DataSearch});
    EXPECT_EQ(UserRoleCommon::GetMenuModuleIndex(0x10, true), -1);
    EXPECT_EQ(UserRoleCommon::GetMenuModuleIndex(1, false), -1);
}

TEST_F(UserRole, MenuListIsFixedOnceTheHostHasNamedModules)
{
    EXPECT_TRUE(UserRoleCommon::MenuRights().isEmpty());
    QCommon::SetModuleNames({{0, "Live"}, {1, "Without right"}, {22, "Log"}});
    EXPECT_EQ(UserRoleCommon::MenuRights(), (QList<qint64>{0x1, 0x8000}));

    QCommon::SetModuleNames({{6, "Playback"}});
    EXPECT_EQ(UserRoleCommon::MenuRights().size(), 2);
    EXPECT_EQ(UserRoleCommon::StrMenuRights(), (QList<QString>{"Live", "Log"}));
}

TEST_F(UserRole, DisabledSolutionRefusesItsRights)
{
    QSystem::GetInstance()->SetEnabledSolutions({"Monitor", "datasearch"});
    for (const qint64 right : {0x2, 0x4, 0x10})
        EXPECT_TRUE(UserRoleCommon::IsSolutioniMenuRight(right)) << right;
    for (const qint64 right : {0x8LL, 0xALL, 1LL << 41})
        EXPECT_FALSE(UserRoleCommon::IsSolutioniMenuRight(right)) << right;
}

TEST(UserRoleWithoutHost, AnswersAreEmpty)
{
    ULVOUserInfo_t account;
    ULVORoleInfo_t role;
    EXPECT_EQ(UserRoleCommon::LogInUser(), 0);
    EXPECT_EQ(UserRoleCommon::LogInUserName(), "");
    EXPECT_FALSE(UserRoleCommon::IsFirstStart());
    EXPECT_FALSE(UserRoleCommon::GetUserInfo(1, account) || UserRoleCommon::GetRoleInfo(1, role));
    for (const auto mask : {UserRoleCommon::ChannelRightUser, UserRoleCommon::ActiveChannelRightUser,
                            UserRoleCommon::ChannelRightRole, UserRoleCommon::ActiveChannelRightRole}) {
        EXPECT_EQ(mask(1, "1$1$0$0"), 0);
    }
}

TEST(UserRoleWithoutHost, CopyWritesNothingWithoutRoom)
{
    char buffer[] = "###";
    UserRoleCommon::CopyQStringToCharArray("abcd", buffer, -1);
    EXPECT_STREQ(buffer, "###");
    UserRoleCommon::CopyQStringToCharArray("abcd", buffer, 3);
    EXPECT_STREQ(buffer, "ab");
}

TEST(UserRoleWithoutHost, ANameThatFillsItsWholeFieldIsReadWithinIt)
{
    // A login module that fills the name to the field's end, with no terminating zero, and more text behind it.
    struct FullName : KWX::IClientInitComponent
    {
        int GetLoginInfo(KWX::Login_Info* info) const override
        {
            info->userId = 3;
            std::memset(info->userName, 'n', sizeof info->userName);
            std::memcpy(info->userName + sizeof info->userName - 2, "\xC3\xAB", 2); // ë, in the last two bytes
            return 0;
        }
    } login;
    KWX::IClientInitComponent* before = g_ModuleManager.pLoginModule;
    g_ModuleManager.pLoginModule = &login;
    const QString name = UserRoleCommon::LogInUserName();
    g_ModuleManager.pLoginModule = before;
    EXPECT_EQ(name, QString(214, 'n') + QStringLiteral("\u00EB"));
}
