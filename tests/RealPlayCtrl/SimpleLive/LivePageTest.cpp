/*
 * Drives the simple live page, QRealPlay, over a real QRealPlayCtrl grid and checks what a user
 * would get: recordings on disk, menus, stream switches and full screen. The tests on the
 * fixture's grid open a camera or map into a cell, call the page's handlers directly, and then
 * read the cell's Play_Wnd_Info back from the control. Opening, recording and painting finish
 * later than the call that asks for them, so those states are polled with WaitUntil and not
 * compared at once. Recorded files land in a temporary folder, and ffprobe decodes them to prove
 * that they hold real video.
 */
#include "KWX/RealStream.h"
#include "RealPlayCtrl/Engine/EmapCellView.h"
#include "RealPlayCtrl/SimpleLive/QRealPlay.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "System/qsystem.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Prompts.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <memory>

namespace {

/// The frames that ffprobe decodes from the file's video.
int DecodedFrames(const QString& path)
{
    // A missing ffprobe or a run of more than a minute gives -1, and output that is not a number
    // gives 0. Both fail the callers' check for more than 5 frames, so a broken probe cannot pass
    // as a good recording.
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=nb_read_frames", "-of", "csv=p=0", path});
    return probe.waitForFinished(60000) ? probe.readAllStandardOutput().trimmed().toInt() : -1;
}

/// The simple live page over a live-view control, on the host's media components.
class LivePage : public HostFixture
{
protected:
    // Members are destroyed in reverse order of declaration, so the page goes before the control
    // it was given. Keep m_page declared after m_ctrl.
    LivePage()
    {
        QSystem::GetInstance()->m_SystemSetting.m_strRecordPath = m_recordPath;
        m_ctrl.resize(900, 600);
        m_ctrl.show();
        m_page->SetRealPlayCtrl(&m_ctrl);
        m_page->Init();
        // Nine cells, indices 0 to 8, which covers the cells that the tests on this layout use.
        m_ctrl.SplitVideoClient(9);
    }

    int Open(const QString& camera, int cell)
    {
        // A result of 0 only says that the request was taken: the test with an unreachable stream
        // gets 0 too. Use Playing() to learn that video has arrived.
        return m_ctrl.OpenVideo(0, camera.toUtf8().constData(), KWX::StreamMain, cell, false);
    }

    /// Lets the cell paint some more frames, so that a recording of its camera has some too.
    bool PaintsOn(int cell, int frames = 15)
    {
        // The port is read once, so the cell must already be playing and must keep its stream
        // while this waits. Counting starts from the frames painted so far, and the comparison is
        // strict: with the default of 15, at least 16 new frames are needed.
        const int port = Record(cell).nPort;
        const int start = m_host.Media().Painted(port).frames;
        return WaitUntil([&] { return m_host.Media().Painted(port).frames > start + frames; });
    }

    // Returns a snapshot by value. Polling lambdas have to call it again on each turn, since a
    // stored copy would never change.
    Play_Wnd_Info Record(int cell)
    {
        Play_Wnd_Info record;
        m_ctrl.GetWndInfoByIndex(cell, &record);
        return record;
    }

    bool Playing(int cell)
    {
        return WaitUntil([&] { return Record(cell).nPlayState == PlayState::Playing; });
    }

    // The device name is fixed, so this works only for cameras added as "Gate". The part of the
    // camera id before the first '$' is the device number: for "12$1$0$0" on 1 March 2024 the
    // folder is Gate_20240301@12.
    QString DayFolder(const QString& camera) const
    {
        return QStringLiteral("%1/Gate_%2@%3")
            .arg(m_recordPath, QDate::currentDate().toString("yyyyMMdd"), camera.section('$', 0, 0));
    }

    QFileInfoList Recordings(const QString& camera) const
    {
        return QDir(DayFolder(camera)).entryInfoList({"*.mp4", "*.dav", "*.avi", "*.mkv", "*.ts"}, QDir::Files);
    }

