/*
 * Runs the engine, QRealPlayFunction, against scripted stream, render and draw modules, and checks
 * split views, target tracking and crowd maps as the components would see them. The tests write
 * playing records straight into the engine, call it, and read what it handed to the fakes, which
 * file nearly everything by port. Component callbacks are fired from a separate thread, as real
 * ones may be, and their effect is awaited on the test's thread. Split regions are also written to
 * a settings file, from which a second engine reads them back.
 */
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/Engine/private/Crowd/CCreatCrowdMap.h"
#include "RealPlayCtrl/Engine/private/SplitTrack/SplitGeometry.h"
#include "RealPlayCtrl/Engine/private/SplitTrack/SplitStore.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/ScriptedMedia.h"
#include "support/Wait.h"

#include <QLabel>
#include <QMutex>
#include <QTimer>

#include <thread>

using namespace LiveEngine::Split;

namespace {

using Edges = std::array<int, 4>;

std::vector<Edges> EdgesOf(const std::vector<Region>& regions)
{
    std::vector<Edges> edges;
    for (const Region& region : regions)
        edges.push_back({region.left, region.top, region.right, region.bottom});
    return edges;
}

/// Pictures of a size chosen by the test; remembers the regions each port was last told to show.
class SplitRender : public ScriptedRender
{
public:
    // Answers with whatever size the test has set, so changing picture in the middle of a test
    // acts like a switch to another stream.
    int GetSourcePictureSize(int, int* width, int* height) override
    {
        *width = picture.width();
        *height = picture.height();
        return 0;
    }

    int SetSplitMode(int port, int mode) override
    {
        // The mode is kept even when it is refused. Success is KWX::kDone here and 0 means
        // refusal, unlike the other overrides, which return 0 after doing their work.
        modes[port] = mode;
        return refuseModes ? 0 : KWX::kDone;
    }

    int SetDisplayRegion(int port, const KWX::DISPLAYRECT_RENDER* regions) override
    {
        // The regions arrive as a bare pointer without a count. Their number comes from the mode
        // last set on this port, so SetSplitMode has to be called first. An unknown mode copies
        // nothing.
        const ModeInfo* info = FindMode(modes[port]);
        const QMutexLocker locker(&mutex);
        shown[port].assign(regions, regions + (info ? info->regions : 0));
        ++shownCount[port];
        return 0;
    }

    // Returns a copy made under the lock, so a test can examine it while the engine goes on
    // showing regions.
    std::vector<Region> Shown(int port)
    {
        const QMutexLocker locker(&mutex);
        return shown[port];
    }

    QSize picture{1920, 1080};
    bool refuseModes = false;
    std::map<int, int> modes;
    QMutex mutex;
    std::map<int, std::vector<Region>> shown;
    std::map<int, int> shownCount;
};

// Keeps the last value given for each port. Tests read these maps directly, and a port that was
// never used reads as empty.
class SplitDraw : public ScriptedDraw
{
public:
    int SetDrawRegion(int port, const tagRECT& region, bool) override
    {
        drawRegions[port] = {region.left, region.top, region.right, region.bottom};
        return 0;
    }
    int SetDrawLines(int port, const std::vector<OverlayLineItem>& items, bool) override
    {
        lines[port] = items;
        return 0;
    }
    int SetTrackSplitDrawData(int port, const std::vector<SplitDrawData>& data) override
    {
        drawData[port] = data;
        return 0;
    }
    int GetTrackSplitDrawData(int port, std::vector<SplitDrawData>& data) override
    {
        data = reported[port];
        return 0;
    }
    int SetTrackSplitCallBack(int port, KWX::TrackSplitCallback callback, int cell, void* user) override
    {
        // The cell and user pointer are kept for each port, which lets a test see that a stream
        // was registered again under another cell. The function pointer is shared by all ports.
        trackCallbacks[port] = {cell, user};
        trackCallback = callback;
        return 0;
    }
    int SetCrowdCallBack(int port, KWX::CrowdCallback callback, int cell, void* user) override
    {
        crowdCallbacks[port] = {cell, user};
        crowdCallback = callback;
        return 0;
    }
    int OpenCrowdMap(int port, bool open) override
    {
        crowdOpen[port] = open;
        return 0;
    }
    int SetCrowdTextInfo(int port, const KWX::Text_Info* info) override
    {
        // Keeps the number exactly as passed, so a test can tell a component's own number from a
        // cell's port.
        textPort = port;
        text = *info;
        return 0;
    }

