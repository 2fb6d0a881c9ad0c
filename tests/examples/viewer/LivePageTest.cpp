/*
 * Drives the viewer's live page as a user would: dragging cells and cameras, choosing layouts,
 * going full screen, pressing a cell's buttons and losing a camera's server. A test splits the
 * grid first and opens cameras afterwards, then follows a cell by its port, its record and the
 * text it shows. The port leads to the count of frames painted, which tells a running stream from
 * an ended one. Streams, files and cell states change while the event loop runs, so the tests wait
 * for a condition before they rely on it, and check at once where the effect has to be immediate.
 */
#include "LivePage.h"
#include "Cameras.h"
#include "Common/ModuleManager.h"
#include "PicAccessCtrl/RecordFolder.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/SimpleLive/QRealPlay.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "SplitLayout/CustomSplit.h"
#include "SplitLayout/QSplitControl.h"
#include "System/qsystem.h"
#include "ULVOComponent/SplitToolBar.h"
#include "ULVOModel/GroupTreeModel.h"
#include "UserMgrCtrl/GroupTreeWithChannelRight.h"
#include "host/media/Context.h"
#include "rtsp/RtspServer.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/LogCapture.h"
#include "support/Wait.h"

#include <QDirIterator>
#include <QDrag>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

// Sends mouse events to the page's window rather than to single widgets, so points are in page
// coordinates and Qt itself finds the widget under them.
class LivePageOnX11 : public HostFixture
{
protected:
    LivePageOnX11()
    {
        m_page.resize(800, 600);
        m_page.show();
        // The window has to be on the screen before mouse events can reach it. This is an EXPECT
        // because the ASSERT macros return from the function and cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_page));
    }

    // A point 40 pixels right of and 60 below the corner of the cell's video widget, turned into
    // page coordinates for Press, Move and Release.
    QPoint At(int cell) const { return m_grid->GetPlayCtrlVideoWidgetByID(cell)->mapTo(&m_page, QPoint(40, 60)); }
    void Press(QPoint at) { QTest::mousePress(m_page.windowHandle(), Qt::LeftButton, {}, at); }
    void Move(QPoint to) { QTest::mouseMove(m_page.windowHandle(), to); }
    void Release(QPoint at) { QTest::mouseRelease(m_page.windowHandle(), Qt::LeftButton, {}, at); }