    /// The entries of the menu that the next right click opens, by text, with their enabled state.
    QMap<QString, bool> MenuOf(int cell, const QString& shot = {})
    {
        // The menu runs its own event loop inside OnRClick, so nothing after that call could look
        // at it while it is open. The zero timer is therefore queued first and fires within that
        // loop. It fills this local map by reference before OnRClick returns.
        QMap<QString, bool> entries;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a popup the map stays empty, which callers see as missing entries.
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                entries.insert(action->text(), action->isEnabled());
                // Close, close all, capture and record carry their pictures.
                const int code = action->data().toInt();
                // An action without data converts to 0 and so falls outside the range that must
                // have an icon.
                if (code >= 1 && code <= 5) {
                    EXPECT_FALSE(action->icon().isNull()) << qPrintable(action->text());
                }
            }
            if (!shot.isEmpty())
                Snapshot(*menu, shot);
            // Closing the menu ends its loop and lets OnRClick return without any entry having
            // been chosen.
            menu->close();
        });
        // The cell is selected before the click, so that the menu is built for the selected cell.
        m_ctrl.SetSelectWndByIndex(cell);
        m_page->OnRClick(cell, 10, 10, nullptr);
        return entries;
    }

    const QString m_recordPath = TempPath("records");
    QRealPlayCtrl m_ctrl;
    std::unique_ptr<QRealPlay> m_page = std::make_unique<QRealPlay>();
};

} // namespace

// One recording has to survive a move between cells: it is started from cell 2, stopped from cell
// 5, and must still give a single playable file.
TEST_F(LivePage, ARecordingFollowsItsCellAndLeavesAFileInTheDeviceFolder)
{
    const QString camera = AddCamera("Gate", "pattern:");
    ASSERT_EQ(Open(camera, 2), 0);
    ASSERT_TRUE(Playing(2));
    NoticeRecorder notices;

    m_page->OnBtnClick(2, CellButton::LocalRecord, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Record(2).nLocalRecord == 1; }));
    // Notices number the cells from one, so cell 2 is reported as Window3.
    EXPECT_TRUE(notices.texts.contains("Window3 local record start."));
    ASSERT_TRUE(PaintsOn(2));

    // Dragged to another cell, the recording goes with it, and that cell's button stops it.
    // As a drop of one cell on another reports it.
    QVideoWindow* cells = m_ctrl.GetVideoPlayDlg()->findChild<QVideoWindow*>();
    ASSERT_TRUE(cells);
    emit cells->sgnChangeWndOrder(2, 5);
    ASSERT_TRUE(WaitUntil([&] { return Record(5).nLocalRecord == 1; }));
    m_page->OnBtnClick(5, CellButton::LocalRecord, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Record(5).nLocalRecord == 0; }));

    // Exactly one file shows that the move neither split the recording nor started another one.
    const QFileInfoList files = QDir(DayFolder(camera)).entryInfoList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << qPrintable(DayFolder(camera));
    EXPECT_GT(DecodedFrames(files[0].absoluteFilePath()), 5);
    EXPECT_TRUE(WaitUntil([&] { return notices.texts.contains(files[0].absoluteFilePath()); }))
        << qPrintable(notices.texts.join(" | "));

    // A second recording starts afresh.
    m_page->OnBtnClick(5, CellButton::LocalRecord, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Record(5).nLocalRecord == 1; }));
    // Closing the video also has to finish the recording, without a click on the record button.
    // The folder then holds the first file and this one.
    m_page->OnBtnClick(5, CellButton::CloseVideo, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return QDir(DayFolder(camera)).entryInfoList(QDir::Files).size() == 2; }));
}

// Destroying the page is the third way for a recording to end, after the button and the closing of
// the video.
TEST_F(LivePage, DestroyedWhileRecordingItFinishesTheFileAndClearsTheMark)
{
    const QString camera = AddCamera("Gate", "pattern:");
    ASSERT_EQ(Open(camera, 0), 0);
    ASSERT_TRUE(Playing(0));
    m_page->HandleRecord(0);
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nLocalRecord == 1; }));
    ASSERT_TRUE(PaintsOn(0));

    // The mark and the file are checked straight afterwards without polling, so the destructor has
    // to finish the recording before it returns.
    m_page.reset();
    EXPECT_EQ(Record(0).nLocalRecord, 0);
    const QFileInfoList files = QDir(DayFolder(camera)).entryInfoList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_GT(DecodedFrames(files[0].absoluteFilePath()), 5);
    // The cell itself plays on.
    EXPECT_EQ(Record(0).nPlayState, PlayState::Playing);
}

