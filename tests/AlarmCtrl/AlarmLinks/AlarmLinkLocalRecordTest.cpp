#include "AlarmCtrl/AlarmLinks/AlarmLinkRecord/AlarmLinkLocalRecord.h"
#include "Common/ModuleManager.h"
#include "LinkageFixture.h"
#include "PicAccessCtrl/QPicAccessCtrl.h"
#include "PicAccessCtrl/RecordFolder.h"
#include "System/qsystem.h"
#include "host/media/Context.h"
#include "host/media/MediaComponents.h"
#include "host/media/Recordings.h"
#include "support/Files.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

class LocalRecording : public LinkageFixture
{
protected:
    LocalRecording()
    {
        QSystem::GetInstance()->m_SystemSetting.m_strRecordPath = m_records;
        g_ModuleManager.pPicAccessCtrl = &m_pictures;
        // Only the linkage under test records; the next start of the library makes all of them again.
        AlarmEventManager::SetLinkageFactory({});
        EXPECT_EQ(Manager().Init(&m_host.Sdk()), 0);
        m_recorder.InitComponent(AlarmEventManager::Instance(), AlarmSchemeManager::Instance());
    }

    ~LocalRecording() override { g_ModuleManager.pPicAccessCtrl = nullptr; }

    /// The yard camera recorded for `seconds` whenever the gate camera sees motion.
    static void RecordYard(int seconds)
    {
        AlarmVideoLinkInfo video;
        video.tSplitInfo = Grid(1, 1);
        video.mapWndVideo[0] = Window(Camera(kYard), seconds);
        video.mapWndVideo[0].bRecord = true;
        video.mapWndVideo[0].bOpenVideo = false;
        SetLinks(video, {});
    }

    QStringList FilesIn(const QString& folder, const QString& pattern) const
    {
        return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    }

    QString m_records = TempPath("Alarm records");
    QPicAccessCtrl m_pictures;
    AlarmLinkLocalRecord m_recorder;
};

TEST_F(LocalRecording, AnAlarmRecordsTheLinkedCameraWithAPictureAndASecondAlarmExtendsItWithAMark)
{
    RecordYard(2);
    FireMotion();
    ASSERT_TRUE(WaitUntil(
        [&] { return m_recorder.Recordings().size() == 1 && m_recorder.Recordings().first().iRecordId != 0; }));
    QTest::qWait(1000);
    FireMotion();
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.Recordings().value(0).listMark.size() == 1; }));
    EXPECT_EQ(m_recorder.Recordings().size(), 1);
    EXPECT_TRUE(m_recorder.WaitingRecordings().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.Recordings().isEmpty(); }));

    const QString folder = AlarmLinkLocalRecord::RecordFolderOf(Camera(kYard));
    EXPECT_EQ(folder,
              QString("%1/Yard camera_Yard camera_%2@8/").arg(m_records, QDate::currentDate().toString("yyyyMMdd")));
    const QStringList videos = FilesIn(folder, "*.mkv");
    ASSERT_EQ(videos.size(), 1) << qPrintable(QDir(folder).entryList().join(", "));
    const std::optional<host::media::Recording> recording = host::media::Recording::Probe(folder + videos[0]);
    ASSERT_TRUE(recording);
    // From the first alarm to two seconds after the second.
    EXPECT_GE(recording->end - recording->start, 2500000);
    const QJsonArray marks = QJsonDocument::fromJson(ReadFile(folder + videos[0] + ".marks")).array();
    EXPECT_EQ(marks.size(), 2);
    EXPECT_TRUE(WaitUntil([&] { return !FilesIn(folder, "*.jpg").isEmpty(); }));
    ASSERT_EQ(m_host.RecordPreparations().Requests().size(), 1u);
    EXPECT_EQ(m_host.RecordPreparations().Requests()[0].deviceId, kYard);
}

