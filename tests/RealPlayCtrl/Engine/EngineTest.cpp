/*
 * Runs the whole engine on scripted stream, render, talk, draw and playback components that write
 * their calls into one shared journal. Each test opens cells, triggers a close, reopen, talk or
 * replay, and then compares the journal and the cell records with what should have been asked and
 * in which order. Live sessions, playback sessions, talk answers and ports carry numbers that can
 * be told apart, so an entry shows which resource it concerns. Since the journal is shared, order
 * can be checked across components too.
 */
#include "RealPlayCtrl/Engine/MonitorPlayback.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "System/qsystem.h"
#include "ULVOLogic/DeviceTypes.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/ScriptedMedia.h"
#include "support/Wait.h"

#include "KWX/Playback.h"
#include "KWX/TalkStream.h"

#include <QDateTime>
#include <QSignalSpy>

#include <set>
#include <string>
#include <vector>

namespace {

/// What the components were asked, in order, as "Operation(argument)".
using Journal = std::vector<std::string>;

// Call("FreePort", 7) gives "FreePort(7)", the same text on the component's side and on the
// test's, so entries can be compared as plain strings.
std::string Call(const char* operation, long long argument)
{
    return std::string(operation) + "(" + std::to_string(argument) + ")";
}

// Matches whole entries: looking for "FreePort(7)" does not find "FreePort(70)".
bool Contains(const Journal& journal, const std::string& call)
{
    return std::find(journal.begin(), journal.end(), call) != journal.end();
}

/// Position of a call in the journal; -1 if it is not there.
int IndexOf(const Journal& journal, const std::string& call)
{
    // The first match counts if a call was made more than once.
    const auto found = std::find(journal.begin(), journal.end(), call);
    return found == journal.end() ? -1 : int(found - journal.begin());
}

// Numbers its sessions upwards from 100 and remembers each request, so a test can check what was
// asked for as well as what was closed.
class JournalStreams : public ScriptedStreams
{
public:
    explicit JournalStreams(Journal& journal)
        : m_journal(journal)
    {}

    int GetStream(const char* cameraId, int streamType, KWX::StreamSink, void*, void*, int, int) override
    {
        // Noted before the refusal is looked at, so a refused request is on record as well.
        requests.emplace_back(cameraId, streamType);
        m_journal.push_back(Call("GetStream", streamType));
        // A refusal uses up no session number.
        return refuse ? -1 : nextSession++;
    }
    int CloseStream(long session) override
    {
        m_journal.push_back(Call("CloseStream", session));
        return 0;
    }
    int AddListener(KWX::IRealStreamListener* added, void*) override
    {
        listener = added;
        return 0;
    }
    int RemoveListener(KWX::IRealStreamListener* removed, void*) override
    {
        m_journal.push_back("RemoveStreamListener");
        // Only the listener that was added clears the pointer, so a null pointer after the
        // engine's end means that it removed the right one.
        if (removed == listener)
            listener = nullptr;
        return 0;
    }

    std::vector<std::pair<std::string, int>> requests;
    KWX::IRealStreamListener* listener = nullptr;
    int nextSession = 100;
    bool refuse = false;

private:
    Journal& m_journal;
};

// Video and audio ports come from one counter starting at 7, so no two share a number and
// "FreePort(n)" points to exactly one of them.
class JournalRender : public ScriptedRender
{
public:
    explicit JournalRender(Journal& journal)
        : m_journal(journal)
    {}