    std::map<int, Edges> drawRegions;
    std::map<int, std::vector<OverlayLineItem>> lines;
    std::map<int, std::vector<SplitDrawData>> drawData;
    std::map<int, std::vector<SplitDrawData>> reported; ///< What GetTrackSplitDrawData answers.
    std::map<int, std::pair<int, void*>> trackCallbacks;
    KWX::TrackSplitCallback trackCallback = nullptr;
    std::map<int, std::pair<int, void*>> crowdCallbacks;
    KWX::CrowdCallback crowdCallback = nullptr;
    std::map<int, bool> crowdOpen;
    int textPort = 0;
    KWX::Text_Info text;
};

/// An engine whose cells play the cameras the test gives them, on port 10 + cell.
class SplitCell : public HostFixture
{
protected:
    SplitCell()
    {
        m_grid.SplitVideoClient(4);
        m_grid.resize(1600, 1200);
        m_grid.show();
        // The engine gets plain pointers to the fakes and the grid. They are declared before it
        // and so destroyed after it.
        m_engine.SetStreamModule(&m_streams);
        m_engine.SetRenderModule(&m_render);
        m_engine.SetIvsDrawModule(&m_draw);
        m_engine.SetPlayCtrlDlg(&m_grid);
    }

    /// A camera whose device can track targets.
    QString AddTrackingCamera(const std::string& name)
    {
        host::Device device = host::Device::Camera(name);
        device.supportsTrackSplit = true;
        return CameraId(m_host.Devices().Add(device));
    }

    // Turns a cell into a playing one by editing its record, without opening a stream. The record
    // is read first, so fields not set here keep their values.
    void Play(int cell, const QString& camera)
    {
        Play_Wnd_Info record;
        m_engine.GetPlayWndInfoByWndIndex(cell, &record);
        record.strCameraID = camera.toStdString();
        record.nPort = Port(cell);
        // Session, port and cell number all differ, for cell 2 they are 102, 12 and 2, so passing
        // one in place of another shows up in the checks.
        record.nSessionId = 100 + cell;
        record.nPlayState = PlayState::Playing;
        m_engine.SetWndInfoMapByhWndIndex(cell, &record);
    }

    Play_Wnd_Info Record(int cell)
    {
        Play_Wnd_Info record;
        m_engine.GetPlayWndInfoByWndIndex(cell, &record);
        return record;
    }

    static int Port(int cell) { return 10 + cell; }

    QSize CellSize(int cell) const
    {
        QRect rect;
        m_grid.GetVideoPlayRect(cell, rect);
        return rect.size();
    }

    ScriptedStreams m_streams;
    SplitRender m_render;
    SplitDraw m_draw;
    QVideoPlayDlg m_grid;
    QRealPlayFunction m_engine;
};

} // namespace

