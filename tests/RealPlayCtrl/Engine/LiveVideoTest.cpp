/*
 * Runs the live view engine against the host's media components and checks what comes out: cell
 * texts, play states, painted frames, notices and log records. A test adds cameras to the host,
 * opens them in grid cells and then polls each cell's Play_Wnd_Info, because opening only starts a
 * stream and its outcome arrives later. The port in that record links a cell to the host's media,
 * where painted frames are counted. Talk, replay, recording and zoom come after a wait for a cell
 * to reach PlayState::Playing.
 */
#include "KWX/TalkStream.h"
#include "RealPlayCtrl/Engine/MonitorPlayback.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "host/media/RenderComponent.h"
#include "host/media/StreamComponent.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Prompts.h"
#include "support/SimulatedAudio.h"
#include "support/Wait.h"

#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QTextDocumentFragment>

#include <cstring>

namespace {

/// Four cells that play through the host's media components.
class LiveVideo : public HostFixture
{
protected:
    LiveVideo()
    {
        m_grid.SplitVideoClient(4);
        m_grid.resize(800, 600);
        m_grid.show();
        m_engine.SetStreamModule(&m_host.Media().Streams());
        m_engine.SetRenderModule(&m_host.Media().Render());
        m_engine.SetIvsDrawModule(m_host.Modules().pIvsDrawModule);
        m_engine.SetPlayCtrlDlg(&m_grid);
    }

    // A result of 0 means that the request was accepted, not that there is a picture. Even a
    // camera that can't be reached gives 0 here and turns to PlayState::Failed later.
    int Open(int cell, const QString& camera)
    {
        return m_engine.OpenVideo(0, camera.toUtf8().constData(), KWX::StreamMain, cell,
                                  m_grid.GetPlayCtrlHWNDByID(cell), false, false, -1, -1, true, false);
    }

    // Returns a copy taken at the time of the call, so a wait has to call it again on each poll.
    // Changes to the copy reach the engine only through SetWndInfoMapByhWndIndex.
    Play_Wnd_Info Record(int cell) const
    {
        Play_Wnd_Info record;
        m_engine.GetPlayWndInfoByWndIndex(cell, &record);
        return record;
    }

    // Compares the whole operation name, so "Start Play" doesn't count names that merely begin
    // with it.
    int Logged(const char* operation)
    {
        const auto records = m_host.Operations().Records();
        return int(std::count_if(records.begin(), records.end(), [operation](const KWX::ClientLogInfo& record) {
            return std::strcmp(record.operationName, operation) == 0;
        }));
    }

    // The engine holds a plain pointer to the grid. Members are destroyed in reverse order, so
    // declaring the grid first keeps it alive until the engine is gone.
    QVideoPlayDlg m_grid;
    QRealPlayFunction m_engine;
};

} // namespace