    int SetPlayParam(int, KWX::WindowHandle, int* port) override
    {
        *port = nextPort++;
        return 0;
    }
    int FreePort(int port) override
    {
        m_journal.push_back(Call("FreePort", port));
        return 0;
    }
    bool StartRecord(int port, const char*, int) override
    {
        m_journal.push_back(Call("StartRecord", port));
        return true;
    }
    bool StopRecord(int port) override
    {
        m_journal.push_back(Call("StopRecord", port));
        return true;
    }
    // Draws on the same counter as SetPlayParam: with one video open on port 7, the talk port is
    // 8.
    int GetFreeAudioPort(int, int* port) override
    {
        *port = nextPort++;
        return 0;
    }
    int StartAudioCapture(int port, long, long, long) override
    {
        m_journal.push_back(Call("StartAudioCapture", port));
        return 0;
    }
    int StopAudioCapture(int port) override
    {
        m_journal.push_back(Call("StopAudioCapture", port));
        return 0;
    }
    int RemoveRenderMsgCallback(KWX::RenderMsgCallback, void*) override
    {
        m_journal.push_back("RemoveRenderMsgCallback");
        return 0;
    }
    int SetOverlayDrawer(int, KWX::OverlayPainter, void*) override { return Note("SetOverlayDrawer"); }
    int SetOverlayDrawFunc(int, KWX::OverlayPainter, void*) override { return Note("SetOverlayDrawFunc"); }
    int EnableOverlay(int) override { return Note("EnableOverlay"); }
    int SetFisheyeStreamCallback(int, KWX::FisheyeStreamCallback, void*) override
    {
        return Note("SetFisheyeStreamCallback");
    }
    int SetFirstIFrameCallback(int, KWX::FirstIFrameCallback, void*) override { return Note("SetFirstIFrameCallback"); }
    int SetPlayerLogLevel(int, int) override { return Note("SetPlayerLogLevel"); }

    int nextPort = 7;

private:
    // Writes the bare name without the port, because these entries serve to compare the order of
    // the overlay calls.
    int Note(const char* operation)
    {
        m_journal.push_back(operation);
        return 0;
    }

    Journal& m_journal;
};

// Accepts each talk request with 900 but never answers by itself; the test sends the answers
// through the stored listener and so decides when they arrive.
class JournalTalk : public KWX::ITalkStreamComponent
{
public:
    explicit JournalTalk(Journal& journal)
        : m_journal(journal)
    {}

    int StartTalk(const char*, int kind, int, KWX::StreamSink, KWX::IRenderComponent*, void*) override
    {
        m_journal.push_back(Call("StartTalk", kind));
        return 900;
    }
    int StopTalk(const char*, int kind) override
    {
        m_journal.push_back(Call("StopTalk", kind));
        return 0;
    }
    int GetTalkState() override { return 0; }
    KWX::AudioDataCallback GetAudioSendFunc() override { return nullptr; }
    void* GetAudioSendUser() override { return nullptr; }
    int AddListener(KWX::ITalkStreamListener* added, void*) override
    {
        listener = added;
        return 0;
    }
    int RemoveListener(KWX::ITalkStreamListener*, void*) override
    {
        m_journal.push_back("RemoveTalkListener");
        listener = nullptr;
        return 0;
    }

    KWX::ITalkStreamListener* listener = nullptr;

private:
    Journal& m_journal;
};

// Records the drawing calls by bare name, in the same journal as the render component, so the
// order between the two can be checked.
class JournalDraw : public ScriptedDraw
{
public:
    explicit JournalDraw(Journal& journal)
        : m_journal(journal)
    {}

    int RemoveCallbacks(void*) override
    {
        m_journal.push_back("RemoveDrawCallbacks");
        return 0;
    }
    int OpenDraw(int, KWX::WindowHandle, quint64, int) override { return Note("OpenDraw"); }
    int SetPOSInfoColor(int, int) override { return Note("SetPOSInfoColor"); }
    int SetCrowdCallBack(int, KWX::CrowdCallback, int, void*) override { return Note("SetCrowdCallBack"); }
    int EnableLineDraw(int, bool) override { return Note("EnableLineDraw"); }
    int SetLanguage(int, const char*) override { return Note("SetLanguage"); }
    int SetPicturePaths(int, const std::vector<std::string>&) override { return Note("SetPicturePaths"); }

private:
    int Note(const char* operation)
    {
        m_journal.push_back(operation);
        return 0;
    }

