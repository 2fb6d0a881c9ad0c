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
#include "support/Turns.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <numeric>
#include <thread>
#include <vector>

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

    /// No recording is open or still closing.
    bool AllClosed() const { return m_recorder.Recordings().isEmpty() && m_recorder.ClosingRecordings().isEmpty(); }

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
    ASSERT_TRUE(WaitUntil([&] { return AllClosed(); }));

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

TEST_F(LocalRecording, TwoWindowsOfOneAlarmThatLinkACameraNotYetOpenRecordItTwiceAndALaterAlarmExtendsTheFirst)
{
    AlarmVideoLinkInfo video;
    video.tSplitInfo = Grid(1, 2);
    for (int index : {0, 1}) {
        video.mapWndVideo[index] = Window(Camera(kYard), 20);
        video.mapWndVideo[index].bRecord = true;
        video.mapWndVideo[index].bOpenVideo = false;
    }
    SetLinks(video, {});
    FireMotion();
    FireMotion();
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.Recordings().size() == 2; }));
    EXPECT_TRUE(m_recorder.WaitingRecordings().isEmpty());
    for (const AlarmRecordInfo& recording : m_recorder.Recordings())
        EXPECT_EQ(recording.strLinkDevID, Camera(kYard));
    // The second alarm found the first one's recordings opened or waiting, and its two windows took it into them.
    int marks = 0;
    for (const AlarmRecordInfo& recording : m_recorder.Recordings())
        marks += recording.listMark.size();
    EXPECT_EQ(marks, 2);
    m_recorder.UninitComponent();
}

/// The real-stream component as the recorder sees it, counting what it is asked for. It stands in for the host's
/// for as long as it lives.
struct CountedStreams : KWX::IRealStreamComponent
{
    CountedStreams()
        : real(*g_ModuleManager.pRealStreamModule)
    {
        g_ModuleManager.pRealStreamModule = this;
    }
    ~CountedStreams() override { g_ModuleManager.pRealStreamModule = &real; }
    int SetProtocolType(int protocol, int scope) override { return real.SetProtocolType(protocol, scope); }
    int GetStream(const char* cameraId, int streamType, KWX::StreamSink sink, void* sinkComponent, void* user,
                  int streamParam1, int streamParam2) override
    {
        ++requested;
        return real.GetStream(cameraId, streamType, sink, sinkComponent, user, streamParam1, streamParam2);
    }
    int CloseStream(long session) override
    {
        ++closed;
        return real.CloseStream(session);
    }
    int AddListener(KWX::IRealStreamListener* listener, void* owner) override
    {
        return real.AddListener(listener, owner);
    }
    int RemoveListener(KWX::IRealStreamListener* listener, void* owner) override
    {
        return real.RemoveListener(listener, owner);
    }

    KWX::IRealStreamComponent& real;
    int requested = 0;
    int closed = 0;
};

TEST_F(LocalRecording, ANotificationWithoutTimeOpensTheOwnCameraAndClosesItAtTheFirstCheck)
{
    AlarmNotify notify;
    notify.bSaveRecord = true;
    notify.Time = 0;
    notify.StreamType = 1;
    SetLinks({}, {}, notify);
    CountedStreams streams;
    FireMotion();
    // The record stream and the picture stream are asked for, and both closed again.
    ASSERT_TRUE(WaitUntil([&] { return streams.requested == 2 && streams.closed == 2; }));
    EXPECT_TRUE(m_recorder.Recordings().isEmpty());
    EXPECT_TRUE(m_recorder.WaitingRecordings().isEmpty());
    EXPECT_TRUE(m_host.RecordPreparations().Requests().empty());
}

