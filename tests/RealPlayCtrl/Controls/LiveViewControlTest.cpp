/*
 * Runs a real QRealPlayCtrl against the host's stream and render components, with cameras made up
 * for each test. Opening a camera only starts a request, so tests wait until the cell's record
 * says Playing before they rely on a picture. Results are read from the places a user or caller
 * would see: return codes, the cell's Play_Wnd_Info, its text, the selection, the operation log,
 * signals, and the tool bar's buttons. Rights come from LogInAs, and several tests log in again
 * midway to see the control follow the change.
 */
#include "Common/Paths.h"
#include "KWX/RealStream.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "System/qsystem.h"
#include "Widgets/PixmapButtonEx.h"
#include "host/media/RenderComponent.h"
#include "host/media/StreamComponent.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Prompts.h"
#include "support/Wait.h"

#include <QFile>
#include <QSignalSpy>

#include <cstring>
#include <functional>

namespace {

/// A live-view control on the host's media components, with four cells.
class LiveViewControl : public HostFixture
{
protected:
    // GoogleTest builds a new fixture for each test, so each starts with four empty cells, 0 to 3,
    // and with the modules already set.
    LiveViewControl()
    {
        m_ctrl.resize(800, 600);
        m_ctrl.SplitVideoClient(4);
        m_ctrl.show();
        m_ctrl.SetJorvSdk(m_host.Modules().pJorvSdk);
        m_ctrl.SetStreamModule(&m_host.Media().Streams());
        m_ctrl.SetRenderModule(&m_host.Media().Render());
        m_ctrl.SetIvsDrawModule(m_host.Modules().pIvsDrawModule);
        m_ctrl.SetPlaybackModule(m_host.Modules().pPlaybackModule);
        m_ctrl.SetQueryModule(m_host.Modules().pQueryModule);
    }

    // With cell -1 the control uses the selected cell, and selectNext then moves the selection on,
    // which lets a test fill the grid by repeated calls.
    int Open(const QString& camera, int cell = -1, bool selectNext = true)
    {
        // The UTF-8 buffer is a temporary that lives until the end of this statement, so the
        // pointer is good only during the call.
        return m_ctrl.OpenVideo(0, camera.toUtf8().constData(), KWX::StreamMain, cell, selectNext);
    }

    // Returns a copy taken at this moment. It has to be fetched again to see a later state, and
    // changing it does not change the control.
    Play_Wnd_Info Record(int cell)
    {
        Play_Wnd_Info record;
        m_ctrl.GetWndInfoByIndex(cell, &record);
        return record;
    }

    int Selected() const
    {
        int cell = -1;
        m_ctrl.GetVideoPlayDlg()->GetPlayCtrlIdxSelect(cell);
        return cell;
    }

    QString Text(int cell) const { return m_ctrl.GetVideoPlayDlg()->GetOutPutWndText(cell); }

    // Counts log entries with exactly this name. Tests compare the count before and after an
    // action, since earlier opens have left entries of their own.
    int Logged(const char* operation)
    {
        const auto records = m_host.Operations().Records();
        return int(std::count_if(records.begin(), records.end(), [operation](const KWX::ClientLogInfo& record) {
            return std::strcmp(record.operationName, operation) == 0;
        }));
    }

    // Finds a button by its tool tip, whether it is visible or not, and returns null when the grid
    // has none.
    PixmapButtonEx* Button(const QString& name) const
    {
        const auto buttons = m_ctrl.GetVideoPlayDlg()->findChildren<PixmapButtonEx*>();
        const auto found =
            std::find_if(buttons.begin(), buttons.end(), [&](auto* button) { return button->toolTip() == name; });
        return found == buttons.end() ? nullptr : *found;
    }

    // As a member of the derived class it is destroyed before the fixture's host, so the modules
    // it points to outlive it.
    QRealPlayCtrl m_ctrl;
};

const QString kNoRight = "Video open failed! No power to operate!";

} // namespace