TEST_F(SplitCell, StartShowsTheRegionsAndASmallerStreamShowsTheSameSceneParts)
{
    const QString camera = AddTrackingCamera("Gate");
    Play(0, camera);
    m_engine.StartSplitMode(0, SplitMode_1Plus3);

    // The defaults of the 1+3 mode in a 1920 x 1080 picture.
    const std::vector<Edges> defaults = {{489, 5, 1430, 534}, {9, 545, 950, 1074}, {969, 545, 1910, 1074}};
    EXPECT_EQ(EdgesOf(m_render.Shown(Port(0))), defaults);
    EXPECT_EQ(Record(0).nSplitMode, SplitMode_1Plus3);
    EXPECT_TRUE(Record(0).bTrackSplitSupport);
    EXPECT_EQ(m_engine.GetWindowSplitMode(0, camera), SplitMode_1Plus3);
    EXPECT_EQ(m_engine.GetAutoOpenSplitMode(camera), SplitMode_1Plus3);
    const QSize cell = CellSize(0);
    EXPECT_EQ(m_draw.drawRegions[Port(0)], (Edges{0, 0, cell.width() / 2, cell.height() / 2}));
    // The callback carries the cell index, not the port, and the engine itself as the user
    // pointer.
    EXPECT_EQ(m_draw.trackCallbacks[Port(0)], std::make_pair(0, static_cast<void*>(&m_engine)));
    EXPECT_EQ(m_draw.drawData[Port(0)].size(), 3u);
    // The state is on disk as soon as the split has started, not only when the engine closes.
    EXPECT_TRUE(ReadFile(SplitStore::FilePath()).contains("Status=\"1\""));

    // A drag moves region 0 by the distance, scaled from the cell to the picture.
    ASSERT_TRUE(m_engine.SetCurrentWndToControl(0, SplitMode_1Plus3, 0));
    ASSERT_TRUE(m_engine.ControlSplitMove(0, SplitMode_1Plus3, 0, Split_DragPanorama, 0, 10, 20));
    const Edges moved = EdgesOf(m_render.Shown(Port(0)))[0];
    // The panorama is half as wide as the cell, so the movement counts double. In a cell 800 wide,
    // 10 * 1920 / 800 = 24 and the edge goes from 489 to 537. The whole-number division comes
    // before the doubling, and the expectation has to keep that order.
    EXPECT_EQ(moved[0], 489 + 2 * (10 * 1920 / cell.width()));
    EXPECT_TRUE(ReadFile(SplitStore::FilePath()).contains(QByteArray("Wnd0_left=\"") + QByteArray::number(moved[0])));
    EXPECT_EQ(m_draw.lines[Port(0)][0].layer, 100u); // the moved region is the selected one

    // Half the picture: the regions keep their part of the scene and can still be moved.
    m_render.picture = {960, 540};
    // Starting the same mode again takes the moved regions and not the defaults. Each edge is
    // halved and rounded, so 537 becomes 268.5 + 0.5 = 269.
    m_engine.StartSplitMode(0, SplitMode_1Plus3);
    const std::vector<Region> halved = m_render.Shown(Port(0));
    EXPECT_EQ(EdgesOf(halved)[0], (Edges{int(moved[0] / 2.0 + 0.5), int(moved[1] / 2.0 + 0.5),
                                         int(moved[2] / 2.0 + 0.5), int(moved[3] / 2.0 + 0.5)}));
    EXPECT_EQ(halved[2].picWidth, 960);
    ASSERT_TRUE(m_engine.SetCurrentWndToControl(0, SplitMode_1Plus3, 1));
    EXPECT_TRUE(m_engine.ControlSplitMove(0, SplitMode_1Plus3, 1, Split_DragSubWindow, 0, 5, 5));

    // The engine of another window that starts later finds the regions as they were left.
    QRealPlayFunction other;
    // This engine has no modules and no grid: the settings file alone has to supply the mode.
    ASSERT_TRUE(other.ReadSplitInfoFromXML());
    EXPECT_EQ(other.GetAutoOpenSplitMode(camera), SplitMode_1Plus3);
}

TEST_F(SplitCell, RefusedOrImpossibleStartsChangeNothing)
{
    const QString camera = AddTrackingCamera("Gate");
    Play(0, camera);
    m_render.refuseModes = true;
    m_engine.StartSplitMode(0, SplitMode_1Plus5);
    // A renderer that refuses the mode leaves the record without a split, and no regions are sent
    // to it.
    EXPECT_EQ(Record(0).nSplitMode, SplitMode_None);
    EXPECT_TRUE(m_render.Shown(Port(0)).empty());

    m_render.refuseModes = false;
    // An empty QSize has sides of -1, as if no picture had been decoded yet. The mode is accepted
    // and recorded, but no regions can be made, so painting, moving and picking below all have to
    // decline.
    m_render.picture = {};
    m_engine.StartSplitMode(0, SplitMode_1Plus5);
    EXPECT_EQ(Record(0).nSplitMode, SplitMode_1Plus5);
    EXPECT_TRUE(m_render.Shown(Port(0)).empty());
    EXPECT_FALSE(m_engine.PaintSplitLines(0, SplitMode_1Plus5, 0, true));
    EXPECT_FALSE(m_engine.ControlSplitMove(0, SplitMode_1Plus5, 0, Split_ZoomIn, 1, 0, 0));
    EXPECT_EQ(m_engine.GetCurrentRetSplitWndId(0, SplitMode_1Plus5, 10, 10), -1);

    // Indices 64 and -1 lie outside the cells on either side and have to be ignored.
    m_engine.StartSplitMode(64, SplitMode_1Plus3);
    EXPECT_FALSE(m_engine.SetCurrentWndToControl(64, SplitMode_1Plus3, 0));
    EXPECT_FALSE(m_engine.PaintSplitLines(-1, SplitMode_1Plus3, 0, true));

    // Without modules or a grid, each call has to return its refusal and not use a null pointer.
    QRealPlayFunction unwired;
    unwired.StartSplitMode(0, SplitMode_1Plus3);
    EXPECT_FALSE(unwired.ControlSplitMove(0, SplitMode_1Plus3, 0, Split_ZoomIn, 1, 0, 0));
    EXPECT_EQ(unwired.GetCurrentRetSplitWndId(0, SplitMode_1Plus3, 10, 10), -1);
}