/// The record-access component as the recorder sees it, each mark and each stop taking at least the time given and
/// counted by turn of the event loop. It stands in for the host's for as long as it lives.
struct SlowRecords : KWX::IRecordAccessComponent
{
    SlowRecords(std::chrono::milliseconds markCost, std::chrono::milliseconds stopCost)
        : real(*g_ModuleManager.pRecordAccessModule)
        , markCost(markCost)
        , stopCost(stopCost)
    {
        g_ModuleManager.pRecordAccessModule = this;
    }
    ~SlowRecords() override { g_ModuleManager.pRecordAccessModule = &real; }
    int AddListener(KWX::IRecordAccessListen* listener, void* owner) override
    {
        return real.AddListener(listener, owner);
    }
    int RemoveListener(KWX::IRecordAccessListen* listener) override { return real.RemoveListener(listener); }
    KWX::StreamSink GetRecordSink() override { return real.GetRecordSink(); }
    int CreateLocalRecord(long session, const char* cameraId, int streamType, const char* folder,
                          const char* deviceName, const char* channelName, void* owner, int mode) override
    {
        return real.CreateLocalRecord(session, cameraId, streamType, folder, deviceName, channelName, owner, mode);
    }
    int CreateAlarmRecord(long session, const char* cameraId, int streamType, int alarmType, qint64 alarmTime,
                          const char* alarmSourceId, const char* folder, const char* deviceName,
                          const char* channelName, void* owner, int mode) override
    {
        return real.CreateAlarmRecord(session, cameraId, streamType, alarmType, alarmTime, alarmSourceId, folder,
                                      deviceName, channelName, owner, mode);
    }
    int StartLocalRecord(int recordId, bool forAlarm) override { return real.StartLocalRecord(recordId, forAlarm); }
    int StopLocalRecord(int recordId) override
    {
        std::this_thread::sleep_for(stopCost);
        stops.Count();
        marksAtStop[recordId] = marksOf[recordId];
        return real.StopLocalRecord(recordId);
    }
    int AddAlarmMark(int recordId, int alarmType, const char* alarmSourceId, quint32 alarmTime) override
    {
        if (const std::function<void()> call = std::exchange(duringFirstMark, {}))
            call();
        std::this_thread::sleep_for(markCost);
        marks.Count();
        ++marksOf[recordId];
        return real.AddAlarmMark(recordId, alarmType, alarmSourceId, alarmTime);
    }
    std::string GetLocalRecordFile(int recordId) override { return real.GetLocalRecordFile(recordId); }

    static int Most(const TurnCounts& counts)
    {
        return counts.turns.empty() ? 0 : *std::max_element(counts.turns.begin(), counts.turns.end());
    }

    KWX::IRecordAccessComponent& real;
    std::chrono::milliseconds markCost;
    std::chrono::milliseconds stopCost;
    std::map<int, int> marksOf;     ///< By task: the marks handed to it.
    std::map<int, int> marksAtStop; ///< By task: the marks it had been handed when it was stopped.
    std::function<void()> duringFirstMark;
    TurnCounts marks;
    TurnCounts stops;
};

TEST_F(LocalRecording, RecordingsThatEndTogetherCloseAtOneCheckUnlessTheyTakeLongerThanACheckHas)
{
    using std::chrono::milliseconds;
    // The yard camera at four stream types: four recordings, which an alarm starts and later ones extend together.
    constexpr int kRecordings = 4;
    constexpr int kCheckMs = int(AlarmLinkLocalRecord::kCloseTickBudgetUs / 1000);
    struct Case
    {
        const char* name;
        int marks;
        milliseconds markCost;
        milliseconds stopCost;
        /// The checks that stop them. Their start times are taken one window after another, so a check may fall
        /// between them.
        std::size_t leastChecks;
        std::size_t mostChecks;
        /// Of a check, with room for its first piece of work, which always goes, and the one that crosses its time.
        int mostMarksPerCheck;
    };
#ifdef AMBREL_SANITIZED
    // There the host's own stops take longer than a check has.
    constexpr std::size_t kMostChecksOfQuickCloses = kRecordings;
#else
    constexpr std::size_t kMostChecksOfQuickCloses = 2;
#endif
    const Case cases[] = {
        {"a few marks", 1, milliseconds(0), milliseconds(0), 1, kMostChecksOfQuickCloses, kRecordings},
        // Each recording's marks fit a check, all of them do not: they go on from where the check before got to.
        {"marks that take longer together than a check has", 3 * kCheckMs / 2, milliseconds(1), milliseconds(0), 2,
         kRecordings, kCheckMs + 1},
        {"stops that take longer than a check has", 1, milliseconds(0), milliseconds(kCheckMs * 3 / 2), kRecordings,
         kRecordings, kRecordings},
    };
    AlarmVideoLinkInfo video;
    video.tSplitInfo = Grid(2, 2);
    for (int window = 0; window < kRecordings; ++window) {
        video.mapWndVideo[window] = Window(Camera(kYard), 3, window);
        video.mapWndVideo[window].bRecord = true;
        video.mapWndVideo[window].bOpenVideo = false;
    }
    SetLinks(video, {});
    const QString folder = AlarmLinkLocalRecord::RecordFolderOf(Camera(kYard));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        FireMotion();
        ASSERT_TRUE(WaitUntil([&] {
            const QList<AlarmRecordInfo>& recordings = m_recorder.Recordings();
            return recordings.size() == kRecordings &&
                   std::all_of(recordings.begin(), recordings.end(),
                               [](const auto& recording) { return recording.iRecordId != 0; });
        }));
        SlowRecords records(c.markCost, c.stopCost);
        for (int i = 0; i < c.marks; ++i)
            FireMotion();
        ASSERT_TRUE(WaitUntil([&] {
            const QList<AlarmRecordInfo>& recordings = m_recorder.Recordings();
            return std::all_of(recordings.begin(), recordings.end(),
                               [&](const auto& recording) { return recording.listMark.size() == c.marks; });
        }));
        ASSERT_TRUE(WaitUntil([&] { return AllClosed(); }));
        EXPECT_EQ(std::accumulate(records.stops.turns.begin(), records.stops.turns.end(), 0), kRecordings);
        EXPECT_GE(records.stops.turns.size(), c.leastChecks);
        EXPECT_LE(records.stops.turns.size(), c.mostChecks);
        EXPECT_LE(SlowRecords::Most(records.marks), c.mostMarksPerCheck);
        // Each task has all its marks before it is stopped.
        ASSERT_EQ(records.marksAtStop.size(), std::size_t(kRecordings));
        for (const auto& [task, marks] : records.marksAtStop)
            EXPECT_EQ(marks, c.marks) << task;
        const QStringList videos = FilesIn(folder, "*.mkv");
        ASSERT_EQ(videos.size(), kRecordings) << qPrintable(QDir(folder).entryList().join(", "));
        for (const QString& name : videos)
            EXPECT_EQ(QJsonDocument::fromJson(ReadFile(folder + name + ".marks")).array().size(), c.marks + 1)
                << qPrintable(name);
    }
}