TEST_F(LiveViewControl, FourCamerasOpenWithSelectNextAndOneWithoutTheRightOpensNothing)
{
    const QString allowed[] = {AddCamera("Gate", "pattern:"), AddCamera("Hall", MakeClip({Qt::green, 5})),
                               AddCamera("Yard", "pattern:")};
    const QString vault = AddCamera("Vault", "pattern:");
    // Vault is listed with no rights at all; the cameras that are not listed fall under the last
    // field, which allows everything.
    host::Rights rights{MenuRight::All, {{vault.toStdString(), 0}}, ChannelRight::All};
    LogInAs("guard", rights);

    m_ctrl.SetSelectWndByIndex(0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Open(allowed[i]), 0);
        // Cells 0, 1 and 2 are filled in turn and the selection ends on 3, where the refused
        // camera is then tried.
        EXPECT_EQ(Selected(), i + 1);
    }
    // An unchanged count shows that the refusal came before a start was logged.
    const int started = Logged("Start Play");
    EXPECT_EQ(Open(vault), PlayError::Unavailable);
    EXPECT_EQ(Text(3), kNoRight);
    EXPECT_EQ(Record(3).nPlayState, PlayState::Idle);
    EXPECT_EQ(Logged("Start Play"), started);
    EXPECT_TRUE(m_ctrl.GetIfTheLastWnd()) << "no free cell was left";

    for (int cell = 0; cell < 3; ++cell)
        EXPECT_TRUE(WaitUntil([&] { return Record(cell).nPlayState == PlayState::Playing; })) << cell;
    const int port = Record(0).nPort;
    // Playing describes the cell's state; the growing frame count shows that pictures really reach
    // the renderer.
    EXPECT_TRUE(WaitUntil([&] { return m_host.Media().Painted(port).frames > 3; }));

    // Refused over a playing cell, the camera that was there is closed rather than left under the text.
    EXPECT_EQ(Open(vault, 0, false), PlayError::Unavailable);
    EXPECT_EQ(Record(0).nPlayState, PlayState::Idle);
    EXPECT_EQ(Text(0), kNoRight);
}

TEST_F(LiveViewControl, VideoTalkNeedsTheLiveRightAndOverLongIdsAreRefused)
{
    const QString door = AddCamera("Door", "pattern:");
    LogInAs("guard", {MenuRight::All, {{door.toStdString(), 0}}, ChannelRight::All});
    m_ctrl.SetSelectWndByIndex(0);
    EXPECT_EQ(m_ctrl.OpenVTVideo(0, door.toUtf8().constData(), KWX::StreamMain, 1), PlayError::Unavailable);
    EXPECT_EQ(Text(1), kNoRight);
    EXPECT_EQ(Record(1).nPlayState, PlayState::Idle);

    // The engine keeps 29 bytes of an id, which here would be another camera's.
    const QString longId = CameraId(1, 1) + QString(40, '9');
    EXPECT_LT(Open(longId, 2, false), 0);
    EXPECT_EQ(Record(2).nPlayState, PlayState::Idle);
    // The text differs from kNoRight, which tells this refusal from one for missing rights.
    EXPECT_EQ(Text(2), "Video open failed!");
}

TEST_F(LiveViewControl, CellGuardsAnswerAsDocumented)
{
    struct Case
    {
        int cell;
        int result;
    };
    // Leaves no cell selected. The later calls that act on the selected cell depend on this for
    // their -1.
    m_ctrl.SwitchMouseSelectedMode(0);
    QByteArray path = TempPath("none.mp4").toUtf8();
    // Three different guards: -1 asks for the selected cell when there is none, 64 is outside the
    // grid, and 2 exists but plays nothing. Only the first answers NoWindow.
    for (const Case& c : {Case{-1, PlayError::NoWindow}, Case{64, -1}, Case{2, -1}}) {
        EXPECT_EQ(m_ctrl.StartRecordVideo(c.cell, path.data()), c.result) << c.cell;
        EXPECT_FALSE(m_ctrl.Capture(c.cell, KWX::PicFormatJpeg, nullptr)) << c.cell;
    }
    // Opening answers NoWindow for the index outside the grid as well, unlike recording above.
    EXPECT_EQ(m_ctrl.OpenVideo(0, "1$1$0$0", 1, 64), PlayError::NoWindow);
    EXPECT_EQ(m_ctrl.OpenVideo(0, "1$1$0$0", 1, -1), PlayError::NoWindow);
    EXPECT_EQ(m_ctrl.SetDelayTime(1, 2), -1) << "no selected cell, so no port to tune";
    EXPECT_EQ(m_ctrl.SetPlayMethod(1, 2, 3, 4), -1);
    int types[8] = {};
    int count = 0;
    m_ctrl.LoadBtnConfig(types, &count);
    EXPECT_EQ(count, 7);
    // The array is the caller's and has one place more than the seven entries written; their order
    // is part of the check.
    EXPECT_EQ(std::vector<int>(types, types + 7), (std::vector<int>{0, 1, 3, 29, 5, 4, 6}));
}