TEST_F(LocalRecording, ABurstOfAlarmsRecordsEachCameraOnce)
{
    RecordYard(20);
    for (int i = 0; i < 20; ++i)
        FireMotion();
    ASSERT_TRUE(WaitUntil(
        [&] { return !m_recorder.Recordings().isEmpty() && m_recorder.Recordings().first().listMark.size() == 19; }));
    EXPECT_EQ(m_recorder.Recordings().size(), 1);
    EXPECT_TRUE(m_recorder.WaitingRecordings().isEmpty());

    // A task's report closes its own recording only.
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.Recordings().first().iRecordId != 0; }));
    const AlarmRecordInfo recording = m_recorder.Recordings().first();
    KWX::Record_Result other{recording.iRecordId + 1, KWX::kFailed, {}};
    m_recorder.OnRecordResult(recording.iSession, &other);
    QTest::qWait(100);
    EXPECT_EQ(m_recorder.Recordings().size(), 1);
    KWX::Record_Result own{recording.iRecordId, KWX::kFailed, {}};
    m_recorder.OnRecordResult(recording.iSession, &own);
    EXPECT_TRUE(WaitUntil([&] { return m_recorder.Recordings().isEmpty(); }));

    FireMotion();
    ASSERT_TRUE(WaitUntil([&] { return !m_recorder.Recordings().isEmpty(); }));
    m_recorder.UninitComponent();
    EXPECT_TRUE(m_recorder.Recordings().isEmpty());
}

TEST_F(LocalRecording, TheAlarmsOwnCameraLinkedForRecordingIsRecordedOnceForTheLongerTime)
{
    AlarmVideoLinkInfo video;
    video.tSplitInfo = Grid(1, 1);
    video.mapWndVideo[0] = Window(Camera(kGate), 5, 1);
    video.mapWndVideo[0].bRecord = true;
    AlarmNotify notify;
    notify.bSaveRecord = true;
    notify.Time = 30;
    SetLinks(video, {}, notify);
    FireMotion();
    ASSERT_TRUE(WaitUntil([&] { return !m_recorder.Recordings().isEmpty(); }));
    QTest::qWait(100);
    ASSERT_EQ(m_recorder.Recordings().size() + m_recorder.WaitingRecordings().size(), 1);
    EXPECT_EQ(m_recorder.Recordings().first().Time, 30);
    EXPECT_EQ(m_recorder.Recordings().first().StreamType, 1);
}

TEST_F(LocalRecording, WithoutTheRightsToRecordNothingIsRecorded)
{
    RecordYard(20);
    host::Rights rights;
    rights.menus = MenuRight::AlarmManager;
    rights.otherChannels = 0;
    LogInAs("watcher", rights);
    struct Seen : IAlarmEventListener
    {
        int OnEventOccur(const AlarmEvent&) override { return ++alarms; }
        int OnEventDisappear(const AlarmEvent&) override { return 0; }
        int alarms = 0;
    } seen;
    Manager().AddListener(&seen);
    FireMotion();
    ASSERT_TRUE(WaitUntil([&] { return seen.alarms == 1; }));
    QTest::qWait(300);
    Manager().DelListener(&seen);
    EXPECT_TRUE(m_recorder.Recordings().isEmpty());
    EXPECT_TRUE(m_recorder.WaitingRecordings().isEmpty());
}

TEST_F(LocalRecording, ARecordTaskThatCannotStartReleasesItsStreamsPortAndWindow)
{
    // A file where the record folder should be: the task is created but cannot write.
    const QString blocked = TempPath("A file for a record folder");
    WriteFile(blocked, "not a folder");
    QSystem::GetInstance()->m_SystemSetting.m_strRecordPath = blocked;
    RecordYard(20);
    const int windowsBefore = QApplication::topLevelWidgets().size();
    FireMotion();
    ASSERT_TRUE(WaitUntil([&] { return m_host.RecordPreparations().Requests().size() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.Recordings().isEmpty(); }));

    EXPECT_TRUE(m_recorder.WaitingRecordings().isEmpty());
    EXPECT_TRUE(m_host.Media().Context().sessions.All().empty());
    EXPECT_TRUE(m_host.Media().Context().ports.All().empty());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_TRUE(QFileInfo(blocked).isFile());
}

TEST(RecordFolderOfAlarms, NamesKeepTheirPercentSignsAndLoseTheirSlashes)
{
    // The folder is built in one pass, so a "%1" in a name is not replaced by the next argument.
    EXPECT_EQ(RecordFolder::ChannelDayStep("Gate %1/2", "Cam:A", QDate(2024, 3, 5), 12), "Gate %1_2_Cam_A_20240305@12");
    EXPECT_EQ(RecordFolder::Root("D:\\Rec\\"), RecordFolder::Root("D:/Rec"));
    EXPECT_FALSE(RecordFolder::Root(QString()).isEmpty());
    EXPECT_NE(RecordFolder::Root(QString()), "/");
}

} // namespace