    /// A drag runs an event loop of its own, from which the drop has to come.
    void DragCell(int from, int to) { DragFrom(At(from), to); }
    void DragFrom(QPoint from, int to)
    {
        Press(from);
        bool dropping = false;
        QTimer drop;
        // This fires on each turn of the event loop, including the loop that runs inside the drag.
        // Once a QDrag exists under the page the drag has begun, and the exchange lets the drop be
        // queued a single time however often the timer fires after that.
        drop.callOnTimeout([&] {
            if (!m_page.findChild<QDrag*>() || std::exchange(dropping, true))
                return;
            // The drop is queued, so that the mouse events are sent after this callback has
            // returned. The cell number is captured by value.
            QTimer::singleShot(0, &m_page, [this, to] {
                Move(At(to) + QPoint(1, 1));
                Move(At(to));
                Release(At(to));
            });
        });
        drop.start(0);
        // A tree starts its drag sooner than a cell.
        Move(from + QPoint(29, 0));
        // Move returns only after the drop if it started a drag, and dropping is then true. In
        // that case another move would arrive after the release. Otherwise the mouse is still held
        // 29 pixels from where it was pressed, and one pixel more, 30 in all, starts the drag.
        if (!dropping)
            Move(from + QPoint(30, 0));
        // Qt disposes of a finished QDrag by deleteLater. Were it still a child of the page, the
        // next DragFrom would take it for a new drag and drop too early.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool Paints(int port)
    {
        return WaitUntil([&] { return m_host.Media().Painted(port).frames > 0; });
    }

    viewer::LivePage m_page{m_host.Modules()};
    // Looked up inside m_page, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    QVideoPlayDlg* m_grid = m_page.findChild<QVideoPlayDlg*>();
};

TEST_F(LivePageOnX11, DraggedCellTakesItsStreamAndItsRequestTimeAlong)
{
    ASSERT_TRUE(m_page.Split(4));
    m_page.Open(viewer::AddCameras(m_host.Devices(), {}).mid(0, 1));
    const int port = m_page.PortOf(0);
    ASSERT_NE(port, 0);
    ASSERT_TRUE(Paints(port));
    // Taken as a copy before the drag, to compare with the entry that should then stand under cell
    // 2.
    const auto requested = m_page.OpenedCells().at(0);

    DragCell(0, 2);
    // The same port number in the new cell means that the stream was moved, not closed and opened
    // again. Cell 0 gives 0, the value of a cell without a stream.
    EXPECT_EQ(m_page.PortOf(2), port);
    EXPECT_EQ(m_page.PortOf(0), 0);
    ASSERT_EQ(m_page.OpenedCells().size(), 1u);
    EXPECT_EQ(m_page.OpenedCells().count(2), 1u);
    EXPECT_EQ(m_page.OpenedCells().at(2), requested);

    // Closing must reach the stream where it now is.
    m_page.CloseAll();
    EXPECT_EQ(m_page.PortOf(2), 0);
    // The count of a port falls back to 0 when its stream ends, so this would stay above 0 if
    // CloseAll had looked for the stream in cell 0.
    EXPECT_EQ(m_host.Media().Painted(port).frames, 0);
}

TEST_F(LivePageOnX11, ACameraOfTheTreeOpensByADoubleClickOrByADragOntoACell)
{
    ASSERT_TRUE(m_page.Split(4));
    const QStringList cameras = viewer::AddCameras(m_host.Devices(), {});
    Ambrel::GroupTreeWithChannelRight* tree = m_page.DeviceTree();
    const auto cameraIn = [&](int cell) {
        Play_Wnd_Info record;
        m_page.Control()->GetWndInfoByIndex(cell, &record);
        return QString::fromStdString(record.strCameraID);
    };
    // The channel item of a camera, wherever the tree puts it.
    const auto itemOf = [&](const QString& camera) {
        QModelIndex found;
        // A std::function, because a lambda cannot call itself by its own name. The loop condition
        // tests found at every level, so after a hit the walk into that item ends at once and so
        // do the loops above it.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < tree->model()->rowCount(parent) && !found.isValid(); ++row) {
                const QModelIndex index = tree->model()->index(row, 0, parent);
                const QStandardItem* item = tree->GetItem(index);
                // The kind is checked as well as the device number, so that an item of another
                // kind with the same number, such as the device itself, is not taken for the
                // channel.
                if (item && item->data(ULVOModel::GroupTreeRole::Kind).toInt() == ULVOModel::GroupTreeNode::Channel &&
                    item->data(ULVOModel::GroupTreeRole::DeviceId).toLongLong() ==
                        camera.section('$', 0, 0).toLongLong())
                    found = index;
                walk(index);
            }
        };
        walk({});
        return found;
    };
    ASSERT_TRUE(WaitUntil([&] { return itemOf(cameras[3]).isValid(); }));
    // Rows under a collapsed parent have an empty rectangle, and the clicks below would miss them.
    // The tree is expanded only after the wait, when the items are there.
    tree->expandAll();
    QCoreApplication::processEvents();

    // A double click opens the camera in the selected cell, so cell 1 is chosen first. The drag
    // further down goes to cell 3 whatever is selected.
    m_grid->SetSelectWnd(1);
    const QPoint second = tree->viewport()->mapTo(&m_page, tree->visualRect(itemOf(cameras[1])).center());
    QTest::mouseDClick(m_page.windowHandle(), Qt::LeftButton, {}, second);
    EXPECT_TRUE(WaitUntil([&] { return cameraIn(1) == cameras[1]; })) << qPrintable(cameraIn(1));

    const QPoint third = tree->viewport()->mapTo(&m_page, tree->visualRect(itemOf(cameras[2])).center());
    DragFrom(third, 3);
    EXPECT_TRUE(WaitUntil([&] { return cameraIn(3) == cameras[2]; })) << qPrintable(cameraIn(3));
    EXPECT_TRUE(Paints(m_page.PortOf(3)));
    m_page.CloseAll();
}