TEST_F(LiveViewControl, StreamTypeChangesAndLockCommandsReportTheEnginesRefusal)
{
    QSignalSpy changed(&m_ctrl, &QRealPlayCtrl::sgnExchangeStreamType);
    EXPECT_EQ(m_ctrl.ExchangeStreamType(1, KWX::StreamAssist, false), PlayError::NoLiveVideo);
    // A refused change must stay silent, so listeners hear of a stream type only once it has been
    // accepted.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_LT(m_ctrl.SendISDLockCmd(1, 5, 5, 5, 5), 0) << "an empty target";

    ASSERT_EQ(Open(AddCamera("Gate", "pattern:"), 1, false), 0);
    ASSERT_TRUE(WaitUntil([&] { return Record(1).nPlayState == PlayState::Playing; }));
    EXPECT_EQ(m_ctrl.ExchangeStreamType(1, KWX::StreamAssist, false), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].toInt(), KWX::StreamAssist);
}

TEST_F(LiveViewControl, TheRecordButtonFollowsTheRecordFlagWhenZoomIsToggled)
{
    ASSERT_EQ(Open(AddCamera("Gate", "pattern:"), 0, false), 0);
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nPlayState == PlayState::Playing; }));
    // The checked states are read from the tool bar, so it has to be up over cell 0 first.
    m_ctrl.GetVideoPlayDlg()->ShowBtnDlg(true, 0);
    ASSERT_TRUE(WaitUntil([&] { return m_ctrl.GetVideoPlayDlg()->IsToolBarShow(); }));

    m_ctrl.UpdateLocalRecState(0, 1);
    EXPECT_EQ(Record(0).nLocalRecord, 1);
    ASSERT_NE(Button("Local Record"), nullptr);
    EXPECT_TRUE(Button("Local Record")->isChecked());

    // The second argument is a command: 1 and 0 switch the record mark on and off, 17 and 16 do
    // the same for zoom. Each pair must leave the other's button alone, so zooming in keeps Local
    // Record checked.
    m_ctrl.UpdateLocalRecState(0, 17);
    EXPECT_EQ(Record(0).nEZoomOpen, 1);
    EXPECT_TRUE(Button("Zoom In")->isChecked());
    EXPECT_TRUE(Button("Local Record")->isChecked()) << "still recording";

    m_ctrl.UpdateLocalRecState(0, 16);
    m_ctrl.UpdateLocalRecState(0, 0);
    EXPECT_FALSE(Button("Zoom In")->isChecked());
    EXPECT_FALSE(Button("Local Record")->isChecked());
}

TEST_F(LiveViewControl, InstantReplayAsksForThePlaybackRightAndReturnsToLive)
{
    const QString gate = AddCamera("Gate", "pattern:");
    AddRecording(m_host, gate, QDateTime::currentDateTime().addSecs(-120), {Qt::blue, 20});
    QSystem::GetInstance()->m_SystemSetting.m_iInstantReplayTime = 300;
    // The guard may watch the camera live but not play it back, so opening succeeds and only the
    // replay is refused.
    LogInAs("guard", {MenuRight::All, {{gate.toStdString(), ChannelRight::Live}}, ChannelRight::All});
    ASSERT_EQ(Open(gate, 0, false), 0);
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nPlayState == PlayState::Playing; }));

    const int logged = Logged("Start Play");
    // The recorder must exist before the call, or the notice would be missed.
    NoticeRecorder notices;
    m_ctrl.OpenInstantReplay(0, true);
    EXPECT_EQ(notices.texts, QStringList{"No power to operate!"});
    EXPECT_EQ(Logged("Start Play"), logged) << "refused before the query";

    LogInAs("chief", host::Rights::Everything());
    m_ctrl.OpenInstantReplay(0, true);
    // The replay is logged by the time the call returns, while the cell's replay flag is waited
    // for.
    EXPECT_EQ(Logged("Start Play"), logged + 1);
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nInstantReplay == 1; }));
    m_ctrl.OpenInstantReplay(0, false);
    // Both conditions are tested in one go: the replay flag has gone down and the cell is playing
    // again.
    EXPECT_TRUE(WaitUntil([&] { return Record(0).nInstantReplay == 0 && Record(0).nPlayState == PlayState::Playing; }));
}