TEST_F(LiveVideo, TwoCamerasPlayAndAnUnreachableOneShowsItsFailureUntilAllClose)
{
    const QString cameras[] = {AddCamera("Pattern", "pattern:"), AddCamera("File", MakeClip({Qt::green, 2})),
                               AddCamera("Away", "rtsp://127.0.0.1:9/none")};
    // These checks run before any wait, so the request text and the port must be in place when
    // OpenVideo returns, for the unreachable camera too.
    for (int cell = 0; cell < 3; ++cell) {
        ASSERT_EQ(Open(cell, cameras[cell]), 0);
        EXPECT_EQ(m_grid.GetOutPutWndText(cell), "Video requesting...");
        EXPECT_GT(Record(cell).nPort, 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return Record(0).nPlayState == PlayState::Playing; }));
    EXPECT_TRUE(WaitUntil([&] { return Record(1).nPlayState == PlayState::Playing; }));
    EXPECT_TRUE(WaitUntil([&] { return Record(2).nPlayState == PlayState::Failed; }));
    EXPECT_TRUE(m_grid.GetOutPutWndText(0).isEmpty());
    EXPECT_TRUE(m_grid.GetOutPutWndText(1).isEmpty());
    EXPECT_FALSE(m_grid.GetOutPutWndText(2).isEmpty());
    EXPECT_NE(m_grid.GetOutPutWndText(2), "Video requesting...");
    // Kept in a local because the record leaves cell 0 with the exchange below and loses its port
    // when all cells close.
    const int port = Record(0).nPort;
    EXPECT_TRUE(WaitUntil([&] { return m_host.Media().Painted(port).frames > 5; }));

    // The caption of the cell button bar: names, or the stream's figures.
    m_grid.ShowBtnDlg(true, 1);
    // Finds the caption by the colour in its rich text. The tooltip is preferred when there is
    // one; otherwise the markup is stripped from the label text. No matching label gives an empty
    // string, which fails both comparisons below.
    const auto caption = [&] {
        for (const QLabel* label : m_grid.findChildren<QLabel*>()) {
            if (label->text().contains("#D3D3D3"))
                return label->toolTip().isEmpty() ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                  : label->toolTip();
        }
        return QString();
    };
    const Play_Wnd_Info file = Record(1);
    ASSERT_EQ(m_engine.OutPutBtnDlgText(&file, false), 0);
    EXPECT_EQ(caption(), "File - File");
    ASSERT_EQ(m_engine.OutPutBtnDlgText(&file, true), 0);
    EXPECT_TRUE(caption().contains("320*240, 25fps)")) << caption().toStdString();

    // Cell 3 has never been opened, so the exchange hands its idle record to cell 0, while the
    // camera moves to cell 3 and keeps its port.
    ASSERT_EQ(m_engine.ExchangePlayWndInfoByWndIndex(0, 3), 0);
    EXPECT_EQ(Record(3).strCameraID, cameras[0].toStdString());
    EXPECT_EQ(Record(3).nPort, port);
    EXPECT_EQ(Record(0).nPlayState, PlayState::Idle);

    ASSERT_EQ(m_engine.CloseAllWnd(), 0);
    // Covers all four cells, because the first camera now sits in cell 3 and the failed one in
    // cell 2 has to be reset as well.
    for (int cell = 0; cell < 4; ++cell) {
        EXPECT_EQ(Record(cell).nPort, Play_Wnd_Info::kNoPort);
        EXPECT_EQ(Record(cell).nSessionId, Play_Wnd_Info::kNoSession);
        EXPECT_EQ(Record(cell).nPlayState, PlayState::Idle);
    }
    EXPECT_EQ(m_host.Media().Painted(port).frames, 0);
    // Each of the three Open calls logs a start, the failed camera included, and the exchange adds
    // none. The stop count is a lower bound, which leaves open whether closing the failed cell
    // logs one.
    EXPECT_EQ(Logged("Start Play"), 3);
    EXPECT_GE(Logged("Stop Play"), 2);
}

