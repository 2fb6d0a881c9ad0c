/*
 * Checks the questions about channel and menu rights. They come in two forms: one asks about the
 * user who is logged in, the other names a user by id. The tests grant a few rights, ask with both
 * forms, and ask again after logout and with no host at all.
 */
#include "Common/qcommon.h"
#include "support/HostFixture.h"

using Rights = HostFixture;

TEST_F(Rights, GuardHoldsOnlyWhatWasGrantedAndNothingAfterLogout)
{
    const std::string gate = AddCamera("Gate").toStdString();
    const std::string vault = AddCamera("Vault").toStdString();
    // The guard gets one menu right and live view on one camera; the id is kept for the questions
    // after logout.
    const int guard = LogInAs("guard", {MenuRight::DataSearch, {{gate, ChannelRight::Live}}});

    EXPECT_TRUE(QCommon::CheckChannelRight(gate.c_str(), ChannelRight::Live));
    EXPECT_FALSE(QCommon::CheckChannelRight(gate.c_str(), ChannelRight::Playback));
    EXPECT_FALSE(QCommon::CheckChannelRight(vault.c_str(), ChannelRight::Live));
    EXPECT_TRUE(QCommon::CheckMenuRight(MenuRight::DataSearch));
    EXPECT_FALSE(QCommon::CheckMenuRight(MenuRight::Playback));

    m_host.Users().LogOut();
    EXPECT_FALSE(QCommon::CheckChannelRight(gate.c_str(), ChannelRight::Live));
    EXPECT_FALSE(QCommon::CheckMenuRight(MenuRight::DataSearch));
    // The grants belong to the user and outlast the login: asking by id still finds them, while
    // the form for the current user refuses.
    EXPECT_TRUE(QCommon::CheckChannelRight(guard, 0, gate.c_str(), ChannelRight::Live));
    EXPECT_TRUE(QCommon::CheckMenuRight(guard, 0, MenuRight::DataSearch));
}

TEST_F(Rights, NotEvenTheAdministratorHasThemOnNoChannel)
{
    // Nobody is logged in by this test, so the fixture's own user asks. An empty or null channel
    // id is refused whoever that is.
    EXPECT_FALSE(QCommon::CheckChannelRight("", ChannelRight::Live));
    EXPECT_FALSE(QCommon::CheckChannelRight(nullptr, ChannelRight::Live));
}

// Uses no fixture, so there is no host to ask, and both forms must answer with a refusal.
TEST(WithoutHost, EveryRightIsRefused)
{
    EXPECT_FALSE(QCommon::CheckChannelRight("1$1$0$0", ChannelRight::Live));
    EXPECT_FALSE(QCommon::CheckChannelRight(1, 1, "1$1$0$0", ChannelRight::Live));
    EXPECT_FALSE(QCommon::CheckMenuRight(MenuRight::Live));
    EXPECT_FALSE(QCommon::CheckMenuRight(1, 1, MenuRight::Live));
}