TEST_F(LivePageOnX11, LayoutPanelOpensOnTheScreenAboveTheSelectorUnderTheGrid)
{
    const QSplitControl* selector = m_page.SplitSelector();
    EXPECT_GE(selector->geometry().top(), m_page.Control()->geometry().bottom());
    EXPECT_EQ(selector->geometry().bottom(), m_page.rect().bottom());

    auto* more = selector->findChild<QToolButton*>("btnCustomSplit");
    ASSERT_TRUE(more);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    auto* panel = selector->findChild<CustomSplit*>();
    ASSERT_TRUE(WaitUntil([&] { return panel->isVisible(); }));
    // The panel is a window of its own, so its frame is in screen coordinates and can be compared
    // with the screen directly.
    EXPECT_TRUE(m_page.screen()->geometry().contains(panel->frameGeometry()))
        << panel->frameGeometry().y() << " on " << m_page.screen()->geometry().height();
    EXPECT_LT(panel->geometry().bottom(), selector->mapToGlobal(QPoint()).y());

    // A choice closes the panel, and the bar shows the layout in use.
    auto* nine = panel->findChild<QWidget*>("btnSplit_9");
    ASSERT_TRUE(nine);
    QTest::mouseClick(nine, Qt::LeftButton, {}, nine->rect().center());
    EXPECT_TRUE(WaitUntil([&] { return !panel->isVisible(); }));
    EXPECT_EQ(m_page.Control()->GetSmartWndSplitNum(), 9);
    const auto* bar = selector->findChild<ULVOComponent::SplitToolBar*>();
    EXPECT_EQ(bar->Current(), 9);
    // A favourite is checked exactly when its text is the layout in use. With 9 chosen, a button
    // for 4 that stayed checked from before would fail here.
    for (const QToolButton* favourite : bar->findChildren<QToolButton*>(QRegularExpression("^btnFavouriteSplit_")))
        EXPECT_EQ(favourite->isChecked(), favourite->text() == "9") << qPrintable(favourite->text());
}

TEST_F(LivePageOnX11, FullScreenAndBackPutsTheGridInItsPlace)
{
    QRealPlayCtrl* ctrl = m_page.Control();
    const QRect normal = ctrl->geometry();
    auto* play = m_page.findChild<QRealPlay*>();
    ASSERT_TRUE(play);
    // The same call goes to full screen and back. In between, the control is a window of its own,
    // which is what the two waits look for.
    play->OnFullScreen();
    ASSERT_TRUE(WaitUntil([&] { return ctrl->isWindow() && ctrl->isFullScreen(); }));
    play->OnFullScreen();
    ASSERT_TRUE(WaitUntil([&] { return !ctrl->isWindow() && ctrl->isVisible(); }));
    // Lets pending layout work finish before the geometry is compared with the one noted at the
    // start.
    QCoreApplication::processEvents();
    EXPECT_EQ(ctrl->geometry(), normal);
    EXPECT_TRUE(m_page.isAncestorOf(ctrl));
    // A new size shows that the page's layout holds the control again. A control that had merely
    // been put back at its old rectangle would not follow.
    m_page.resize(700, 500);
    QCoreApplication::processEvents();
    // The page lays it out again, beside the tree.
    const QRect inPage(ctrl->mapTo(&m_page, QPoint()), ctrl->size());
    // QRect::right() is the last column inside: a page 700 wide that starts at 0 ends at 699.
    EXPECT_EQ(inPage.right(), 699);
    EXPECT_GT(inPage.left(), m_page.DeviceTree()->geometry().right());
    EXPECT_LE(ctrl->geometry().bottom(), m_page.SplitSelector()->geometry().top());
}