// Uses its own grid and engine instead of the fixture's, so that the test can choose when and in
// which order they are destroyed.
TEST_F(LiveVideo, DestroyingTheEngineWhileItStreamsReplaysAndTalksEndsThemAll)
{
    const auto audio = UseSimulatedAudio(m_host);
    const QString talking = AddCamera("Door", "pattern:");
    const QString replayed = AddCamera("Vault", "pattern:");
    const QDateTime start = QDateTime::currentDateTime().addSecs(-120);
    // The recording begins 120 seconds ago and lasts 10, so it lies wholly in the past and the
    // replay range below covers all of it.
    AddRecording(m_host, replayed, start, {Qt::blue, 10});

    auto grid = std::make_unique<QVideoPlayDlg>();
    grid->SplitVideoClient(4);
    grid->resize(800, 600);
    grid->show();
    auto engine = std::make_unique<QRealPlayFunction>();
    engine->SetStreamModule(&m_host.Media().Streams());
    engine->SetRenderModule(&m_host.Media().Render());
    engine->SetIvsDrawModule(m_host.Modules().pIvsDrawModule);
    engine->SetTalkStreamModule(m_host.Modules().pTalkStreamModule);
    engine->SetPlaybackModule(m_host.Modules().pPlaybackModule);
    engine->SetPlayCtrlDlg(grid.get());
    // Reads through the engine pointer, so it must not be called after engine.reset(). Whatever
    // the final checks need is copied before that.
    const auto record = [&](int cell) {
        Play_Wnd_Info found;
        engine->GetPlayWndInfoByWndIndex(cell, &found);
        return found;
    };
    // Cells 0 and 2 show the same camera, so the teardown has to end two views of one device, and
    // cell 0 carries the talk as well.
    for (const auto& [cell, camera] : {std::pair(0, talking), std::pair(1, replayed), std::pair(2, talking)}) {
        ASSERT_EQ(engine->OpenVideo(0, camera.toUtf8().constData(), KWX::StreamMain, cell,
                                    grid->GetPlayCtrlHWNDByID(cell), false, false, -1, -1, true, false),
                  0);
    }
    ASSERT_TRUE(WaitUntil([&] { return record(0).nPlayState == PlayState::Playing; }));

    ASSERT_EQ(engine->SoundTalk(0, true, false, 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return record(0).nTalkOpen1 == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return audio->Heard() > 1000; })); // the device echoes the microphone
    const quint64 from = quint64(start.toSecsSinceEpoch());
    ASSERT_EQ(engine->OpenInstantReplay(1, from, from + 10), 0);
    // Collected after the replay has been opened, so that entry 1 is the port cell 1 uses for it.
    // The last entry is the talk's port, which is separate from the video port in the same record.
    const std::vector<int> ports = {record(0).nPort, record(1).nPort, record(2).nPort, record(0).nTalkPort};
    ASSERT_TRUE(WaitUntil([&] { return m_host.Media().Painted(ports[1]).frames > 3; }));

    // The grid goes first, so the engine has to end its streams, replay and talk without the
    // window it was given.
    grid.reset();
    engine.reset();
    for (const int port : ports)
        EXPECT_EQ(m_host.Media().Painted(port).frames, 0) << "port " << port;
    // There is no wait here: the talk has to be idle by the time the engine's destructor returns.
    EXPECT_EQ(m_host.Modules().pTalkStreamModule->GetTalkState(), KWX::TalkIdle);
}

TEST_F(LiveVideo, RecordingZoomAndSnapshotsSurviveTheDeviceGoingOffline)
{
    const QString camera = AddCamera("Gate", "pattern:");
    // The device number is the part of the camera ID before the first '$'; "12$1$0$0" would give
    // 12.
    const qint64 device = camera.section('$', 0, 0).toLongLong();
    ASSERT_EQ(Open(0, camera), 0);
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nPlayState == PlayState::Playing; }));
    const int port = Record(0).nPort;
    ASSERT_TRUE(WaitUntil([&] { return m_host.Media().Painted(port).frames > 3; }));

    const QString recording = TempPath("gate.mkv");
    ASSERT_EQ(m_engine.StartRecordVideo(0, qUtf8Printable(recording)), 0);
    // Sets the recording mark by reading the record, changing one field and writing it all back,
    // which keeps the port and play state. The close further down has to clear this mark.
    Play_Wnd_Info marked = Record(0);
    marked.nLocalRecord = 1;
    m_engine.SetWndInfoMapByhWndIndex(0, &marked);

    // Starts at -1, which is no cell, so the check for 0 can't pass on a value that was never
    // written.
    int selected = -1;
    ASSERT_EQ(m_grid.GetPlayCtrlIdxSelect(selected), 0);
    ASSERT_EQ(selected, 0);
    QRect surface;
    m_grid.GetVideoPlayRect(0, surface);
    EXPECT_EQ(
        m_engine.setDisplayRegionByMouseWheel(0, 10, 10, surface.width() / 2, surface.height() / 2, false, 1, true), 0);
    QRect zoomed;
    QSize picture;
    ASSERT_TRUE(m_engine.GetZoomInfo(0, zoomed, picture, 1));
    EXPECT_FALSE(zoomed.isEmpty());
    // The region shown is narrower than the picture only if the wheel step really zoomed in.
    EXPECT_LT(zoomed.width(), picture.width());

    // The zoom is still in force here, yet each snapshot must have the size of the full picture
    // and not of the zoomed region.
    for (const KWX::pic_format_e format : {KWX::PicFormatBmp, KWX::PicFormatJpeg, KWX::PicFormatTiff}) {
        QPixmap snapshot;
        ASSERT_TRUE(m_engine.Capture(0, format, &snapshot)) << "format " << format;
        EXPECT_EQ(snapshot.size(), picture) << "format " << format;
    }
    // The count includes frames painted before the recording began, so the file may hold fewer
    // than 30. The check on it asks for more than 10.
    ASSERT_TRUE(WaitUntil([&] { return m_host.Media().Painted(port).frames > 30; }));

    m_host.Devices().SetOnline(device, false);
    // Reopen_WhenOnline closes the stream but lets the cell keep its camera, which is why
    // ReOpenByDevId below needs nothing but the device number.
    ASSERT_EQ(m_engine.CloseVideoByDevID(QByteArray::number(device).constData(), Reopen_WhenOnline), 0);
    EXPECT_EQ(m_grid.GetOutPutWndText(0), "Gate Device offline!");
    EXPECT_EQ(Record(0).nLocalRecord, 0);
    // Counts the video frames in the finished file and prints the bare number. It runs after the
    // close, which ends the recording. Output that isn't a number converts to 0 and fails the
    // check.
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=nb_read_frames", "-of", "csv=p=0", recording});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_GT(probe.readAllStandardOutput().trimmed().toInt(), 10);

    m_host.Devices().SetOnline(device, true);
    ASSERT_EQ(m_engine.ReOpenByDevId(QByteArray::number(device).constData()), 0);
    EXPECT_TRUE(WaitUntil([&] { return Record(0).nPlayState == PlayState::Playing; }));
    EXPECT_TRUE(m_grid.GetOutPutWndText(0).isEmpty());
}