/// The yard camera at `count` stream types, each recording opened with its task and marked `marks` times at `records`.
class EndingRecordings : public LocalRecording
{
protected:
    void Open(int count, int marks)
    {
        AlarmVideoLinkInfo video;
        video.tSplitInfo = Grid(2, 2);
        for (int window = 0; window < count; ++window) {
            video.mapWndVideo[window] = Window(Camera(kYard), 20, window);
            video.mapWndVideo[window].bRecord = true;
            video.mapWndVideo[window].bOpenVideo = false;
        }
        SetLinks(video, {});
        FireMotion();
        ASSERT_TRUE(WaitUntil([&] {
            const QList<AlarmRecordInfo>& recordings = m_recorder.Recordings();
            return recordings.size() == count &&
                   std::all_of(recordings.begin(), recordings.end(), [](const auto& r) { return r.iRecordId != 0; });
        }));
        for (int i = 0; i < marks; ++i)
            FireMotion();
        ASSERT_TRUE(WaitUntil([&] {
            const QList<AlarmRecordInfo>& recordings = m_recorder.Recordings();
            return std::all_of(recordings.begin(), recordings.end(),
                               [&](const auto& r) { return r.listMark.size() == marks; });
        }));
    }

    QList<int> Sessions() const
    {
        QList<int> sessions;
        for (const AlarmRecordInfo& recording : m_recorder.Recordings())
            sessions.append(recording.iSession);
        return sessions;
    }

    /// Each task was handed each of its marks once, all before it was stopped.
    void ExpectEveryMarkOnceBeforeTheStop(const SlowRecords& records, int count, int marks)
    {
        ASSERT_TRUE(WaitUntil([&] { return AllClosed(); }));
        ASSERT_EQ(records.marksAtStop.size(), std::size_t(count));
        for (const auto& [task, handed] : records.marksAtStop) {
            EXPECT_EQ(handed, marks) << task;
            EXPECT_EQ(records.marksOf.at(task), marks) << task;
        }
    }
};