TEST_F(LiveViewControl, NetworkKeyboardMovesTheSelectionAroundTheGrid)
{
    m_ctrl.SplitVideoClient(16);
    struct Case
    {
        int from;
        int direction;
        int to;
    };
    // Sixteen cells form four rows of four, so 13 is the second cell of the bottom row. Direction
    // 0 goes up to 9, 1 goes down and wraps to 1, 2 goes left to 12, and 3 goes right to 14. To
    // the right of the last cell, 15, comes 0.
    for (const Case& c : {Case{13, 0, 9}, Case{13, 1, 1}, Case{13, 3, 14}, Case{13, 2, 12}, Case{15, 3, 0}}) {
        m_ctrl.SetSelectWndByIndex(c.from);
        m_ctrl.NKBControlWnd(c.direction);
        EXPECT_EQ(Selected(), c.to) << c.from << " " << c.direction;
    }
    m_ctrl.SetSelectWndByIndex(1);
    m_ctrl.NKBCtrlMoveWndIdxUpDown(true);
    // Up from the top row wraps to the bottom one in the same column: 1 becomes 13.
    EXPECT_EQ(Selected(), 13);

    // In the six-cell layout moving up leaves the selection where it is, while stepping back by
    // index still works, from 2 to 1.
    m_ctrl.SplitVideoClient(6);
    m_ctrl.SetSelectWndByIndex(2);
    m_ctrl.NKBCtrlMoveWndIdxUpDown(true);
    EXPECT_EQ(Selected(), 2);
    m_ctrl.NKBCtrlMoveWndIdx(false);
    EXPECT_EQ(Selected(), 1);
}

TEST_F(LiveViewControl, FisheyeStatusLinesAreAppendedAfterWhatIsThere)
{
    QFile file(QGetUserConfDirPath() + "/FishStatus.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old\n");
    // Closed before the control writes, so that the old line is on disk and the control opens the
    // file by itself.
    file.close();
    QSignalSpy told(&m_ctrl, &QRealPlayCtrl::sgnUpdateFishStatus);
    m_ctrl.OnWriteFishStatus("5$1$0$2", 1, 0);
    m_ctrl.OnWriteFishStatus("5$1$0$2", 2, -1);
    // The signal is sent for the failed result -1 as well as for the good one.
    EXPECT_EQ(told.count(), 2);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each call adds one line of id and both numbers, separated by commas, and the earlier content
    // stays.
    EXPECT_EQ(file.readAll(), QByteArray("old\n5$1$0$2,1,0\n5$1$0$2,2,-1\n"));
}

TEST_F(LiveViewControl, EscapeAsksForFullScreenOnlyWhileTheShortcutIsSet)
{
    QSignalSpy full(&m_ctrl, &QRealPlayCtrl::sgnFullScreen);
    // Qt delivers shortcuts only in the active window; without this wait the first count of 0
    // would prove nothing.
    m_ctrl.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_ctrl));
    QTest::keyClick(&m_ctrl, Qt::Key_Escape);
    EXPECT_EQ(full.count(), 0);
    m_ctrl.InitShortCut();
    QTest::keyClick(&m_ctrl, Qt::Key_Escape);
    EXPECT_EQ(full.count(), 1);
    m_ctrl.UninitShortCut();
    QTest::keyClick(&m_ctrl, Qt::Key_Escape);
    EXPECT_EQ(full.count(), 1);
}