TEST(LivePage, FitsTheFewestWindowsThatHoldEveryCamera)
{
    WndSplitInfo layouts;
    // Needs at least kMaxLayouts entries, since the loop below reads one for each layout.
    const int counts[] = {1, 4, 6, 8, 9, 13, 16, 20, 25, 36, 49, 64};
    for (int entry = 0; entry < WndSplitInfo::kMaxLayouts; ++entry)
        layouts.normal[entry].count = counts[entry];
    // The smallest layout that is not too small wins: 5 cameras do not fit in 4 windows and get 6,
    // and 10 pass over 9 and get 13. For 65 no layout is large enough, and the answer is 0.
    const struct
    {
        int cameras;
        int windows;
    } cases[] = {{1, 1}, {2, 4}, {4, 4}, {5, 6}, {10, 13}, {64, 64}, {65, 0}};
    for (const auto& fit : cases)
        EXPECT_EQ(viewer::LivePage::FittingWindowCount(layouts, fit.cameras), fit.windows) << fit.cameras;
}

} // namespace

namespace {

// Has no page of its own, since the tests build theirs and one of them deletes it midway.
class LivePageSplits : public HostFixture
{
};

TEST_F(LivePageSplits, TheSplitSelectorLaysOutTheControlAndItsCamerasPlay)
{
    viewer::LivePage page(m_host.Modules());
    page.resize(800, 600);
    page.show();
    ASSERT_TRUE(page.Split(4));
    page.Open(viewer::AddCameras(m_host.Devices(), {}).mid(0, 2));
    for (int cell = 0; cell < 2; ++cell)
        EXPECT_TRUE(WaitUntil([&] { return m_host.Media().Painted(page.PortOf(cell)).frames > 0; })) << cell;

    page.SplitSelector()->OnNormalSplit(9);
    EXPECT_EQ(page.Control()->GetSmartWndSplitNum(), 9);
    EXPECT_NE(page.PortOf(0), 0) << "a new layout keeps the cameras";
}

TEST_F(LivePageSplits, APageTakenDownWithItsWindowEndsItsStreamsOnX11)
{
    auto* window = new QWidget;
    auto* page = new viewer::LivePage(m_host.Modules(), window);
    window->resize(800, 600);
    page->resize(800, 600);
    window->show();
    ASSERT_TRUE(page->Split(4));
    page->Open(viewer::AddCameras(m_host.Devices(), {}).mid(0, 2));
    // Kept apart from the page, because the counts are read after the page is gone.
    const int ports[] = {page->PortOf(0), page->PortOf(1)};
    for (const int port : ports)
        ASSERT_TRUE(WaitUntil([&] { return m_host.Media().Painted(port).frames > 0; })) << port;

    // Deletes the page too, as the window's child. The counts are checked right after, without a
    // wait, so the streams have to end during the destruction.
    delete window;
    for (const int port : ports)
        EXPECT_EQ(m_host.Media().Painted(port).frames, 0) << port;
}

} // namespace

namespace {

class LivePageButtons : public HostFixture
{
protected:
    LivePageButtons()
    {
        // The settings belong to a singleton and outlast a test, so both folders are set anew for
        // each one. m_page is already built when this body runs.
        QSystem::GetInstance()->m_SystemSetting.m_strCapturePath = m_captures;
        QSystem::GetInstance()->m_SystemSetting.m_strRecordPath = m_records;
        m_page.resize(800, 600);
        m_page.show();
    }

    /// What pressing one of the cell's bar buttons does.
    void Press(int cell, int button)
    {
        // The button response names no cell and acts on the selected one, so the selection has to
        // come first.
        m_grid->SetSelectWnd(cell);
        m_grid->SetBtnResponse(button);
    }