TEST_F(SplitCell, TrackedSubWindowsFollowTheirTargetsAndAnUnlinkedCellSkipsOnlyItself)
{
    const QString first = AddTrackingCamera("Gate");
    const QString second = AddTrackingCamera("Yard");
    Play(1, first);
    Play(2, second);
    m_engine.StartSplitMode(1, SplitMode_1Plus3);
    m_engine.StartSplitMode(2, SplitMode_1Plus3);
    // Both cells receive the same targets below. The link status is the difference that decides
    // which of them follows.
    m_engine.SetEPTZLinkStatus(1, false);
    m_engine.SetEPTZLinkStatus(2, true);
    std::vector<SplitDrawData> entries(3);
    // Entry 1 belongs to region 1, the one region that the targets below name.
    entries[1].bShow = false;
    m_draw.reported[Port(1)] = m_draw.reported[Port(2)] = entries;
    // Starting the split has already shown regions once, so the later check compares with this
    // count and not with zero.
    const int shownBefore = m_render.shownCount[Port(1)];

    // A region that follows a target is not moved by hand.
    ASSERT_TRUE(m_engine.SetCurrentWndToControl(2, SplitMode_1Plus3, 1));
    EXPECT_FALSE(m_engine.ControlSplitMove(2, SplitMode_1Plus3, 1, Split_ZoomIn, 1, 0, 0));

    ASSERT_NE(m_draw.trackCallback, nullptr);
    auto* timer = m_engine.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    // Stands in for the component's own thread. Cell 1 is reported before cell 2 each time, so an
    // engine that stopped at the unlinked cell would never move cell 2.
    std::thread component([&] {
        for (int step = 0; step < 3; ++step) {
            // The target moves one pixel with each step and ends at (902, 500, 942, 580), whose
            // centre is (922, 540).
            std::map<int, tagRECT> targets = {{1, {900 + step, 500, 940 + step, 580}}};
            m_draw.trackCallback(targets, 1, &m_engine);
            m_draw.trackCallback(targets, 2, &m_engine);
        }
        m_draw.trackCallback({}, 2, nullptr); // dropped
    });
    // The test's thread has not run its event loop since the callbacks began. Work they passed to
    // it is done in the wait below.
    component.join();

    // Region 1 takes the stored 941 x 529 box centred on the last target; the others stay where they are stored.
    const Edges followed = {922 - 470, 540 - 264, 922 + 470, 540 + 264};
    // Half of 941 x 529 in whole pixels is 470 and 264, so the area is 940 x 528. Waiting for the
    // timer to stop as well means that no update is pending when the other regions are read.
    ASSERT_TRUE(WaitUntil([&] { return !timer->isActive() && EdgesOf(m_render.Shown(Port(2)))[1] == followed; }));
    const std::vector<Edges> areas = EdgesOf(m_render.Shown(Port(2)));
    EXPECT_EQ(areas[0], (Edges{489, 5, 1430, 534}));
    EXPECT_EQ(areas[2], (Edges{969, 545, 1910, 1074}));
    // Not a single further call reached the unlinked cell's port.
    EXPECT_EQ(m_render.shownCount[Port(1)], shownBefore);
    EXPECT_EQ(m_draw.lines[Port(2)][0].layer, 100u);
}

TEST_F(SplitCell, ExchangeTakesSplitModeTrackingAndCrowdMarkAlong)
{
    const QString camera = AddTrackingCamera("Gate");
    Play(0, camera);
    m_engine.StartSplitMode(0, SplitMode_1Plus1UD);
    m_engine.OpenCrowdMap(0, true);
    // Marks the cell for reopening while its map is open. The map is then closed, so only this
    // mark can bring it back later.
    m_engine.SaveReOpenCrowdWndIndex(0);
    m_engine.OpenCrowdMap(0, false);

    ASSERT_EQ(m_engine.ExchangePlayWndInfoByWndIndex(0, 1), 0);
    EXPECT_EQ(m_engine.GetWindowSplitMode(1, camera), SplitMode_1Plus1UD);
    EXPECT_EQ(m_engine.GetWindowSplitMode(0, camera), 0);
    // The stream keeps its port, Port(0), when it changes cells. Only the cell number registered
    // with its callbacks becomes 1.
    EXPECT_EQ(m_draw.trackCallbacks[Port(0)].first, 1);
    EXPECT_EQ(m_draw.crowdCallbacks[Port(0)].first, 1);

    // The first picture of the cell's stream opens the map again, in its new place.
    m_engine.ResetReOpenCrowdWndIndex(0);
    m_engine.OnFirstStreamOccur(0, Record(1).nSessionId, &m_engine);
    ASSERT_TRUE(WaitUntil([&] { return m_engine.IsCrowdMapOpened(1); }));
    EXPECT_TRUE(m_draw.crowdOpen[Port(0)]);
}