TEST_F(LiveViewControl, HoveringAPlayingOrOpeningCellShowsItsButtonsAndTheirStates)
{
    const QString gate = AddCamera("Gate", "pattern:");
    LogInAs("guard", {MenuRight::All, {{gate.toStdString(), ChannelRight::Live}}, ChannelRight::All});
    ASSERT_EQ(Open(gate, 0, false), 0);
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nPlayState == PlayState::Playing; }));
    QVideoPlayDlg* grid = m_ctrl.GetVideoPlayDlg();
    // Sorting the names makes the comparison independent of the buttons' order on the bar.
    const auto shown = [&] {
        QStringList names;
        for (auto* button : grid->findChildren<PixmapButtonEx*>())
            if (button->isVisible())
                names << button->toolTip();
        names.sort();
        return names;
    };

    // Moves the cursor outside the control first and lets that be processed, so that going to the
    // cell's centre is a true entry even if the cursor was already there.
    const auto hover = [&](int cell) {
        QWidget* surface = QWidget::find(grid->GetPlayCtrlHWNDByID(cell));
        QCursor::setPos(m_ctrl.mapToGlobal(QPoint(-50, -50)));
        QCoreApplication::processEvents();
        QCursor::setPos(surface->mapToGlobal(surface->rect().center()));
        QCoreApplication::processEvents();
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_ctrl));
    hover(0);
    ASSERT_TRUE(WaitUntil([&] { return grid->IsToolBarShow(); }));
    // Instant replay is offered even without the playback right; the missing right only disables
    // the button.
    EXPECT_EQ(shown(), (QStringList{"Audio", "Capture", "CloseVideo", "InstantReplay", "Local Record", "PtzSoundTalk",
                                    "Zoom In"}));
    EXPECT_TRUE(Button("Capture")->isEnabled());
    EXPECT_FALSE(Button("InstantReplay")->isEnabled()) << "no playback right on the camera";

    // The engine asks for the refresh when a talk starts or ends.
    LogInAs("chief", host::Rights::Everything());
    // The engine's own signal is used, and the button must change without the cursor leaving the
    // cell.
    emit m_ctrl.findChild<QRealPlayFunction*>()->sgnCheckVideoWindow(0);
    EXPECT_TRUE(Button("InstantReplay")->isEnabled());

    // While another module steers the cells, the bar is left as it is.
    m_ctrl.SetMasterSlaveMode(true);
    // Disables the buttons by hand. An ordinary refresh would enable Capture again, so its staying
    // disabled shows that the call below did nothing.
    grid->SetVideoBtnsEnabled(false, nullptr, 0);
    m_ctrl.OnCheckVideoWindow(0);
    EXPECT_FALSE(Button("Capture")->isEnabled());
    m_ctrl.SetMasterSlaveMode(false);

    // Nothing is expected to answer for this camera, which keeps the cell in Requesting.
    ASSERT_EQ(Open(AddCamera("Away", "rtsp://127.0.0.1:9/none"), 1, false), 0);
    ASSERT_EQ(Record(1).nPlayState, PlayState::Requesting);
    m_ctrl.OnlyShowCloseBtn(true);
    hover(1);
    // The bar was already up over cell 0, so the cell index has to be awaited too.
    ASSERT_TRUE(WaitUntil([&] { return grid->IsToolBarShow() && grid->GetBtnDlgInWndIndex() == 1; }));
    EXPECT_EQ(shown(), QStringList{"CloseVideo"});
    // Closing must stay possible while the camera is still being opened.
    EXPECT_TRUE(Button("CloseVideo")->isEnabled());
}

namespace {

/// Reaches the native key handlers as the platform would.
class NativeKeys : public QRealPlayCtrl
{
public:
    using QRealPlayCtrl::QRealPlayCtrl;
    bool Native(unsigned int message, quintptr key)
    {
        MSG msg;
        msg.message = message;
        msg.wParam = key;
        long result = 0;
        // This is the event type Qt gives for Windows messages. A return of true means the message
        // is swallowed.
        return nativeEvent("windows_generic_MSG", &msg, &result);
    }
    // The older Qt 4 form of the handler, which has no event type; it is called directly here.
    bool Win(unsigned int message, quintptr key)
    {
        MSG msg;
        msg.message = message;
        msg.wParam = key;
        long result = 0;
        return winEvent(&msg, &result);
    }
};

} // namespace

