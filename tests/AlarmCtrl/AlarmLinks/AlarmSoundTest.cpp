/*
 * Checks which sound an alarm plays, when it gives way to a newer one and when nothing may sound.
 * The linkage gets its sounds from a replaceable maker; here that maker returns sounds which only
 * note their path, loops and stop in a shared list, so no audio device is needed. Alarms go in
 * through the event handlers and wait in a queue until the linkage's timer picks the latest. The
 * type table and the system sound are tested without the fixture.
 */
#include "AlarmCtrl/AlarmLinks/AlarmSound.h"
#include "ActionFixture.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkSound.h"
#include "AlarmCtrl/AlarmLinks/private/SoundTable.h"
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <QAudioDeviceInfo>
#include <QElapsedTimer>
#include <QTimer>

#include <set>

namespace {

/// What the linkage played, in order.
struct Plays
{
    // Shared between the list and the sound, so the test can still read it after the linkage has
    // destroyed the sound.
    struct Play
    {
        QString path;
        int loops = 0;
        bool stopped = false;
    };
    std::vector<std::shared_ptr<Play>> all;
};

class ScriptedSound : public Ambrel::Links::AlarmSound
{
public:
    ScriptedSound(Plays& plays, const QString& path)
        : m_play(std::make_shared<Plays::Play>())
    {
        m_play->path = path;
        plays.all.push_back(m_play);
    }
    void Play(int loops) override { m_play->loops = loops; }
    void Stop() override { m_play->stopped = true; }

private:
    std::shared_ptr<Plays::Play> m_play;
};

class AlarmSoundTest : public LinkActionFixture
{
protected:
    AlarmSoundTest()
    {
        // The maker refers to this fixture, so it has to be in place before the first alarm and
        // removed in the destructor.
        Ambrel::Links::SetAlarmSoundMaker(
            [this](const QString& path) { return std::make_unique<ScriptedSound>(m_plays, path); });
        Settings().m_bGlobalSoundConfig = false;
        Settings().m_bLoop = false;
        Settings().m_strGlobalSoundPath = SoundFile("common.wav");
        // Each index gets a file of its own name, so the path of a played sound tells which index
        // was chosen.
        for (size_t index = 0; index < Settings().m_strAlarmSound.size(); ++index)
            Settings().m_strAlarmSound[index] = SoundFile(QString("kind%1.wav").arg(index));
        EXPECT_EQ(m_sound.InitComponent(Events(), Schemes()), 0);
    }

    ~AlarmSoundTest() override
    {
        // The linkage is shut down first, so nothing can ask for a sound once the maker is gone.
        m_sound.UninitComponent();
        Ambrel::Links::SetAlarmSoundMaker({});
    }

    static QString SoundFile(const QString& name)
    {
        const QString path = TempPath("sounds/" + name);
        WriteFile(path, "RIFF");
        return path;
    }

    static void ArmWithSound(const QString& source, int type, bool sound = true)
    {
        Arm(source, type, [&](AlarmInfo& scheme) { scheme.tNotify.bOpenSound = sound; });
    }

    bool TimerRuns() const { return m_sound.findChild<QTimer*>()->isActive(); }

    Plays m_plays;
    AlarmLinkSound m_sound;
};

} // namespace

TEST(AlarmSoundTable, EverySoundButTheSpareSixBelongsToExactlyOneType)
{
    // A multiset keeps repeats, so two types with the same index would show as a count of 2.
    std::multiset<int> indices;
    for (int type = -1; type < 5000; ++type) {
        if (const auto index = Ambrel::Links::SoundIndexOfType(type))
            indices.insert(*index);
    }
    EXPECT_EQ(Ambrel::Links::SoundTableSize(), 118);
    EXPECT_EQ(indices.size(), 118u);
    // 124 indices without the six from 52 to 57 leave the 118 entries checked above.
    for (int index = 0; index < 124; ++index)
        EXPECT_EQ(indices.count(index), index >= 52 && index <= 57 ? 0u : 1u) << index;
}