// Opening the cell succeeds although its stream never comes, so the failure reaches the page only
// later, through the record stream.
TEST_F(LivePage, AFailedRecordStreamIsClosedAndTheCellCanTryAgain)
{
    const QString camera = AddCamera("Gate", "rtsp://127.0.0.1:1/none");
    ASSERT_EQ(Open(camera, 2), 0);
    NoticeRecorder notices;
    m_page->HandleRecord(2);
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("Window3 local record failed."); }))
        << qPrintable(notices.texts.join(" | "));
    // The start notice is given when recording is requested, not when the first frame is written,
    // so a failed attempt shows one as well.
    EXPECT_EQ(notices.texts.count("Window3 local record start."), 1);

    // Emptied, the entry lets the next click start again rather than stop a stream that is gone.
    m_page->HandleRecord(2);
    // A second start notice proves that the click was taken as a new request. Had the failed entry
    // been kept, the click would have counted as a stop and the count would stay at 1.
    EXPECT_TRUE(WaitUntil([&] { return notices.texts.count("Window3 local record start.") == 2; }));
    EXPECT_EQ(Record(2).nLocalRecord, 0);
}

TEST_F(LivePage, TheMenuFollowsTheCell)
{
    // The defaults passed to value() are chosen against the expectation: true where the entry must
    // be disabled, false where it must be enabled. A missing entry therefore fails the check
    // instead of passing by accident.
    QMap<QString, bool> empty = MenuOf(4);
    EXPECT_FALSE(empty.value("Close Video", true));
    EXPECT_FALSE(empty.value("Capture", true));
    EXPECT_FALSE(empty.value("Start Record", true));
    EXPECT_FALSE(empty.value("Stream Type", true));
    EXPECT_TRUE(empty.value("Scale Type"));
    EXPECT_TRUE(empty.value("Full Screen"));

    const QString camera = AddCamera("Gate", "pattern:");
    ASSERT_EQ(Open(camera, 1), 0);
    ASSERT_TRUE(Playing(1));
    m_page->HandleRecord(1);
    ASSERT_TRUE(WaitUntil([&] { return Record(1).nLocalRecord == 1; }));
    const QMap<QString, bool> recording = MenuOf(1, "menu-recording");
    EXPECT_TRUE(recording.value("Stop Record"));
    EXPECT_TRUE(recording.value("Close All Video"));
    // The record entry changes its text with the state, so "Stop Record" replaces "Start Record"
    // and the two are not offered together.
    EXPECT_FALSE(recording.contains("Start Record"));

    // The main stream asked for while recording ends the recording first.
    m_page->DoMenuAction(1, 0);
    // Code 8 leaves the cell playing StreamAssist. The recording mark has to clear on the way, and
    // the file count below stays at 1 because recording is not resumed on the new stream.
    m_page->DoMenuAction(1, 8);
    ASSERT_TRUE(WaitUntil([&] { return Record(1).nLocalRecord == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return Record(1).nStreamType == KWX::StreamAssist && Record(1).nPlayState == 1; }));
    EXPECT_EQ(QDir(DayFolder(camera)).entryInfoList(QDir::Files).size(), 1);

    m_page->DoMenuAction(1, 13);
    // Starts at zero, so a getter that writes nothing cannot pass for the expected 4.
    QVideoWindow::Video_Scale_e scale{};
    m_ctrl.GetWndScale(1, scale);
    EXPECT_EQ(int(scale), 4);
}