TEST_F(SplitCell, OneCellAtATimeShowsTheCrowdMapOfTheNewestGrid)
{
    Play(3, AddCamera("Hall"));
    Play(5, AddCamera("Stairs"));
    EXPECT_EQ(m_engine.GetCrowdOpenedWndId(), -1);
    EXPECT_FALSE(m_engine.IsCrowdHWND(0));

    m_engine.OpenCrowdMap(3, true);
    // IsOpenCrowdMap asks whether this cell may have the map, and IsCrowdMapOpened whether it has
    // it now. With the map in cell 3 the first is false for cell 5 and true for cell 3, and it
    // becomes true for cell 5 once cell 3 is closed.
    EXPECT_FALSE(m_engine.IsOpenCrowdMap(5));
    m_engine.OpenCrowdMap(5, true);
    EXPECT_FALSE(m_engine.IsCrowdMapOpened(5));
    EXPECT_TRUE(m_engine.IsOpenCrowdMap(3));
    EXPECT_EQ(m_engine.GetCrowdOpenedWndId(), 3);
    EXPECT_TRUE(m_engine.IsCrowdHWND(m_grid.GetCrowdHWND(3)));
    EXPECT_TRUE(m_draw.crowdOpen[Port(3)]);

    // Grids from the component's thread; only what can be read is taken, and the newest is shown.
    std::thread component([&] {
        // The grids live only as long as this thread. The picture checked after the join must come
        // from data taken during the callback.
        std::vector<char> sparse(16 * 8, 0);
        std::vector<char> dense(16 * 8, char(255));
        KWX::tagCrowdDistriMap unreadable{16, 8, nullptr};
        KWX::tagCrowdDistriMap empty{0, 8, sparse.data()};
        KWX::tagCrowdDistriMap first{16, 8, sparse.data()};
        KWX::tagCrowdDistriMap last{16, 8, dense.data()};
        // The map without data and the one with zero width come first and must be skipped. The
        // dense grid comes last, so its colour has to win over the sparse one.
        for (KWX::tagCrowdDistriMap* map : {&unreadable, &empty, &first, &last})
            QRealPlayFunction::fIvsCrowdCallBack(map, 3, &m_engine);
    });
    component.join();
    // Finds the label that shows the map by its native window handle, the only thing the grid
    // tells about it.
    const auto view = [&]() -> QLabel* {
        for (QLabel* label : m_grid.findChildren<QLabel*>()) {
            if (label->winId() == m_grid.GetCrowdHWND(3))
                return label;
        }
        return nullptr;
    };
    ASSERT_NE(view(), nullptr);
    const auto densest = [&] {
        const QPixmap picture = view()->pixmap(Qt::ReturnByValue);
        // The picture stays null until the first grid has been painted. Any point of the evenly
        // dense grid would do, and the middle is clear of the borders.
        return !picture.isNull() &&
               picture.toImage()
                       .convertToFormat(QImage::Format_ARGB32)
                       .pixel(picture.width() / 2, picture.height() / 2) == CCreatCrowdMap::ColourOf(255);
    };
    EXPECT_TRUE(WaitUntil(densest));

    // A close of the cell's video closes its map, and lets another cell open one.
    EXPECT_EQ(m_engine.CloseVideoByWnd(3, true), 0);
    EXPECT_FALSE(m_engine.IsCrowdMapOpened(3));
    EXPECT_EQ(m_grid.GetCrowdHWND(3), 0u);
    EXPECT_TRUE(m_engine.IsOpenCrowdMap(5));

    // The text goes to the component's own number, placed by the first cell; without a grid by an empty one.
    QRealPlayFunction bare;
    bare.SetIvsDrawModule(&m_draw);
    bare.SetCrowdDistriMapPaintTextInfo(9, "12 people");
    // The number is passed on unchanged. Treated as a cell index, 9 would have been looked up as
    // some cell's port.
    EXPECT_EQ(m_draw.textPort, 9);
    EXPECT_EQ(QPoint(m_draw.text.x, m_draw.text.y), QPoint(-80, -2));
    EXPECT_EQ(m_draw.text.text, L"12 people");
    EXPECT_EQ(m_draw.text.colour, 0x00FF00);
}