TEST_F(LiveViewControl, OnlyAltF4IsSwallowed)
{
    NativeKeys ctrl;
    constexpr unsigned int keyDown = 0x100;
    // Windows sends this message in place of the plain key-down while Alt is held.
    constexpr unsigned int sysKeyDown = 0x104;
    constexpr quintptr f4 = 0x73;
    EXPECT_TRUE(ctrl.Win(sysKeyDown, f4));
    EXPECT_FALSE(ctrl.Win(keyDown, f4));
    EXPECT_FALSE(ctrl.Win(sysKeyDown, 0x74));
    EXPECT_FALSE(ctrl.Native(keyDown, f4)) << "F4 alone";
    // The same message and key that winEvent swallows above: nativeEvent also asks whether Alt is
    // really down.
    EXPECT_FALSE(ctrl.Native(sysKeyDown, f4)) << "the Alt key is up";
}

TEST_F(LiveViewControl, ASubWindowControlMarksTheFirstPictureAndADecodeFailureClosesTheCell)
{
    QRealPlayCtrl ctrl(nullptr, true, false);
    ctrl.resize(640, 480);
    ctrl.SplitVideoClient(4);
    ctrl.show();
    ctrl.SetStreamModule(&m_host.Media().Streams());
    ctrl.SetRenderModule(&m_host.Media().Render());
    // Connected before the camera is opened, so the first picture cannot slip past the spy.
    QSignalSpy first(&ctrl, &QRealPlayCtrl::sgnFirstStreamOccur);
    const QString gate = AddCamera("Gate", "pattern:");
    ASSERT_EQ(ctrl.OpenVideo(0, gate.toUtf8().constData(), KWX::StreamMain, 2), 0);
    Play_Wnd_Info record;
    ctrl.GetWndInfoByIndex(2, &record);
    EXPECT_EQ(record.hWnd, ctrl.GetVideoPlayDlg()->GetPlayCtrlHWNDByID(2, true)) << "the second surface";
    ASSERT_TRUE(WaitUntil([&] { return first.count() == 1; }));
    EXPECT_EQ(first[0][1].toInt(), 2);
    EXPECT_EQ(ctrl.GetVideoPlayDlg()->GetOutPutWndText(2), "no car");

    // Calls the decode failure handler directly. The cell must be closed and its text replaced,
    // and the record is read again because the copy above is out of date.
    ctrl.OnDigitalSign(2);
    ctrl.GetWndInfoByIndex(2, &record);
    EXPECT_EQ(record.nPlayState, PlayState::Idle);
    EXPECT_EQ(ctrl.GetVideoPlayDlg()->GetOutPutWndText(2), "Video decode failed!");
}