    Journal& m_journal;
};

/// The overlay calls of a journal, and the open notices, in order.
Journal OverlayCalls(const Journal& journal)
{
    // Lookup is by whole entry, so entries that carry an argument, such as "FreePort(7)", are
    // filtered out.
    static const std::set<std::string> kOverlay = {
        "OpenVideoNotify",  "OpenDraw",           "SetPOSInfoColor",          "SetCrowdCallBack",
        "EnableLineDraw",   "SetLanguage",        "SetOverlayDrawer",         "EnableOverlay",
        "SetPicturePaths",  "SetOverlayDrawFunc", "SetFisheyeStreamCallback", "SetFirstIFrameCallback",
        "SetPlayerLogLevel"};
    Journal calls;
    // Keeps order and repeats, so a hook set twice makes a comparison fail just as a missing one
    // does.
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(calls),
                 [](const std::string& call) { return kOverlay.count(call) > 0; });
    return calls;
}

// Gives every replay session the number 500, well away from the live sessions counted from 100, so
// a replay closed through the wrong component shows up in the journal.
class JournalPlayback : public KWX::IPlaybackComponent
{
public:
    explicit JournalPlayback(Journal& journal)
        : m_journal(journal)
    {}

    int AddListener(KWX::IPlaybackListener*, bool) override { return 0; }
    int RemoveListener(KWX::IPlaybackListener*) override { return 0; }
    int PlaybackByTime(const char*, quint64, quint64, KWX::StreamSink, KWX::IRenderComponent*, KWX::IPlaybackListener*,
                       int, int, int, int) override
    {
        return 500;
    }
    int ClosePlayback(int session) override
    {
        m_journal.push_back(Call("ClosePlayback", session));
        return 0;
    }
    int PauseStream(int) override { return 0; }
    int ResumeStream(int, double) override { return 0; }
    int DownloadByTime(const char*, int, quint64, quint64, KWX::DownloadDataCallback, void*, KWX::IPlaybackListener*,
                       int, int, int, int) override
    {
        return -1;
    }
    int StopDownload(int) override { return 0; }

private:
    Journal& m_journal;
};

/// An engine on scripted components over a grid of four cells. Sessions start at 100, ports at 7.
class EngineCells : public HostFixture
{
protected:
    EngineCells()
        : m_streams(m_journal)
        , m_render(m_journal)
        , m_talk(m_journal)
        , m_draw(m_journal)
        , m_playback(m_journal)
        , m_grid(std::make_unique<QVideoPlayDlg>())
        , m_engine(std::make_unique<QRealPlayFunction>())
    {
        m_grid->SplitVideoClient(4);
        m_grid->resize(800, 600);
        m_engine->SetStreamModule(&m_streams);
        m_engine->SetRenderModule(&m_render);
        m_engine->SetTalkStreamModule(&m_talk);
        m_engine->SetIvsDrawModule(&m_draw);
        m_engine->SetPlaybackModule(&m_playback);
        m_engine->SetPlayCtrlDlg(m_grid.get());
    }

    // Opens without a window handle, passing 0, and leaves the remaining options the same for
    // every test that uses it.
    int Open(int cell, const QString& camera, int streamType = KWX::StreamMain, bool keepStreamType = false)
    {
        return m_engine->OpenVideo(0, camera.toUtf8().constData(), streamType, cell, 0, keepStreamType, false, -1, -1,
                                   true, false);
    }

    // Returns a copy, so a record taken before a close keeps the port and session numbers that the
    // close resets.
    Play_Wnd_Info Record(int cell) const
    {
        Play_Wnd_Info record;
        m_engine->GetPlayWndInfoByWndIndex(cell, &record);
        return record;
    }

    /// Lets the component answer the talk request of the cell, as its own thread would.
    void AnswerTalk(int cell)
    {
        // Repeats the 900 that StartTalk returned and the camera id of the cell, as a matching
        // answer to the request.
        m_talk.listener->OnStartTalkResult(KWX::StreamOk, Record(cell).strCameraID.c_str(), 900, 0, 16, 16000,
                                           KWX::TalkKind1, nullptr);
        // The open mark may appear only after events have run. A failed assertion leaves this
        // helper only, not the test that called it.
        ASSERT_TRUE(WaitUntil([&] { return Record(cell).nTalkOpen1 == 1; }));
    }