TEST_F(LiveVideo, InstantReplayRunsItsCourseAndReturnsToLive)
{
    const QString vault = AddCamera("Vault", "pattern:");
    const QString empty = AddCamera("Empty", "pattern:");
    const QDateTime start = QDateTime::currentDateTime().addSecs(-60);
    AddRecording(m_host, vault, start, {Qt::blue, 4});
    m_engine.SetJorvSdk(m_host.Modules().pJorvSdk);
    m_engine.SetQueryModule(m_host.Modules().pQueryModule);
    m_engine.SetPlaybackModule(m_host.Modules().pPlaybackModule);
    // What the owner does at the end of a replay.
    QObject::connect(&m_engine, &QRealPlayFunction::sgnInstantReplayOver, &m_engine,
                     [this](int cell) { m_engine.OpenInstantVideo(cell); });
    ASSERT_EQ(Open(0, vault), 0);
    ASSERT_EQ(Open(1, empty), 0);
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nPlayState == PlayState::Playing; }));

    // The query range is wider than the recording. With a start of 1000 it runs from 990 to about
    // 1060, while the recording covers 1000 to 1004, so nReplayDataEnd must be 1004 and not the
    // end of the query.
    const quint64 from = quint64(start.addSecs(-10).toSecsSinceEpoch());
    const quint64 to = quint64(QDateTime::currentSecsSinceEpoch());
    NoticeRecorder notices;
    m_engine.QueryInstantReplayInfo(0, qUtf8Printable(vault), from, to);
    // The test doesn't open this replay: the answer to the query does, and the cell's flag shows
    // when that has happened.
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nInstantReplay == 1; }));
    EXPECT_TRUE(Ambrel::MonitorPlayback::GetInstance()->IsInstantReplayUse(vault.toStdString()));
    EXPECT_EQ(Record(0).nReplayDataEnd, int(start.toSecsSinceEpoch()) + 4);
    const int began = Record(0).nReplayCurTime;
    EXPECT_TRUE(WaitUntil([&] { return Record(0).nReplayCurTime > began; }));

    // A seek starts the replay again from a later time.
    const quint64 later = quint64(start.toSecsSinceEpoch()) + 2;
    ASSERT_EQ(m_engine.CloseInstantReplay(0, false), 0);
    ASSERT_EQ(m_engine.OpenInstantReplay(0, later, to), 0);
    // The new position must be in the record as soon as the call returns. With a start of 1000 the
    // seek goes to 1002, which leaves two seconds to play.
    EXPECT_GE(Record(0).nReplayCurTime, int(later));
    m_engine.PauseInstantReplay(0);
    m_engine.ResumeInstantReplay(0);

    // Waits for both, because a cleared replay flag alone doesn't show that live video is back.
    // The end of the replay raises sgnInstantReplayOver, and the slot connected above reopens the
    // live stream.
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nInstantReplay == 0 && Record(0).nPlayState == PlayState::Playing; }));
    EXPECT_FALSE(Ambrel::MonitorPlayback::GetInstance()->IsInstantReplayUse(vault.toStdString()));

    // Another query, once the first is done, for a camera without recordings.
    m_engine.QueryInstantReplayInfo(1, qUtf8Printable(empty), from, to);
    // The notice counts windows from one, so cell 1 appears as Window2.
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("Window2 has no record!"); }));
    EXPECT_EQ(Record(1).nInstantReplay, 0);
    EXPECT_TRUE(WaitUntil([&] { return Record(1).nPlayState == PlayState::Playing; }));
}

