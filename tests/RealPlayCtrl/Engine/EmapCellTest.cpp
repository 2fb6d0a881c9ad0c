/*
 * Opens maps in the cells of a live video grid and follows them through the engine: opening over a
 * playing camera, going to the parent map, minimising, closing, and the cases that are refused.
 * The engine gets its map views from a factory, which the fixture sets to build a scripted view
 * that merely notes what it was told. Scripted stream and render components stand behind the
 * camera that a map replaces.
 */
#include "RealPlayCtrl/Engine/EmapCellView.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "support/HostFixture.h"
#include "support/ScriptedMedia.h"
#include "support/Wait.h"

#include <QPointer>

#include <map>

namespace {

/// Maps 5 and 6 lie in map 2, which is a top-level one.
class ScriptedMap : public Ambrel::EmapCellView
{
public:
    using EmapCellView::EmapCellView;

    void loadMap(qint64 mapId) override { onGotoMap(mapId); }
    void loadMap(const QString& mapId) override { loadMap(mapId.toLongLong()); }
    qint64 getParentMap() const override
    {
        // Map 2 is not a key, so it has no parent: from 5 the way up leads to 2 and ends there.
        static const std::map<qint64, qint64> parents = {{5, 2}, {6, 2}};
        const auto parent = parents.find(shown);
        return parent == parents.end() ? kNoMap : parent->second;
    }
    void onGotoMap(qint64 mapId) override
    {
        shown = mapId;
        setWindowTitle(QStringLiteral("Map %1").arg(mapId));
    }
    void WindowMinimumorRestore(bool minimum) override { minimised = minimum; }
    bool tvWallOpened() const override { return true; }
    void OnTVWallForMapShow(bool show) override { wallShown = show; }

    qint64 shown = kNoMap;
    bool minimised = false;
    bool wallShown = false;
};

// Gives each stream the session number 40 and keeps the numbers closed, so a test can see that the
// camera's stream was ended.
class CountingStreams : public ScriptedStreams
{
public:
    int GetStream(const char*, int, KWX::StreamSink, void*, void*, int, int) override { return 40; }
    int CloseStream(long session) override
    {
        closed.push_back(session);
        return 0;
    }
    std::vector<long> closed;
};

class PortRender : public ScriptedRender
{
public:
    int SetPlayParam(int, KWX::WindowHandle, int* port) override
    {
        *port = 5;
        return 0;
    }
};

// The factory is shared by the whole process and captures the fixture, so it lives exactly as long
// as the fixture does.
class EmapCell : public HostFixture
{
protected:
    EmapCell()
    {
        m_grid.SplitVideoClient(4);
        m_grid.resize(800, 600);
        m_grid.show();
        m_engine.SetStreamModule(&m_streams);
        m_engine.SetRenderModule(&m_render);
        m_engine.SetPlayCtrlDlg(&m_grid);
        Ambrel::EmapCellView::SetFactory([this](QWidget* parent) {
            m_view = new ScriptedMap(parent);
            return m_view.data();
        });
    }

    // Without this the factory would keep a pointer to a fixture that is gone.
    ~EmapCell() override { Ambrel::EmapCellView::SetFactory({}); }

    Play_Wnd_Info Record(int cell) const
    {
        Play_Wnd_Info record;
        m_engine.GetPlayWndInfoByWndIndex(cell, &record);
        return record;
    }

    CountingStreams m_streams;
    PortRender m_render;
    QVideoPlayDlg m_grid;
    // Declared after the components and the grid, so it is destroyed before them and can still
    // call them while it closes.
    QRealPlayFunction m_engine;
    // The view may be deleted from outside the fixture; QPointer then reads as null instead of
    // dangling.
    QPointer<ScriptedMap> m_view;
};

} // namespace

TEST_F(EmapCell, MapReplacesAPlayingCellGoesToItsParentAndCloses)
{
    const quint64 window = m_grid.GetPlayCtrlHWNDByID(1);
    ASSERT_EQ(m_engine.OpenVideo(0, qUtf8Printable(AddCamera("Hall")), KWX::StreamMain, 1, window, false, false, -1, -1,
                                 true, false),
              0);
    ASSERT_EQ(m_engine.OpenEmap(QStringLiteral("5"), 1, window), 0);
    // Comparing the whole list proves that the camera's session was closed once and no other with
    // it.
    EXPECT_EQ(m_streams.closed, std::vector<long>{40});
    ASSERT_TRUE(m_view);
    EXPECT_EQ(m_view->shown, 5);
    EXPECT_TRUE(m_view->isVisible());
    EXPECT_EQ(m_view->parentWidget(), QWidget::find(WId(window)));
    EXPECT_EQ(m_view->size(), m_view->parentWidget()->size());
    EXPECT_EQ(Record(1).nPlayState, PlayState::Emap);
    // The map id is stored as text in the field that holds a camera id for video.
    EXPECT_EQ(Record(1).strCameraID, "5");
    EXPECT_TRUE(m_engine.CheckHaseVideoWnd(1));

    EXPECT_TRUE(m_engine.MapHasParent(1));
    m_engine.MapGotoParent(1);
    EXPECT_EQ(m_view->shown, 2);
    EXPECT_FALSE(m_engine.MapHasParent(1));
    // At the top-level map a further step up changes nothing.
    m_engine.MapGotoParent(1);
    EXPECT_EQ(m_view->shown, 2);

    m_engine.WindowMinimumorRestore(true);
    EXPECT_TRUE(m_view->minimised);
    EXPECT_FALSE(m_view->wallShown);
    m_engine.WindowMinimumorRestore(false);
    EXPECT_FALSE(m_view->minimised);
    // The scripted view says that the TV wall is open, so restoring the window must show the map
    // on it again.
    EXPECT_TRUE(m_view->wallShown);

    ASSERT_EQ(m_engine.CloseVideoByWnd(1, true), 0);
    // The view may go only after the close has returned, once events have run.
    EXPECT_TRUE(WaitUntil([&] { return m_view.isNull(); }));
    EXPECT_EQ(Record(1).nPlayState, PlayState::Idle);
    EXPECT_FALSE(m_engine.MapHasParent(1));
}

TEST_F(EmapCell, WithoutAFactoryOrAWindowNoMapOpens)
{
    // The factory is set here, so it is the missing window, 0, that causes the refusal.
    EXPECT_EQ(m_engine.OpenEmap(qint64(5), 1, 0), PlayError::Unavailable);
    Ambrel::EmapCellView::SetFactory({});
    EXPECT_EQ(m_engine.OpenEmap(qint64(5), 1, m_grid.GetPlayCtrlHWNDByID(1)), PlayError::Unavailable);
    // The factory is still unset, yet the answer is NoRecord: the cell index is checked first.
    EXPECT_EQ(m_engine.OpenEmap(qint64(5), 64, m_grid.GetPlayCtrlHWNDByID(1)), PlayError::NoRecord);
    EXPECT_EQ(Record(1).nPlayState, PlayState::Idle);
    // An index without a record gives false rather than an error.
    EXPECT_FALSE(m_engine.MapHasParent(70));
}