// The settings are changed through the QSystem singleton before the layout and the cameras are set
// up, so that the double clicks below run under them.
TEST_F(LivePage, DoubleClicksSwitchStreamsByTheLayout)
{
    QSystem* settings = QSystem::GetInstance();
    settings->m_stProductSettings.m_iAutoStreamType = 1;
    settings->m_stProductSettings.m_iAutoSwitch = 1;
    settings->m_SystemSetting.m_iDefaultStreamType = 0;
    settings->m_SystemSetting.m_iExchangeExtraStreamNum = 5;
    m_ctrl.SplitVideoClient(8);
    const QString first = AddCamera("Gate", "pattern:");
    const QString second = AddCamera("Hall", "pattern:");
    ASSERT_EQ(Open(first, 0), 0);
    ASSERT_EQ(Open(second, 1), 0);
    ASSERT_TRUE(Playing(0) && Playing(1));

    // Both cells get the same double click. In the layout of eight, cell 1 has to go to
    // StreamAssist while cell 0 stays on StreamMain.
    for (const int cell : {0, 1}) {
        m_ctrl.SetSelectWndByIndex(cell);
        EXPECT_EQ(m_page->OnDBClick(cell, 5, 5, nullptr), 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return Record(1).nStreamType == KWX::StreamAssist; }));
    // Read only after cell 1 has switched. Cell 0 was clicked first, so it has had at least as
    // long to change if it were going to.
    EXPECT_EQ(Record(0).nStreamType, KWX::StreamMain);

    // With automatic stream choice off, a double click is still accepted and returns 0.
    settings->m_stProductSettings.m_iAutoStreamType = 0;
    m_ctrl.SetSelectWndByIndex(0);
    EXPECT_EQ(m_page->OnDBClick(0, 5, 5, nullptr), 0);
}

TEST_F(LivePage, SmallCasesOfTheListener)
{
    EXPECT_EQ(m_page->SetDisplayRegion(0, 5, 5, 5, 40), -1);
    // Index 64 is refused as the cell to switch with.
    EXPECT_EQ(m_page->OnWndSwitched(3, 64), -1);

    // Escape out of full screen does nothing; in it, it leaves.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    m_page->OnKeyPressed(&escape);
    EXPECT_FALSE(m_page->IsFullScreen());
    m_page->OnFullScreen();
    EXPECT_TRUE(m_page->IsFullScreen());
    EXPECT_TRUE(m_ctrl.isFullScreen());
    m_ctrl.activateWindow();
    // A key reaches the control only while its window is active. The key is sent to the control
    // this time, not to OnKeyPressed, so the way from the control to the page is covered too.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_ctrl));
    QTest::keyClick(&m_ctrl, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !m_page->IsFullScreen(); }));
    EXPECT_FALSE(m_ctrl.isFullScreen());

    // A count of 13 falls back to a single cell, while 16 is taken as it is.
    m_page->OnNormalSplit(13);
    EXPECT_EQ(m_ctrl.GetVideoPlayDlg()->GetCurrentSplitNum(), 1);
    m_page->OnNormalSplit(16);
    EXPECT_EQ(m_ctrl.GetVideoPlayDlg()->GetCurrentSplitNum(), 16);

    // Answers the question box with Cancel and keeps its text. It has to exist before the menu
    // action, which would otherwise wait for a user.
    MessageBoxAnswerer cancel(VeskGUI::VeskMessageBox::Cancel);
    const QString camera = AddCamera("Gate", "pattern:");
    ASSERT_EQ(Open(camera, 0), 0);
    m_page->DoMenuAction(0, 2);
    EXPECT_EQ(cancel.texts, QStringList{"Are you sure to close all video windows?"});
    // After Cancel the video must still be open.
    EXPECT_TRUE(m_ctrl.CheckHaseVideoAllWnd());
}

TEST_F(LivePage, ASecondClickBeforeTheFirstFrameStopsTheRequestedRecording)
{
    const QString camera = AddCamera("Gate", "pattern:");
    ASSERT_EQ(Open(camera, 0), 0);
    ASSERT_TRUE(Playing(0));
    m_page->HandleRecord(0);
    // The second call follows at once, before the event loop has run, so it meets a recording that
    // is requested but not yet marked as running. It has to withdraw that request.
    m_page->HandleRecord(0);
    // Waiting for 25 more frames gives a recording that was not withdrawn time to show its mark,
    // so the zero below means something.
    ASSERT_TRUE(PaintsOn(0, 25));
    EXPECT_EQ(Record(0).nLocalRecord, 0);

    m_page->HandleRecord(0);
    EXPECT_TRUE(WaitUntil([&] { return Record(0).nLocalRecord == 1; }));
}