    // Declared before the components, which hold a reference to it, so it outlives them and can
    // take their last entries.
    Journal m_journal;
    JournalStreams m_streams;
    JournalRender m_render;
    JournalTalk m_talk;
    JournalDraw m_draw;
    JournalPlayback m_playback;
    // The grid and the engine are held by pointer so that a test can destroy them early and in an
    // order of its choice.
    std::unique_ptr<QVideoPlayDlg> m_grid;
    std::unique_ptr<QRealPlayFunction> m_engine;
};

} // namespace

TEST_F(EngineCells, ClosingATalkingCellEndsItsTalkAtOnce)
{
    const QString camera = AddCamera("Door");
    ASSERT_EQ(Open(0, camera), 0);
    ASSERT_EQ(m_engine->SoundTalk(0, true, false, 0), 0);
    // Read before the close, which sets the field back to kNoTalkPort.
    const int talkPort = Record(0).nTalkPort;
    ASSERT_GT(talkPort, 0);
    AnswerTalk(0);
    ASSERT_TRUE(Contains(m_journal, Call("StartAudioCapture", talkPort)));

    QSignalSpy refresh(m_engine.get(), &QRealPlayFunction::sgnCheckVideoWindow);
    ASSERT_EQ(m_engine->CloseVideoByWnd(0, true), 0);
    // No events are processed between the close and these checks, so the talk must have been ended
    // within the call itself and not on a later answer.
    EXPECT_TRUE(Contains(m_journal, Call("StopTalk", KWX::TalkKind1)));
    EXPECT_TRUE(Contains(m_journal, Call("StopAudioCapture", talkPort)));
    EXPECT_TRUE(Contains(m_journal, Call("FreePort", talkPort)));
    EXPECT_EQ(Record(0).nTalkPort, Play_Wnd_Info::kNoTalkPort);
    EXPECT_EQ(Record(0).nTalkOpen1, 0);

    // A stop answer that comes after the close finds nothing left to free.
    m_journal.clear();
    m_talk.listener->OnStopTalkResult(KWX::StreamOk, camera.toUtf8().constData(), nullptr);
    // Gives a queued answer the chance to be handled before the journal is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Contains(m_journal, Call("FreePort", talkPort)));
}

TEST_F(EngineCells, ClosesReleaseEverythingOnceAndStopTheRecordingFirst)
{
    const QString camera = AddCamera("Lobby");
    ASSERT_EQ(Open(1, camera), 0);
    // Keeps the port and session for the checks below; after the close the record no longer holds
    // them.
    const Play_Wnd_Info playing = Record(1);
    ASSERT_EQ(m_engine->StartRecordVideo(1, TempPath("none.mp4").toUtf8().data()), 0);
    // Sets the recording mark by hand and writes the record back, so the cell counts as recording
    // when it is closed.
    Play_Wnd_Info recording = playing;
    recording.nLocalRecord = 1;
    m_engine->SetWndInfoMapByhWndIndex(1, &recording);

    // The device is the part of the camera id before the first '$': "7" in "7$1$0$0".
    ASSERT_EQ(m_engine->CloseVideoByDevID(camera.section('$', 0, 0).toUtf8().constData(), Reopen_WhenOnline), 0);
    const int stopped = IndexOf(m_journal, Call("StopRecord", playing.nPort));
    const int freed = IndexOf(m_journal, Call("FreePort", playing.nPort));
    // IndexOf gives -1 for a call that was not made, and -1 would pass the comparison below; this
    // check rules that out.
    ASSERT_GE(stopped, 0);
    // The recording runs on the port, so it has to be stopped while the port still exists.
    EXPECT_LT(stopped, freed);
    EXPECT_TRUE(Contains(m_journal, Call("CloseStream", playing.nSessionId)));
    // A cell closed until its device is back ends as Failed and not as Idle.
    EXPECT_EQ(Record(1).nPlayState, PlayState::Failed);
    EXPECT_EQ(Record(1).nPort, Play_Wnd_Info::kNoPort);
    EXPECT_EQ(Record(1).nSessionId, Play_Wnd_Info::kNoSession);
    EXPECT_EQ(Record(1).nLocalRecord, 0);
    EXPECT_EQ(m_grid->GetOutPutWndText(1), "Lobby Device offline!");

    // A second close has nothing left to release.
    m_journal.clear();
    m_engine->CloseAllWnd();
    // The first close set port and session back to their empty values, so the numbers must not be
    // released again.
    EXPECT_FALSE(Contains(m_journal, Call("FreePort", playing.nPort)));
    EXPECT_FALSE(Contains(m_journal, Call("CloseStream", playing.nSessionId)));
}