TEST_F(AlarmSoundTest, FileFollowsTheTypeTableAndTheCommonSoundRules)
{
    const QString common = Settings().m_strGlobalSoundPath;
    const auto kind = [](int index) { return Settings().m_strAlarmSound[index]; };
    // Types 1 and 100 both play sound 0, though the table gives each index to one type only, so
    // not every choice comes from the table. Several types use the common file even while the
    // global sound is off.
    const std::pair<int, QString> cases[] = {
        {150, kind(95)}, {100, kind(0)}, {140, common}, {25, common},    {27, common},     {42, common},
        {56, common},    {1, kind(0)},   {22, kind(4)}, {302, kind(12)}, {4002, kind(61)},
    };
    for (const auto& [type, file] : cases)
        EXPECT_EQ(AlarmLinkSound::GetSoundFilePath(type), file) << type;
    // With the global sound on, the type no longer matters.
    Settings().m_bGlobalSoundConfig = true;
    EXPECT_EQ(AlarmLinkSound::GetSoundFilePath(150), common);
    EXPECT_EQ(AlarmLinkSound::GetSoundFilePath(302), common);
}

TEST_F(AlarmSoundTest, BurstPlaysOneSoundOfTheLatestAlarm)
{
    const int types[] = {1, 3, 6, 302, 303, 305};
    for (int type : types)
        ArmWithSound(CameraSource(), type);
    for (int type : types)
        m_sound.OnEventOccur(Alarm(CameraSource(), type));
    ASSERT_TRUE(WaitUntil([&] { return !m_plays.all.empty(); }));
    // Time for a second sound to start, if the earlier alarms of the burst were still to be
    // played. They are dropped, not played one after another.
    QTest::qWait(300);
    ASSERT_EQ(m_plays.all.size(), 1u);
    // Sound 17 belongs to type 305, the last alarm of the burst.
    EXPECT_EQ(m_plays.all[0]->path, Settings().m_strAlarmSound[17]);
    EXPECT_EQ(m_plays.all[0]->loops, 1);
    EXPECT_EQ(m_sound.PendingCount(), 0);
    // Once the burst is played the timer rests.
    EXPECT_TRUE(WaitUntil([&] { return !TimerRuns(); }));
}

TEST_F(AlarmSoundTest, NewerAlarmReplacesTheSoundOnlyAfterItHeldThreeSeconds)
{
    Settings().m_bLoop = true;
    ArmWithSound(CameraSource(), 1);
    ArmWithSound(CameraSource(), 3);
    m_sound.OnEventOccur(Alarm(CameraSource(), 1));
    ASSERT_TRUE(WaitUntil([&] { return m_plays.all.size() == 1; }));
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    // With looping on a sound is started with 10 loops, otherwise with 1.
    EXPECT_EQ(m_plays.all[0]->loops, 10);
    QTest::qWait(1000);
    // This alarm comes about one second into the hold, so it has to wait for the rest of it before
    // it may replace the first.
    m_sound.OnEventOccur(Alarm(CameraSource(), 3));
    ASSERT_TRUE(WaitUntil([&] { return m_plays.all.size() == 2; }));
    EXPECT_GT(sinceFirst.elapsed(), AlarmLinkSound::kHoldMs);
    EXPECT_TRUE(m_plays.all[0]->stopped);
    EXPECT_EQ(m_plays.all[1]->path, Settings().m_strAlarmSound[2]);
}

TEST_F(AlarmSoundTest, SwitchSilencesAtOnceAndAlarmsMeanwhileNeverSound)
{
    ArmWithSound(CameraSource(), 1);
    m_sound.OnEventOccur(Alarm(CameraSource(), 1));
    ASSERT_TRUE(WaitUntil([&] { return m_sound.HasSound(); }));
    AlarmEventStatusManager* status = Events()->GetEventStatusManager();
    status->DisableSound(true);
    // Checked without waiting: the sound must already be stopped when DisableSound returns.
    EXPECT_TRUE(m_plays.all[0]->stopped);
    EXPECT_FALSE(m_sound.HasSound());
    m_sound.OnEventOccur(Alarm(CameraSource(), 1));
    QTest::qWait(300);
    EXPECT_EQ(m_sound.PendingCount(), 0);
    status->DisableSound(false);
    // The alarm that came during the silence was dropped, so switching on again must not play it
    // late.
    QTest::qWait(300);
    EXPECT_EQ(m_plays.all.size(), 1u);
    // Only alarms after the switch came back on sound again.
    m_sound.OnEventOccur(Alarm(CameraSource(), 1));
    EXPECT_TRUE(WaitUntil([&] { return m_plays.all.size() == 2; }));
}