namespace {

/// A map with a task view and doors, some open; it counts what the menu asks of it.
class DoorMap : public Ambrel::EmapCellView
{
public:
    using EmapCellView::EmapCellView;

    void loadMap(qint64) override {}
    void loadMap(const QString&) override {}
    qint64 getParentMap() const override { return kNoMap; }
    void onGotoMap(qint64) override {}
    void WindowMinimumorRestore(bool) override {}
    bool tvWallOpened() const override { return false; }
    void OnTVWallForMapShow(bool) override {}
    bool taskViewOpened() const override { return true; }
    // Offers closing the doors but not opening them, so the menu is expected to hold "Close All
    // Door" and no counterpart for opening.
    void checkAction(bool& openAll, bool& closeAll) override
    {
        openAll = false;
        closeAll = true;
    }
    void onCloseTaskView() override { ++taskViewsClosed; }

    int taskViewsClosed = 0;
};

} // namespace

TEST_F(LivePage, AMapCellOffersWhatItsMapViewHas)
{
    // Clears itself if the view is destroyed, so the test cannot follow a dangling pointer.
    QPointer<DoorMap> map;
    Ambrel::EmapCellView::SetFactory([&](QWidget* parent) { return map = new DoorMap(parent); });
    // The factory refers to the local map, so it must not outlive this test. The guard is declared
    // after map and runs first, and it also runs when an ASSERT leaves early.
    const auto unset = qScopeGuard([] { Ambrel::EmapCellView::SetFactory({}); });
    ASSERT_EQ(m_ctrl.OpenEmap(qint64(7), 3, false), 0);
    // Waits for the view as well as the state, because the checks below use both.
    ASSERT_TRUE(WaitUntil([&] { return Record(3).nPlayState == PlayState::Emap && map; }));

    const QMap<QString, bool> entries = MenuOf(3);
    // QMap hands out its keys sorted, so the expected list is alphabetical and says nothing about
    // the order in the menu.
    EXPECT_EQ(entries.keys(), (QStringList{"Close All Channels", "Close All Door", "Close All Video", "Close Video",
                                           "Full Screen", "TV Wall"}));

    // Choosing an entry of the map calls its view.
    QTimer::singleShot(0, [&] {
        // Runs inside the menu's loop, as in MenuOf. A failed ASSERT here leaves only this lambda,
        // not the test.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            if (action->text() == "Close All Channels")
                menu->setActiveAction(action);
        }
        // Return triggers the active entry and closes the menu, which lets the blocked OnRClick
        // below return.
        QTest::keyClick(menu, Qt::Key_Return);
    });
    m_page->OnRClick(3, 10, 10, nullptr);
    EXPECT_EQ(map->taskViewsClosed, 1);
}

// Uses a control that is a child of another window, unlike the fixture's, since full screen has to
// detach it and later put it back.
TEST_F(LivePage, FullScreenCoversTheScreenWithoutAWindowManagerAndGivesThePlaceBackOnX11)
{
    QWidget window;
    window.resize(800, 600);
    QRealPlayCtrl ctrl(&window);
    ctrl.setGeometry(20, 30, 500, 400);
    QRealPlay page;
    page.SetRealPlayCtrl(&ctrl);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    page.OnFullScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
    // The window system applies the new size in its own time, so the geometry is polled.
    EXPECT_TRUE(WaitUntil([&] { return ctrl.geometry() == ctrl.screen()->geometry(); }));

    // The same call leaves full screen: the control must be a child again, at the place it had
    // inside its parent.
    page.OnFullScreen();
    EXPECT_FALSE(ctrl.isWindow());
    EXPECT_TRUE(ctrl.geometry() == QRect(20, 30, 500, 400));
}