TEST_F(LiveVideo, SoundFollowsTheSelectedCellAndTalkAndSoundExcludeEachOther)
{
    const auto audio = UseSimulatedAudio(m_host);
    m_engine.SetTalkStreamModule(m_host.Modules().pTalkStreamModule);
    ASSERT_EQ(Open(0, AddCamera("Hall", "pattern:")), 0);
    ASSERT_EQ(Open(1, AddCamera("Door", "pattern:")), 0);
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nPlayState == PlayState::Playing; }));
    ASSERT_TRUE(WaitUntil([&] { return Record(1).nPlayState == PlayState::Playing; }));
    // The port is preset to 0, which the checks below read as no stream sounding.
    const auto soundingPort = [&] {
        int port = 0;
        m_host.Media().Render().GetOpenAudioPort(&port);
        return port;
    };

    ASSERT_EQ(m_grid.SetSelectWnd(0), 0);
    ASSERT_EQ(m_engine.OpenAudioByIndex(0, 1, true, 0, false), KWX::kOk);
    EXPECT_EQ(soundingPort(), Record(0).nPort);
    // Selecting another cell silences cell 0 but doesn't forget its sound: selecting it again
    // brings the sound back without another OpenAudioByIndex call.
    m_grid.SetSelectWnd(1);
    EXPECT_EQ(soundingPort(), 0);
    m_grid.SetSelectWnd(0);
    EXPECT_EQ(soundingPort(), Record(0).nPort);

    // While a stream sounds no talk starts, and while a talk runs no stream sounds.
    NoticeRecorder notices;
    // A refused talk still returns 0. The refusal shows only in the missing talk port and the
    // notice, whereas a refused OpenAudioByIndex below returns something other than kOk.
    EXPECT_EQ(m_engine.SoundTalk(1, true, false, 0), 0);
    EXPECT_EQ(Record(1).nTalkPort, Play_Wnd_Info::kNoTalkPort);
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("Sound talk error,audio talk has open."); }));
    ASSERT_EQ(m_engine.OpenAudioByIndex(0, 0, true, 0, false), KWX::kOk);
    ASSERT_EQ(m_engine.SoundTalk(1, true, false, 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return Record(1).nTalkOpen1 == 1; }));
    EXPECT_NE(m_engine.OpenAudioByIndex(0, 1, true, 0, false), KWX::kOk);
    EXPECT_EQ(soundingPort(), 0);
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("Open audio failed, talk is opening!"); }));

    // Read before the close, which resets the field, so that the frames on that port can still be
    // checked.
    const int talkPort = Record(1).nTalkPort;
    ASSERT_EQ(m_engine.CloseVideoByWnd(1, true), 0);
    EXPECT_EQ(Record(1).nTalkPort, Play_Wnd_Info::kNoTalkPort);
    EXPECT_FALSE(m_engine.IsTalkOpened());
    EXPECT_EQ(m_host.Media().Painted(talkPort).frames, 0);
    // The engine reports the talk as closed at once, but the talk module may need a moment to
    // become idle, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return m_host.Modules().pTalkStreamModule->GetTalkState() == KWX::TalkIdle; }));
}