TEST_F(LiveViewControl, DigitalZoomByWheelAndRectanglePansAndCancels)
{
    ASSERT_EQ(Open(AddCamera("Gate", "pattern:"), 0, false), 0);
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nPlayState == PlayState::Playing; }));
    m_ctrl.SetSelectWndByIndex(0);
    QVideoPlayDlg* grid = m_ctrl.GetVideoPlayDlg();
    QWidget* surface = QWidget::find(grid->GetPlayCtrlHWNDByID(0));
    ASSERT_NE(surface, nullptr);
    // The wheel signal carries a cell and a delta but no position, so the cursor is placed over
    // the picture beforehand.
    QCursor::setPos(surface->mapToGlobal(surface->rect().center()));
    QSize picture;
    // Also fills in the picture size as a side effect, so it has to run before picture is used.
    const auto shown = [&] {
        QRect region;
        m_ctrl.GetZoomInfo(0, region, picture, 1);
        return region;
    };
    const QRect whole = shown();

    emit grid->sgnOnMouseWheel(0, 120);
    EXPECT_EQ(shown(), whole) << "the wheel zooms only in zoom mode";
    // Command 17 switches the cell to zoom mode; the same wheel signal had no effect before it.
    m_ctrl.UpdateLocalRecState(0, 17);
    emit grid->sgnOnMouseWheel(0, 120);
    const QRect wheeled = shown();
    ASSERT_TRUE(wheeled.isValid());
    EXPECT_LT(wheeled.width(), picture.width());

    // Back to the whole picture, then a rectangle of the top-left quarter, dragged to the right.
    ASSERT_EQ(m_ctrl.setDisplayRegionByMouseWheel(0, 1, 1, 1, 1, false, 1, true), 0);
    QRect area;
    grid->GetVideoPlayRect(0, area);
    ASSERT_EQ(m_ctrl.setDisplayRegionByMouseWheel(0, 0, 0, area.width() / 2, area.height() / 2, false, 1, true), 0);
    const QRect quarter = shown();
    // The small allowances here and below take up rounding between widget pixels and picture
    // pixels.
    EXPECT_LE(quarter.width(), picture.width() / 2 + 2);
    EXPECT_LE(quarter.left(), 2);
    // Drags from half the width to a quarter of it. In an area 400 wide that is from 200 to 100,
    // so the region shown moves right.
    ASSERT_EQ(m_ctrl.setDisplayRegionByMouseMove(0, area.width() / 2, 10, area.width() / 4, 10), 0);
    EXPECT_GT(shown().left(), quarter.left()) << "dragging left shows what lies to the right";
    EXPECT_NEAR(shown().width(), quarter.width(), 1) << "a pan keeps the scale";

    ASSERT_EQ(m_ctrl.setDisplayRegionByMouseWheel(0, 1, 1, 1, 1, false, 1, true), 0);
    const QRect cancelled = shown();
    // A cancelled zoom may be reported as no region or as one of full width; both are accepted.
    EXPECT_TRUE(!cancelled.isValid() || cancelled.width() >= picture.width() - 1);
}

TEST_F(LiveViewControl, TheBarModesChooseTheButtonSetOfEachCell)
{
    ASSERT_EQ(Open(AddCamera("Gate", "pattern:"), 0, false), 0);
    ASSERT_EQ(Open(AddCamera("Yard", "pattern:"), 1, false), 0);
    for (int cell = 0; cell < 2; ++cell)
        ASSERT_TRUE(WaitUntil([&] { return Record(cell).nPlayState == PlayState::Playing; })) << cell;
    QVideoPlayDlg* grid = m_ctrl.GetVideoPlayDlg();
    // Emits the grid's enter signal instead of moving the cursor. It returns a value, which rules
    // out ASSERT macros inside, so a timeout is recorded with EXPECT.
    const auto enter = [&](int cell) {
        emit grid->sgnEnterEvent(cell);
        EXPECT_TRUE(WaitUntil([&] { return grid->IsToolBarShow() && grid->GetBtnDlgInWndIndex() == cell; }));
        QStringList names;
        for (auto* button : grid->findChildren<PixmapButtonEx*>())
            if (button->isVisible())
                names << button->toolTip();
        names.sort();
        return names;
    };
    // Fetches the record, edits the copy and writes it back, because editing the copy alone would
    // not reach the control.
    const auto change = [&](int cell, const std::function<void(Play_Wnd_Info&)>& edit) {
        Play_Wnd_Info record = Record(cell);
        edit(record);
        ASSERT_EQ(m_ctrl.SetWndInfoMapByhWndIndex(cell, record), 0);
    };

    m_ctrl.SetFishLinkMode(true);
    EXPECT_EQ(enter(0), (QStringList{"Audio", "Capture", "Local Record", "PtzSoundTalk"}));
    EXPECT_EQ(enter(1), (QStringList{"Audio", "Capture", "Local Record", "PtzSoundTalk", "Zoom In"}));
    m_ctrl.SetFishLinkMode(false);

    change(1, [](Play_Wnd_Info& record) { record.nStreamType = 0; });
    EXPECT_EQ(enter(1), (QStringList{"CloseVideo", "Zoom In"}));

    // Adjusting takes precedence over video talk, so it has to be switched off for the talk sets
    // to appear.
    m_ctrl.AutoAdjustBtns(false);
    m_ctrl.AutoVideoTalkBtns(true);
    change(0, [](Play_Wnd_Info& record) { record.bDevType10 = true; });
    EXPECT_EQ(enter(0), (QStringList{"Capture", "CloseVideo", "Local Record", "Shout", "Unlock"}));
    // Cell 1 still has stream type 0, yet gets the full live set: the stream type narrows the
    // buttons only in adjusting mode.
    EXPECT_EQ(enter(1), (QStringList{"Audio", "Capture", "CloseVideo", "Local Record", "PtzSoundTalk", "Zoom In"}));

    // With this set, leaving a cell hides the whole control and not just the tool bar.
    m_ctrl.SetLeaveHideEnable(true);
    emit grid->sgnLeaveEvent(1);
    EXPECT_FALSE(grid->IsToolBarShow());
    EXPECT_FALSE(m_ctrl.isVisible());
}