TEST_F(EngineCells, ReopenAsksForTheSameStreamWithTheRecordedFlags)
{
    const QString camera = AddCamera("Yard");
    // Asks for the assist stream with the keep flag set, neither of which is the helper's default,
    // so the reopen can only get them from the record.
    ASSERT_EQ(Open(2, camera, KWX::StreamAssist, true), 0);
    const QByteArray device = camera.section('$', 0, 0).toUtf8();
    m_engine->CloseVideoByDevID(device.constData(), Reopen_WhenOnline);
    ASSERT_EQ(m_engine->ReOpenByDevId(device.constData()), 0);
    // One request from the open and one from the reopen, and none besides.
    ASSERT_EQ(m_streams.requests.size(), 2u);
    EXPECT_EQ(m_streams.requests[1], std::make_pair(camera.toStdString(), int(KWX::StreamAssist)));
    EXPECT_EQ(Record(2).strCameraID, camera.toStdString());
    EXPECT_TRUE(Record(2).bKeepStreamType);
    // The stream has been asked for but has not answered yet.
    EXPECT_EQ(Record(2).nPlayState, PlayState::Requesting);

    // A switch whose reopen fails reports the failure.
    m_streams.refuse = true;
    // The scripted component now answers -1, which has to reach the caller as NoStream.
    EXPECT_EQ(m_engine->ExchangeStreamType(2, KWX::StreamMain, false), PlayError::NoStream);
}

TEST_F(EngineCells, AnUnknownDeviceLeavesItsCellsFailed)
{
    // No device with this number was added; the open still succeeds because the scripted stream
    // component takes any id.
    ASSERT_EQ(Open(0, CameraId(4242)), 0);
    m_engine->CloseVideoByDevID("4242", Reopen_WhenOnline);
    EXPECT_EQ(Record(0).nPlayState, PlayState::Failed);
    // Without a known device there is no camera name to put in front, unlike the "Lobby Device
    // offline!" text of a known one.
    EXPECT_EQ(m_grid->GetOutPutWndText(0), "Device exception!");
}

TEST_F(EngineCells, DestroyingTheEngineMidTalkReleasesAllWithoutTheGrid)
{
    ASSERT_EQ(Open(0, AddCamera("Gate")), 0);
    ASSERT_EQ(Open(3, AddCamera("Dock")), 0);
    // Copied now, since the engine that holds the records is gone by the time they are checked.
    const Play_Wnd_Info first = Record(0);
    const Play_Wnd_Info second = Record(3);
    ASSERT_EQ(m_engine->SoundTalk(3, true, false, 0), 0);
    AnswerTalk(3);
    // Read after the answer and before the engine goes, because the talk port is known only from
    // the record.
    const int talkPort = Record(3).nTalkPort;

    // The owner deletes its grid before the engine.
    m_grid.reset();
    m_engine.reset();
    // Both cells are checked, the one that only plays and the one that also talks.
    for (const Play_Wnd_Info& record : {first, second}) {
        EXPECT_TRUE(Contains(m_journal, Call("CloseStream", record.nSessionId)));
        EXPECT_TRUE(Contains(m_journal, Call("FreePort", record.nPort)));
    }
    EXPECT_TRUE(Contains(m_journal, Call("StopAudioCapture", talkPort)));
    EXPECT_TRUE(Contains(m_journal, Call("FreePort", talkPort)));
    // Each component outlives the engine here and would go on calling a deleted object if its
    // registration stayed.
    for (const char* removal :
         {"RemoveStreamListener", "RemoveTalkListener", "RemoveRenderMsgCallback", "RemoveDrawCallbacks"})
        EXPECT_TRUE(Contains(m_journal, removal)) << removal;
    // The journal shows that a removal was asked for; the null pointer shows that it named the
    // listener that had been added.
    EXPECT_EQ(m_streams.listener, nullptr);
    EXPECT_EQ(m_talk.listener, nullptr);
}

