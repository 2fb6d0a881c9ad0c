/*
 * Fires motion alarms through the alarm manager and checks two of their effects, a played sound
 * and a sent mail, each of which must gather a burst into one. ArmMotion stores the scheme that
 * switches either effect on, and the system settings, which are shared by the whole process,
 * supply the sound path or the mail account; both are in place before the first alarm fires.
 * Results come asynchronously, so a test waits for the first one and then keeps the event loop
 * running to catch a surplus one.
 */
#include "AlarmCtrl/AlarmLinks/AlarmSound.h"
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"
#include "LinkageFixture.h"
#include "MailServer.h"
#include "System/qsystem.h"
#include "support/Files.h"

namespace {

/// Counts what the sound linkage that the manager made plays.
struct CountedSound : Ambrel::Links::AlarmSound
{
    // The counters live in the test, so the counts can still be read after the sound object is
    // gone.
    CountedSound(int& plays, int& stops)
        : m_plays(plays)
        , m_stops(stops)
    {}
    void Play(int) override { ++m_plays; }
    void Stop() override { ++m_stops; }
    int& m_plays;
    int& m_stops;
};

class SoundAndMailFromTheSdk : public LinkageFixture
{
protected:
    void ArmMotion(bool sound, bool mail)
    {
        AlarmInfo scheme;
        scheme.bOpen = true;
        scheme.tNotify.bOpenSound = sound;
        scheme.tNotify.bSendEmail = mail;
        ASSERT_EQ(AlarmSchemeManager::Instance()->ModifyAlarmScheme(AlarmTypeInfo(Camera(kGate), kMotion), scheme), 0);
    }
};

} // namespace

TEST_F(SoundAndMailFromTheSdk, BurstOfAlarmsPlaysOneSoundThatTheSwitchSilences)
{
    int plays = 0;
    int stops = 0;
    Ambrel::Links::SetAlarmSoundMaker([&](const QString&) { return std::make_unique<CountedSound>(plays, stops); });
    tagSystemSetting& settings = QSystem::GetInstance()->m_SystemSetting;
    settings.m_bGlobalSoundConfig = true;
    settings.m_strGlobalSoundPath = TempPath("burst.wav");
    WriteFile(settings.m_strGlobalSoundPath, "RIFF");
    ArmMotion(true, false);
    for (int i = 0; i < 10; ++i)
        FireMotion();
    ASSERT_TRUE(WaitUntil([&] { return plays == 1; }));
    QTest::qWait(500);
    EXPECT_EQ(plays, 1);
    // The running sound must stop within this call, as the count of stops is checked without
    // waiting.
    Manager().GetEventStatusManager()->DisableSound(true);
    EXPECT_EQ(stops, 1);
    // One more alarm shows that the switch also keeps new sounds from starting, not just the
    // current one.
    FireMotion();
    QTest::qWait(500);
    EXPECT_EQ(plays, 1);
    // The maker refers to plays and stops, which end with this test, so it must not stay
    // installed.
    Ambrel::Links::SetAlarmSoundMaker({});
}

TEST_F(SoundAndMailFromTheSdk, ThreeAlarmsReachTheServerAsOneMail)
{
    MailServer server;
    if (!server.IsRunning())
        GTEST_SKIP() << "no loopback mail server (python3-aiosmtpd)";
    tagSystemSetting& settings = QSystem::GetInstance()->m_SystemSetting;
    settings.m_bSMTPSwitch = true;
    settings.m_strSMTPServer = "127.0.0.1";
    settings.m_iSMTPPort = server.Port();
    settings.m_strSMTPSender = "client@example.com";
    settings.m_lstSMTPReceiver = QStringList{"night@example.com"};
    settings.m_iEmailSendInterval = 2;
    ArmMotion(false, true);
    for (int i = 0; i < 3; ++i)
        FireMotion();
    ASSERT_TRUE(WaitUntil([&] { return server.Mails().size() == 1; }));
    // Keeps waiting after the first mail, so that a second one with left-over alarms would be
    // noticed.
    QTest::qWait(2500);
    ASSERT_EQ(server.Mails().size(), 1);
    EXPECT_TRUE(server.Mails()[0].subject.endsWith("have been appear 3 alarms"))
        << qPrintable(server.Mails()[0].subject);
    // The camera's name stands once for each alarm, so 3 shows that the merged mail lists them
    // all.
    EXPECT_EQ(server.Mails()[0].body.count("Gate camera"), 3);
}