namespace {

/// A page that closes its cells as it goes, the way a host's page does when its window is closed.
class ClosingPage : public QWidget
{
public:
    explicit ClosingPage(QWidget* parent)
        : QWidget(parent)
        , m_ctrl(new QRealPlayCtrl(this))
    {}
    // Runs before QWidget's destructor deletes the children, so the control still exists here.
    ~ClosingPage() override { m_ctrl->CloseAllWnd(); }

    QRealPlayCtrl* Ctrl() const { return m_ctrl; }

private:
    QRealPlayCtrl* m_ctrl;
};

// Counts the cell widgets that exist, matched by class name. Cells are created when needed, so the
// number shows whether a call created more.
int CreatedCells(const QRealPlayCtrl& ctrl)
{
    const auto widgets = ctrl.GetVideoPlayDlg()->findChildren<QWidget*>();
    return int(std::count_if(widgets.begin(), widgets.end(),
                             [](const QWidget* widget) { return widget->inherits("QSinglePlayMnger"); }));
}

} // namespace

TEST_F(LiveViewControl, ClosingAllCellsCreatesNoneAndIsSafeWhileTheWindowIsDestroyed)
{
    const QString gate = AddCamera("Gate", "pattern:");
    // Returns a window that the caller must delete. The page and the control are its children, so
    // the control pointer is valid only until then.
    const auto playingPage = [&](int cell) {
        auto* window = new QWidget;
        auto* page = new ClosingPage(window);
        QRealPlayCtrl& ctrl = *page->Ctrl();
        page->resize(640, 480);
        window->resize(640, 480);
        window->show();
        ctrl.SplitVideoClient(4);
        ctrl.SetStreamModule(&m_host.Media().Streams());
        ctrl.SetRenderModule(&m_host.Media().Render());
        EXPECT_EQ(ctrl.OpenVideo(0, gate.toUtf8().constData(), KWX::StreamMain, cell), 0);
        EXPECT_TRUE(WaitUntil([&] {
            Play_Wnd_Info record;
            return ctrl.GetWndInfoByIndex(cell, &record) == 0 && record.nPlayState == PlayState::Playing;
        }));
        return std::make_pair(window, &ctrl);
    };

    // The window takes the page and its grid down while the page closes its cells.
    delete playingPage(3).first;

    const auto [window, ctrl] = playingPage(1);
    // Gives a cell without video a text, to check that closing all cells clears that too.
    ctrl->GetVideoPlayDlg()->OutPutWndText(2, "Device offline!");
    EXPECT_EQ(CreatedCells(*ctrl), 4);
    EXPECT_EQ(ctrl->CloseAllWnd(), 0);
    EXPECT_EQ(CreatedCells(*ctrl), 4) << "the cells that were never used stay uncreated";
    EXPECT_EQ(ctrl->GetVideoPlayDlg()->GetOutPutWndText(2), "");
    // An index far outside the grid gives an empty text.
    EXPECT_EQ(ctrl->GetVideoPlayDlg()->GetOutPutWndText(40), "");
    Play_Wnd_Info record;
    ctrl->GetWndInfoByIndex(1, &record);
    EXPECT_EQ(record.nPlayState, PlayState::Idle);
    delete window;
}