TEST_F(EngineCells, ClosingAChannelEndsItsReplayAndItsBusyMark)
{
    const QString camera = AddCamera("Vault");
    ASSERT_EQ(Open(2, camera), 0);
    // Remembered because the replay puts its own session number into the same field of the record.
    const int liveSession = Record(2).nSessionId;
    // Times are in seconds since the epoch, so the replay covers the last minute.
    const quint64 now = quint64(QDateTime::currentSecsSinceEpoch());
    m_grid->ShowInstantReplayControl(2, true);
    ASSERT_EQ(m_engine->OpenInstantReplay(2, now - 60, now), 0);
    // The record now holds the playback session instead of the live one.
    ASSERT_EQ(Record(2).nSessionId, 500);
    ASSERT_TRUE(Record(2).nInstantReplay);
    ASSERT_TRUE(Ambrel::MonitorPlayback::GetInstance()->IsInstantReplayUse(camera.toStdString()));

    // Drops what opening the replay has caused, so only the calls of the close are checked.
    m_journal.clear();
    ASSERT_EQ(m_engine->CloseVideoByDevAndChlID(camera.section('$', 0, 0).toInt(), 0, Reopen_WhenOnline), 0);
    EXPECT_TRUE(Contains(m_journal, Call("ClosePlayback", 500)));
    // A session number means something only to the component that gave it out: 500 goes to
    // playback and must not be passed to the stream component.
    EXPECT_FALSE(Contains(m_journal, Call("CloseStream", 500)));
    // The live session no longer belongs to the cell, so this close must not end it.
    EXPECT_FALSE(Contains(m_journal, Call("CloseStream", liveSession)));
    EXPECT_FALSE(Record(2).nInstantReplay);
    EXPECT_EQ(Record(2).nSessionId, Play_Wnd_Info::kNoSession);
    // The mark is kept per camera outside the engine; if it stayed, the camera would still count
    // as being replayed.
    EXPECT_FALSE(Ambrel::MonitorPlayback::GetInstance()->IsInstantReplayUse(camera.toStdString()));
    EXPECT_EQ(m_grid->GetOutPutWndText(2), "Device exception!");
}

TEST_F(EngineCells, OverlaysAreHookedUpInTheOrderOfEachOccasion)
{
    // Each sequence below ends with SetPlayerLogLevel, expected here with the debug log setting
    // on.
    QSystem::GetInstance()->m_SystemSetting.m_bOpenDebugLog = true;
    // Puts the engine's own notice into the journal, so its place before OpenDraw is checked along
    // with the component calls.
    QObject::connect(m_engine.get(), &QRealPlayFunction::sgnOpenVideoNotify, m_engine.get(),
                     [&] { m_journal.push_back("OpenVideoNotify"); });
    // Adds a device that differs from a plain camera only in its type and returns the camera id
    // for it.
    const auto deviceOfType = [&](int type) {
        host::Device device = host::Device::Camera("Typed");
        device.type = type;
        return CameraId(m_host.Devices().Add(device));
    };
    // Shared by the door station and the access controller: no open notice and no crowd, line or
    // fisheye hooks.
    const Journal plain = {"OpenDraw",      "SetOverlayDrawer",       "SetOverlayDrawFunc",
                           "EnableOverlay", "SetFirstIFrameCallback", "SetPlayerLogLevel"};
    const struct
    {
        int type;
        Journal calls;
    } cases[] = {
        {DeviceType::Camera,
         {"OpenVideoNotify", "OpenDraw", "SetPOSInfoColor", "SetCrowdCallBack", "EnableLineDraw", "SetLanguage",
          "SetOverlayDrawer", "EnableOverlay", "SetPicturePaths", "SetOverlayDrawFunc", "SetFisheyeStreamCallback",
          "SetFirstIFrameCallback", "SetPlayerLogLevel"}},
        {DeviceType::DoorStation, plain},
        {DeviceType::AccessController, plain},
        {DeviceType::AlarmHost, {"SetPlayerLogLevel"}},
    };
    // Every case opens the same cell 0, so from the second on the video before it is replaced.
    // Closing entries such as "FreePort(7)" do not disturb the comparison because OverlayCalls
    // drops them.
    for (const auto& [type, calls] : cases) {
        m_journal.clear();
        ASSERT_EQ(m_engine->OpenVideo(0, deviceOfType(type).toUtf8().constData(), KWX::StreamMain, 0, 0, false, false,
                                      -1, -1, true, false),
                  0);
        // The lists must be equal, so a missing, extra, repeated or misplaced call fails the case.
        EXPECT_EQ(OverlayCalls(m_journal), calls) << "type " << type;
    }

    // The replay and the way back to live have sequences of their own.
    ASSERT_EQ(Open(1, AddCamera("Replayed")), 0);
    const quint64 now = quint64(QDateTime::currentSecsSinceEpoch());
    m_journal.clear();
    ASSERT_EQ(m_engine->OpenInstantReplay(1, now - 60, now), 0);
    // In a replay SetOverlayDrawFunc comes before SetOverlayDrawer, the reverse of a live open,
    // and there is no open notice.
    EXPECT_EQ(OverlayCalls(m_journal),
              Journal({"OpenDraw", "SetOverlayDrawFunc", "SetOverlayDrawer", "EnableOverlay", "SetPlayerLogLevel"}));
    m_journal.clear();
    ASSERT_EQ(m_engine->OpenInstantVideo(1), 0);
    // The way back to live has the notice again but, compared with a first open, leaves out the
    // POS colour, the language, the picture paths and the first-frame callback. SetOverlayDrawFunc
    // also moves behind the fisheye callback.
    EXPECT_EQ(OverlayCalls(m_journal),
              Journal({"OpenVideoNotify", "OpenDraw", "SetCrowdCallBack", "EnableLineDraw", "SetOverlayDrawer",
                       "EnableOverlay", "SetFisheyeStreamCallback", "SetOverlayDrawFunc", "SetPlayerLogLevel"}));
}