    static QStringList FilesUnder(const QString& folder)
    {
        QStringList found;
        // Subfolders are searched as well, and a folder that does not exist yet gives an empty
        // list. The waits can therefore poll before anything has been written.
        for (QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
            found << files.next();
        return found;
    }

    const QString m_captures = TempPath("captures");
    const QString m_records = TempPath("records");
    viewer::LivePage m_page{m_host.Modules()};
    QVideoPlayDlg* m_grid = m_page.findChild<QVideoPlayDlg*>();
};

TEST_F(LivePageButtons, TheCellButtonsCaptureAndRecordTheirCamera)
{
    ASSERT_TRUE(m_page.Split(4));
    m_page.Open(viewer::AddCameras(m_host.Devices(), {}).mid(0, 1));
    ASSERT_TRUE(WaitUntil([&] { return m_host.Media().Painted(m_page.PortOf(0)).frames > 0; }));
    // A picture may be painted before the cell has heard that it plays, and a cell that is not playing captures
    // nothing.
    QRealPlayCtrl* control = m_page.findChild<QRealPlayCtrl*>();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        Play_Wnd_Info record;
        return control->GetWndInfoByIndex(0, &record) == 0 && record.nPlayState == PlayState::Playing;
    }));

    Press(0, CellButton::Capture);
    ASSERT_TRUE(WaitUntil([&] { return !FilesUnder(m_captures).isEmpty(); }));
    EXPECT_FALSE(QImage(FilesUnder(m_captures).first()).isNull());

    Press(0, CellButton::LocalRecord);
    const int port = m_page.PortOf(0);
    // Read after the button was pressed, so the frames waited for are painted during the
    // recording. From 40, the wait ends at 66.
    const qint64 start = m_host.Media().Painted(port).frames;
    ASSERT_TRUE(WaitUntil([&] { return m_host.Media().Painted(port).frames > start + 25; }));
    // The second press of the same button ends the recording.
    Press(0, CellButton::LocalRecord);
    ASSERT_TRUE(WaitUntil([&] { return !FilesUnder(m_records).isEmpty(); }));
    EXPECT_GT(QFileInfo(FilesUnder(m_records).first()).size(), 0);
}

TEST_F(LivePageButtons, InstantReplayPlaysWhatTheCellHasJustRecorded)
{
    // As the viewer tells its host at start.
    m_host.Media().Context().SetClientRecordFolder(RecordFolder::Root(m_records));
    ASSERT_TRUE(m_page.Split(4));
    m_page.Open(viewer::AddCameras(m_host.Devices(), {}).mid(0, 1));
    QRealPlayCtrl* control = m_page.Control();
    const auto record = [&] {
        Play_Wnd_Info cell;
        control->GetWndInfoByIndex(0, &cell);
        return cell;
    };
    ASSERT_TRUE(WaitUntil([&] { return record().nPlayState == PlayState::Playing; }));
    // Noted before the replay, when the cell's record still gives the port of the live stream.
    const int live = m_page.PortOf(0);
    Press(0, CellButton::LocalRecord);
    const qint64 start = m_host.Media().Painted(live).frames;
    ASSERT_TRUE(WaitUntil([&] { return m_host.Media().Painted(live).frames > start + 50; }));
    Press(0, CellButton::LocalRecord);
    // Waits for the recording to be on disk, because the replay looks for it there.
    ASSERT_TRUE(WaitUntil([&] { return !FilesUnder(m_records).filter(".mkv").isEmpty(); }));

    Press(0, CellButton::InstantReplay);
    ASSERT_TRUE(WaitUntil([&] { return record().nInstantReplay == 1; })) << "the recording was not found";
    // The replay runs on a port of its own. Frames counted on it come from the recording and
    // cannot be mistaken for live ones.
    const int replay = record().nPort;
    EXPECT_NE(replay, live);
    EXPECT_TRUE(WaitUntil([&] { return m_host.Media().Painted(replay).frames > 10; }));
}