TEST_F(EndingRecordings, StreamReportsThatComeTogetherCloseNoMoreAtOnceThanACheck)
{
    using std::chrono::milliseconds;
    constexpr int kRecordings = 4;
    constexpr int kMarks = 15;
    constexpr int kCheckMs = int(AlarmLinkLocalRecord::kCloseTickBudgetUs / 1000);
    Open(kRecordings, kMarks);
    SlowRecords records(milliseconds(1), milliseconds(0));
    // The device goes: its streams report together, and so do the streams of others that the linkage does not hold.
    for (const int session : Sessions()) {
        m_recorder.OnStreamRunState(7, session, nullptr);
        m_recorder.OnStreamRunState(7, -100 - session, nullptr);
    }
    int handedAtOnce = -1;
    QObject context;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            handedAtOnce = 0;
            for (const auto& [task, handed] : records.marksOf)
                handedAtOnce += handed;
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&] { return handedAtOnce >= 0; }));
    EXPECT_TRUE(m_recorder.Recordings().isEmpty());
    // A check's time, the mark that crosses it, and no more.
    EXPECT_LE(handedAtOnce, kCheckMs + 1);
    ExpectEveryMarkOnceBeforeTheStop(records, kRecordings, kMarks);
}

TEST_F(EndingRecordings, AHostCallThatRunsAnEventLoopHandsEachMarkOnce)
{
    using std::chrono::milliseconds;
    constexpr int kRecordings = 2;
    constexpr int kMarks = 3;
    Open(kRecordings, kMarks);
    SlowRecords records(milliseconds(0), milliseconds(0));
    const QList<int> sessions = Sessions();
    // While the first mark is handed, the other stream ends and its report comes in.
    records.duringFirstMark = [&] {
        m_recorder.OnStreamRunState(7, sessions[1], nullptr);
        QCoreApplication::processEvents();
    };
    m_recorder.OnStreamRunState(7, sessions[0], nullptr);
    ExpectEveryMarkOnceBeforeTheStop(records, kRecordings, kMarks);
}

TEST_F(LocalRecording, TheFolderKeepsTheDeviceNameUpTo99Bytes)
{
    const auto accents = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "\xc3\xa9";
        return text;
    };
    struct Case
    {
        int letters; ///< Two bytes each.
        int kept;
    };
    const QString day = QDate::currentDate().toString("yyyyMMdd");
    // The device manager's name has at most 50 characters; the folder keeps 99 bytes of it, whole characters only.
    for (const Case c : {Case{40, 40}, Case{50, 49}}) {
        SCOPED_TRACE(c.letters);
        host::Device gate = *m_host.Devices().Find(kGate);
        gate.name = accents(c.letters);
        m_host.Devices().Add(gate);
        m_host.Devices().Flush();
        const QString channel = QString::fromStdString(m_host.Devices().Find(kGate)->channels[0].name);
        EXPECT_EQ(AlarmLinkLocalRecord::RecordFolderOf(Camera(kGate)),
                  QString("%1/%2_%3_%4@7/").arg(m_records, QString::fromStdString(accents(c.kept)), channel, day));
    }
}

TEST_F(LocalRecording, AStreamReportOfAnyKindClosesItsRecording)
{
    const QMetaObject& meta = AlarmLinkLocalRecord::staticMetaObject;
    EXPECT_GE(meta.indexOfSignal("SignalCloseRecord(int)"), 0);
    EXPECT_GE(meta.indexOfSlot("OnCloseRecord(int)"), 0);
    RecordYard(20);
    FireMotion();
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.Recordings().size() == 1; }));
    m_recorder.OnStreamRunState(7, m_recorder.Recordings().first().iSession, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return m_recorder.Recordings().isEmpty(); }));
    // In the same call, not at a later check.
    EXPECT_TRUE(m_recorder.ClosingRecordings().isEmpty());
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
    ASSERT_TRUE(WaitUntil([&] { return AllClosed(); }));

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
    // A picture folder keeps 50 bytes of the device name, a recording's 99; neither splits a character.
    const std::string name = std::string(49, 'a') + "\xc3\xa9" + std::string(60, 'b');
    struct Case
    {
        int bytes;
        std::size_t kept;
    };
    for (const Case c :
         {Case{RecordFolder::kPictureDeviceNameBytes, 49}, Case{RecordFolder::kRecordingDeviceNameBytes, 99}}) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(RecordFolder::ChannelDayStep(name, "Cam", QDate(2024, 3, 5), 12, c.bytes),
                  QString::fromStdString(name.substr(0, c.kept)) + "_Cam_20240305@12");
    }
    EXPECT_FALSE(RecordFolder::Root(QString()).isEmpty());
    EXPECT_NE(RecordFolder::Root(QString()), "/");
}

} // namespace