// The stream component accepts the id and gives out 100, its first session, before the open fails.
// That session must be closed again, or it would run on with no cell to end it.
TEST_F(EngineCells, AnUnreadableCameraIdEndsTheStreamItWasGiven)
{
    ASSERT_EQ(Open(0, "no-device"), PlayError::NoStream);
    EXPECT_TRUE(Contains(m_journal, Call("CloseStream", 100)));
}

using PlaybackMarks = HostFixture;

// The replay marks live in one instance that all engines share. The plain host fixture is used
// because the engine of EngineCells would be a further one and keep the marks alive.
TEST_F(PlaybackMarks, LastUntilTheLastEngineGoes)
{
    auto first = std::make_unique<QRealPlayFunction>();
    auto second = std::make_unique<QRealPlayFunction>();
    using Ambrel::MonitorPlayback;
    // Two channels of device 7 and one of device 8, so that removing a device can be told from
    // clearing everything.
    MonitorPlayback::GetInstance()->SetInstantReplayStatus("7$1$0$0", MonitorPlayback::InstantReplay);
    MonitorPlayback::GetInstance()->SetInstantReplayStatus("7$1$0$1", MonitorPlayback::InstantReplay);
    MonitorPlayback::GetInstance()->SetInstantReplayStatus("8$1$0$0", MonitorPlayback::InstantReplay);
    first.reset();
    // The second engine still exists, so the marks have to survive the end of the first.
    EXPECT_TRUE(MonitorPlayback::GetInstance()->IsInstantReplayUse("7$1$0$0"));

    // A removed device takes its channels with it.
    MonitorPlayback::GetInstance()->OnRemoveDevice("7");
    // Removal goes by the part before the first '$': "7" takes "7$1$0$1" with it and leaves
    // "8$1$0$0" alone.
    EXPECT_FALSE(MonitorPlayback::GetInstance()->IsInstantReplayUse("7$1$0$1"));
    EXPECT_TRUE(MonitorPlayback::GetInstance()->IsInstantReplayUse("8$1$0$0"));

    second.reset();
    // No engine is left now, so the remaining mark goes and cannot carry over to an engine created
    // later.
    EXPECT_FALSE(MonitorPlayback::GetInstance()->IsInstantReplayUse("8$1$0$0"));
}