TEST_F(LivePageButtons, APageTakenDownWhileRecordingEndsItsRecordingAndLetsGoOfItsCapture)
{
    // A page besides the fixture's own, so that it can be deleted while it records.
    auto* page = new viewer::LivePage(m_host.Modules());
    page->resize(800, 600);
    page->show();
    ASSERT_TRUE(page->Split(4));
    page->Open(viewer::AddCameras(m_host.Devices(), {}).mid(0, 1));
    const int port = page->PortOf(0);
    ASSERT_TRUE(WaitUntil([&] { return m_host.Media().Painted(port).frames > 0; }));
    auto* grid = page->findChild<QVideoPlayDlg*>();
    grid->SetSelectWnd(0);
    grid->SetBtnResponse(CellButton::LocalRecord);
    const qint64 start = m_host.Media().Painted(port).frames;
    ASSERT_TRUE(WaitUntil([&] { return m_host.Media().Painted(port).frames > start + 25; }));

    delete page;
    // This global pointer outlives the page, so it has to be null once the page is gone.
    EXPECT_EQ(g_ModuleManager.pPicAccessCtrl, nullptr);
    EXPECT_EQ(m_host.Media().Painted(port).frames, 0);
    // The stream must be gone at once, but the file may take a moment to appear, so only the file
    // is waited for.
    ASSERT_TRUE(WaitUntil([&] { return !FilesUnder(m_records).isEmpty(); }));
    EXPECT_GT(QFileInfo(FilesUnder(m_records).first()).size(), 0);
}

} // namespace

namespace {

class LivePageRtsp : public HostFixture
{
protected:
    LivePageRtsp()
    {
        m_page.resize(800, 600);
        m_page.show();
    }

    // Asks the control anew on every call, so a wait that calls it sees the cell's present state.
    Play_Wnd_Info Record(int cell) const
    {
        Play_Wnd_Info record;
        m_page.Control()->GetWndInfoByIndex(cell, &record);
        return record;
    }

    bool Shows(int cell, const QColor& colour) const
    {
        // Judges by the pixel in the middle of the grabbed cell, which is enough to tell the
        // clip's green from a cell without its picture.
        const QImage picture = m_grid->GetPlayCtrlVideoWidgetByID(cell)->grab().toImage();
        return LooksLike(picture.pixelColor(picture.rect().center()), colour);
    }

    /// Starts the server and shows its camera in the cells of a four-cell grid; false unless they all play.
    bool PlayInCells(RtspServer& server, std::initializer_list<int> cells)
    {
        if (!server.Start() || !m_page.Split(4))
            return false;
        const QString camera = AddCamera("Door", server.Address());
        for (const int cell : cells) {
            if (!m_page.OpenInCell(cell, camera))
                return false;
        }
        return WaitUntil([&] {
            return std::all_of(cells.begin(), cells.end(),
                               [&](int cell) { return Record(cell).nPlayState == PlayState::Playing; });
        });
    }