TEST_F(AlarmSoundTest, AlarmsWithoutSoundOrDisappearingLeaveTheSoundAlone)
{
    ArmWithSound(CameraSource(), 1, false);
    ArmWithSound(CameraSource(), 3);
    AlarmEvent inactive = Alarm(DoorSource(), 150); // no scheme
    m_sound.OnEventOccur(Alarm(CameraSource(), 1));
    m_sound.OnACSEventOccur(inactive);
    // Type 3 is armed with sound, so only the fact that the alarm disappears keeps it silent.
    m_sound.OnEventDisappear(Alarm(CameraSource(), 3));
    QTest::qWait(300);
    EXPECT_TRUE(m_plays.all.empty());
    EXPECT_FALSE(TimerRuns());

    // An access-control event sounds like an alarm.
    ArmWithSound(DoorSource(), 150);
    m_sound.OnACSEventOccur(Alarm(DoorSource(), 150));
    ASSERT_TRUE(WaitUntil([&] { return m_plays.all.size() == 1; }));
    EXPECT_EQ(m_plays.all[0]->path, Settings().m_strAlarmSound[95]);
    // The end of an alarm does not cut off the sound it started.
    m_sound.OnEventDisappear(Alarm(DoorSource(), 150));
    QTest::qWait(200);
    EXPECT_FALSE(m_plays.all[0]->stopped);
}

TEST_F(AlarmSoundTest, MissingFileStopsThePreviousSoundAndPlaysNothing)
{
    ArmWithSound(CameraSource(), 1);
    ArmWithSound(CameraSource(), 3);
    m_sound.OnEventOccur(Alarm(CameraSource(), 1));
    ASSERT_TRUE(WaitUntil([&] { return m_sound.HasSound(); }));
    // The file vanishes after it was configured, so its absence has to be noticed when the sound
    // is about to play.
    QFile::remove(Settings().m_strAlarmSound[2]);
    // Once the hold is over the next alarm is dealt with at once. The old sound is stopped even
    // though no new one can follow.
    QTest::qWait(AlarmLinkSound::kHoldMs);
    m_sound.OnEventOccur(Alarm(CameraSource(), 3));
    ASSERT_TRUE(WaitUntil([&] { return !m_sound.HasSound(); }));
    EXPECT_TRUE(m_plays.all[0]->stopped);
    EXPECT_EQ(m_plays.all.size(), 1u);
}

TEST_F(AlarmSoundTest, QueueKeepsTheLatestAlarmsWhileASoundHolds)
{
    ArmWithSound(CameraSource(), 1);
    ArmWithSound(CameraSource(), 3);
    m_sound.OnEventOccur(Alarm(CameraSource(), 1));
    ASSERT_TRUE(WaitUntil([&] { return m_sound.HasSound(); }));
    // With the type 3 alarm below, 1500 alarms arrive during the hold. The queue must drop the
    // oldest at its limit, or the last one would be lost and sound 2 would never play.
    for (int i = 0; i < 1499; ++i)
        m_sound.OnEventOccur(Alarm(CameraSource(), 1));
    m_sound.OnEventOccur(Alarm(CameraSource(), 3));
    ASSERT_TRUE(WaitUntil([&] { return m_sound.PendingCount() == AlarmLinkSound::kMaxPending; }));
    ASSERT_TRUE(WaitUntil([&] { return m_plays.all.size() == 2; }));
    EXPECT_EQ(m_plays.all[1]->path, Settings().m_strAlarmSound[2]);
}

TEST(AlarmSystemSound, MachineWithoutAudioPlaysNothingAndSaysSoOnce)
{
    if (!QAudioDeviceInfo::defaultOutputDevice().isNull())
        GTEST_SKIP() << "this machine has an audio output";
    LogCapture log;
    const QString path = TempPath("quiet.wav");
    WriteFile(path, "RIFF");
    for (int i = 0; i < 3; ++i) {
        // Each pass makes a new sound, so the fact that the message was already logged must be
        // remembered outside the object.
        auto sound = Ambrel::Links::MakeSystemSound(path);
        sound->Play(1);
        sound->Stop();
    }
    EXPECT_EQ(log.Count("no audio output"), 1);
}