    viewer::LivePage m_page{m_host.Modules()};
    QVideoPlayDlg* m_grid = m_page.findChild<QVideoPlayDlg*>();
};

TEST_F(LivePageRtsp, ACellWhoseServerDiesSaysSoAndPlaysAgainWhenItReturns)
{
    RtspServer server("h264", MakeClip({Qt::green, 60}));
    ASSERT_TRUE(PlayInCells(server, {0}));
    // Noted to show later that the cell keeps its port through the loss.
    const int port = m_page.PortOf(0);
    ASSERT_TRUE(WaitUntil([&] { return Shows(0, Qt::green); }));
    EXPECT_TRUE(m_grid->GetOutPutWndText(0).isEmpty()) << qPrintable(m_grid->GetOutPutWndText(0));

    const LogCapture log;
    server.Kill();
    // The picture goes, rather than standing still as if the scene were quiet, and the cell says that the camera is
    // away, not that video is on its way, for as long as the camera stays away.
    EXPECT_TRUE(WaitUntil([&] { return m_grid->GetOutPutWndText(0) == "Device offline!"; }, 10000))
        << qPrintable(m_grid->GetOutPutWndText(0));
    EXPECT_TRUE(WaitUntil([&] { return !Shows(0, Qt::green); }));
    EXPECT_EQ(Record(0).nPlayState, PlayState::Failed);
    // Three more failed tries are waited for, from 2 to 5 for example, so that the text is checked
    // while the cell keeps trying and not just after the first loss.
    const int tries = log.Count("No video from camera");
    ASSERT_TRUE(WaitUntil([&] { return log.Count("No video from camera") >= tries + 3; }));
    // Delivers whatever those tries have queued for the cell. A text changed by them would
    // otherwise show up only after the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_grid->GetOutPutWndText(0), "Device offline!");
    EXPECT_EQ(m_page.PortOf(0), port) << "the cell keeps its camera";

    // Nothing is opened again here: the cell has to find its camera by itself.
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(WaitUntil([&] { return Shows(0, Qt::green); }));
    // A green cell could also be a picture standing still, so the count has to go on by more than
    // 10 as well.
    const qint64 frames = m_host.Media().Painted(m_page.PortOf(0)).frames;
    EXPECT_TRUE(WaitUntil([&] { return m_host.Media().Painted(m_page.PortOf(0)).frames > frames + 10; }));
    EXPECT_EQ(Record(0).nPlayState, PlayState::Playing);
    EXPECT_TRUE(m_grid->GetOutPutWndText(0).isEmpty()) << qPrintable(m_grid->GetOutPutWndText(0));
}

TEST_F(LivePageRtsp, ACellOpenedWhileItsCameraIsAwaySaysSoAndPlaysOnceItComes)
{
    RtspServer server("h264", MakeClip({Qt::green, 60}));
    // The camera has an address, and nothing answers there yet.
    ASSERT_TRUE(server.Start());
    server.Kill();
    ASSERT_TRUE(m_page.Split(4));
    const QString camera = AddCamera("Door", server.Address());
    const LogCapture log;
    // Cell 1 is closed while it waits.
    for (const int cell : {0, 1})
        ASSERT_TRUE(m_page.OpenInCell(cell, camera));
    const auto says = [&](int cell) { return m_grid->GetOutPutWndText(cell); };
    EXPECT_TRUE(WaitUntil([&] { return says(0) == "Device offline!" && says(1) == "Device offline!"; }, 10000))
        << qPrintable(says(0));
    EXPECT_EQ(Record(0).nPlayState, PlayState::Failed);
    const int tries = log.Count("No video from camera");
    ASSERT_TRUE(WaitUntil([&] { return log.Count("No video from camera") >= tries + 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(says(0), "Device offline!");
    // Closes one of two waiting cells of the same camera. The other must still play when the
    // server comes, and this one must stay idle and without text.
    EXPECT_EQ(m_page.Control()->CloseVideoByWnd(1, false), 0);

    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(WaitUntil([&] { return Shows(0, Qt::green); }));
    const qint64 frames = m_host.Media().Painted(m_page.PortOf(0)).frames;
    EXPECT_TRUE(WaitUntil([&] { return m_host.Media().Painted(m_page.PortOf(0)).frames > frames + 10; }));
    EXPECT_EQ(Record(0).nPlayState, PlayState::Playing);
    EXPECT_TRUE(says(0).isEmpty()) << qPrintable(says(0));
    EXPECT_EQ(Record(1).nPlayState, PlayState::Idle);
    EXPECT_TRUE(says(1).isEmpty()) << qPrintable(says(1));
}

TEST_F(LivePageRtsp, TwoCellsOfACameraThatComesAndGoesEndPlayingAndSayNothing)
{
    RtspServer server("h264", MakeClip({Qt::green, 60}));
    ASSERT_TRUE(PlayInCells(server, {0, 1}));
    const auto playing = [&](int cell) {
        return Record(cell).nPlayState == PlayState::Playing && m_grid->GetOutPutWndText(cell).isEmpty();
    };
    // PlayInCells waits for the playing state alone, and the text may go a little later, so both
    // are awaited here.
    ASSERT_TRUE(WaitUntil([&] { return playing(0) && playing(1); }));

    for (int round = 0; round < 3; ++round) {
        server.Kill();
        // Both cells must have noticed the loss before the server returns, or a round could pass
        // without touching them.
        ASSERT_TRUE(WaitUntil([&] { return !playing(0) && !playing(1); })) << round;
        // Play is not awaited after the start, so the next kill can come while the cells are still
        // connecting. After the third round the server stays up.
        ASSERT_TRUE(server.Start());
    }
    for (const int cell : {0, 1}) {
        EXPECT_TRUE(WaitUntil([&] { return playing(cell) && Shows(cell, Qt::green); }))
            << cell << " " << qPrintable(m_grid->GetOutPutWndText(cell));
        const qint64 frames = m_host.Media().Painted(m_page.PortOf(cell)).frames;
        EXPECT_TRUE(WaitUntil([&] { return m_host.Media().Painted(m_page.PortOf(cell)).frames > frames + 10; }));
    }
}

TEST_F(LivePageRtsp, ACellClosedWhileItsCameraIsAwayStaysEmptyWhenItReturns)
{
    RtspServer server("h264", MakeClip({Qt::green, 60}));
    // The other cell of the camera tells when it is back.
    ASSERT_TRUE(PlayInCells(server, {0, 1}));

    server.Kill();
    ASSERT_TRUE(WaitUntil([&] { return m_grid->GetOutPutWndText(0) == "Device offline!"; }, 10000));
    EXPECT_EQ(m_page.Control()->CloseVideoByWnd(0, false), 0);
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(WaitUntil([&] { return Record(1).nPlayState == PlayState::Playing; }));
    // Gives anything still queued for the closed cell the chance to arrive before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(Record(0).nPlayState, PlayState::Idle);
    EXPECT_TRUE(m_grid->GetOutPutWndText(0).isEmpty()) << qPrintable(m_grid->GetOutPutWndText(0));
}

TEST_F(LivePageRtsp, AZoomedCellWhoseCameraReturnsStaysZoomedAndZoomsOutByTheWheel)
{
    RtspServer server("h264", MakeClip({Qt::green, 60}));
    ASSERT_TRUE(PlayInCells(server, {0}));
    QRealPlayCtrl& control = *m_page.Control();
    control.SetSelectWndByIndex(0);
    QWidget* surface = QWidget::find(m_grid->GetPlayCtrlHWNDByID(0));
    ASSERT_NE(surface, nullptr);
    // The wheel signal below carries a cell and a step but no position, so the mouse pointer is
    // put over the middle of the picture.
    QCursor::setPos(surface->mapToGlobal(surface->rect().center()));
    QSize picture;
    // Also fills in picture, so the size compared below is valid only after this has been called.
    const auto shown = [&] {
        QRect region;
        control.GetZoomInfo(0, region, picture, 1);
        return region;
    };
    constexpr int kZoomModeOn = 0x10 | 1;
    control.UpdateLocalRecState(0, kZoomModeOn);
    emit m_grid->sgnOnMouseWheel(0, 120);
    const QRect zoomed = shown();
    ASSERT_TRUE(zoomed.isValid());
    // A region narrower than the whole picture means that the cell is zoomed in, without which the
    // later comparisons would show nothing.
    ASSERT_LT(zoomed.width(), picture.width());

    server.Kill();
    // Waiting for the loss first matters: the wait for Playing below would otherwise be met by the
    // state from before the kill.
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nPlayState != PlayState::Playing; }));
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(WaitUntil([&] { return Record(0).nPlayState == PlayState::Playing; }));
    EXPECT_EQ(shown(), zoomed) << "the picture is still shown zoomed";
    // One step the other way has to change the region, which shows that the cell still takes the
    // wheel after its camera returned.
    emit m_grid->sgnOnMouseWheel(0, -120);
    EXPECT_NE(shown(), zoomed) << "the wheel still zooms out";
}

} // namespace
