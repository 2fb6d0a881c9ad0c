/*
 * Checks how the engine dewarps a fisheye picture, steers its sub-views and draws curves and link
 * markers, with scripted components in place of real video. The fixture writes a playing record
 * into cell 0, so no stream has to be opened. Dewarp picks the mode, which Refresh, Steer and Hit
 * then use, so it has to come first. Refresh makes the engine read the sub-views back from the
 * render component and send their curves to the draw component, where WatchedDraw keeps them for
 * comparison.
 */
#include "Common/ModuleManager.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/Fisheye/ScriptedFisheye.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "support/HostFixture.h"

#include <QScopedValueRollback>

namespace {

// Cell 0's record carries this port, so engine calls that take a port and those that take a cell
// reach the same view.
constexpr int kPort = 7;

// Keeps only the latest lines and markers, since each call replaces the ones before. A test can
// therefore clear the lines and see whether anything was sent afterwards.
class WatchedDraw : public ScriptedDraw
{
public:
    int SetDrawLines(int, const std::vector<OverlayLineItem>& items, bool) override
    {
        lines = items;
        return 0;
    }

    int SetLinkMarkers(int, const std::vector<FishLinkMarker>& shown) override
    {
        markers.clear();
        for (const FishLinkMarker& marker : shown) {
            // One marker reads like "(200,120 #0 placed selected)", and markers follow one another
            // in list order without a separator.
            markers += QString::asprintf("(%d,%d #%d%s%s)", marker.x, marker.y, marker.order,
                                         marker.valid ? " placed" : "", marker.selected ? " selected" : "")
                           .toStdString();
        }
        return 0;
    }

    int EnablePictureDraw(int, bool enable) override
    {
        markersVisible = enable;
        return 0;
    }

    /// The layer, colour and pen of each line.
    std::vector<std::array<quint32, 3>> Styles() const
    {
        std::vector<std::array<quint32, 3>> styles;
        for (const OverlayLineItem& line : lines)
            styles.push_back({line.layer, line.colour, line.width});
        return styles;
    }

    std::vector<OverlayLineItem> lines;
    std::string markers;
    bool markersVisible = false;
};

/// Cell 0 is selected, and counts as playing a fisheye camera on the scripted component.
class FisheyeCell : public HostFixture
{
protected:
    FisheyeCell()
    {
        m_grid.SplitVideoClient(1);
        m_grid.resize(800, 600);
        m_grid.show();
        m_grid.GetVideoPlayRect(0, m_picture);
        Restart();
    }

    // Replaces the engine but keeps the grid and the scripted components, so a view that comes
    // back afterwards was kept outside the engine object. The new engine knows nothing of cell 0
    // until its record is written again.
    void Restart()
    {
        m_engine = std::make_unique<QRealPlayFunction>();
        m_engine->SetStreamModule(&m_streams);
        m_engine->SetRenderModule(&m_render);
        m_engine->SetIvsDrawModule(&m_draw);
        m_engine->SetPlayCtrlDlg(&m_grid);
        Play_Wnd_Info record = Record();
        record.strCameraID = "1$1$0$0";
        record.nPort = kPort;
        record.nPlayState = PlayState::Playing;
        m_engine->SetWndInfoMapByhWndIndex(0, &record);
    }

    // The mode is stored first because SubView, and through it Refresh and Steer, translate
    // positions by it.
    void Dewarp(Fisheye_DisplayMode mode)
    {
        m_mode = mode;
        m_engine->StartFisheye(kPort);
        m_engine->OnWriteFisheyeStatus(0, FishFit_Top, mode, false);
        m_engine->SetFisheyeParams(0, FishFit_Top, mode);
    }

    // The defaults describe a series of one curve, which is complete at once. The four output
    // values are not looked at; the tests use the status and what reached the components.
    int Refresh(int position, int lineNo = 1, int lineCount = 1)
    {
        int a = 0, b = 0, c = 0, d = 0;
        return m_engine->GetFisheyeParams(0, FishFit_Top, m_mode, SubView(position), a, b, c, d, lineNo, lineCount,
                                          FishWnd_None);
    }

    void Steer(int position, int step, int code = FishFunc_Right)
    {
        m_engine->ControlFisheye(kPort, code, SubView(position), 0, m_mode, step);
    }

    /// The position that a point belongs to; -1 for none, and 99 if the answer leaves it alone.
    int Hit(QPoint point, bool stored = false)
    {
        // 99 is no real position, so it shows a hit for which the engine left the output
        // untouched.
        int position = 99;
        const bool hit =
            m_engine->CheckPointInPointLine(0, FishFit_Top, m_mode, point.x(), point.y(), position, 200, 200, stored);
        return hit ? position : -1;
    }

    Fisheye_NewSelWndIdx SubView(int position) const { return m_engine->ConvertIntToFishIdx(m_mode, position); }
    // Turns fractions of the picture into whole pixels, rounded down: in a picture 800 wide, 0.25
    // gives 200.
    QPoint At(double x, double y) const { return {int(m_picture.width() * x), int(m_picture.height() * y)}; }

    Play_Wnd_Info Record() const
    {
        Play_Wnd_Info record;
        m_engine->GetPlayWndInfoByWndIndex(0, &record);
        return record;
    }

    ScriptedStreams m_streams;
    ScriptedFisheye m_render;
    WatchedDraw m_draw;
    QVideoPlayDlg m_grid;
    QRect m_picture;
    Fisheye_DisplayMode m_mode = FishMode_None;
    // Declared last and so destroyed first, while the components and the grid it points to still
    // exist.
    std::unique_ptr<QRealPlayFunction> m_engine;
};

using Styles = std::vector<std::array<quint32, 3>>;

} // namespace

TEST_F(FisheyeCell, SteeredViewReturnsAfterARestartEvenIfARequestFailed)
{
    Dewarp(FishMode_OriginalPlus3);
    EXPECT_EQ(m_render.applied.useRegionParam, 0);
    Steer(2, 500);
    ASSERT_EQ(Refresh(2), KWX::kDone);
    // The failed request must not overwrite the view stored by the successful one before it.
    // Nothing in this test clears the flag again, so it is still set after the restart.
    m_render.failing = true;
    EXPECT_EQ(Refresh(2), 0);
    Steer(2, 0);

    Restart();
    // Clearing the component's centres means that the value checked below can only come from the
    // engine. It is the middle, 4096, plus the 500 steps to the right.
    m_render.centres = {};
    Dewarp(FishMode_OriginalPlus3);
    EXPECT_EQ(m_render.centres[2], QPoint(4596, 4096));
    EXPECT_EQ(m_render.applied.views[1].available, 0);
}

TEST_F(FisheyeCell, SteeringChoosesItsSubViews)
{
    Dewarp(FishMode_Original);
    Steer(0, 1);
    EXPECT_TRUE(m_render.steered.empty());

    Dewarp(FishMode_OriginalPlus3);
    // This is the middle of the upper right quarter: 0.75 lies halfway between 0.5 and 1, and 0.25
    // halfway between 0 and 0.5. Within that pane it becomes about (4096, 4096), and the tolerance
    // of 60 allows for whole pixels.
    m_engine->SetLastClickedPoint(At(0.75, 0.25));
    m_engine->SetPointLineSelIndex(3);
    Steer(1, 1);
    EXPECT_LT((m_render.point - QPoint(4096, 4096)).manhattanLength(), 60);
    Steer(1, 1, 19);
    Steer(1, 1, 8);
    // Three calls for position 1 give six entries, so the command code and the selected index also
    // decide which sub-views are steered.
    EXPECT_EQ(m_render.steered, (std::vector{1, 3, 0, 1, 2, 3}));
}

TEST_F(FisheyeCell, SeriesOfCurvesIsSentAtOnceAndAnswersHitTests)
{
    Dewarp(FishMode_OriginalPlus3);
    m_draw.lines.clear();
    m_engine->SetCurrentFisheyeWndIdx(FishWnd_QuadTopLeft);
    m_engine->SetPointToFisheyeEndIdx(2);
    // The engine holds the curves back until the line number reaches the count, so nothing is
    // drawn after 1 of 3 and 2 of 3.
    Refresh(1, 1, 3);
    Refresh(2, 2, 3);
    EXPECT_TRUE(m_draw.lines.empty());
    Refresh(3, 3, 3);

    // Layers 1 to 3 are the curves, and end 2, chosen above, has the wider pen. Layer 10 frames
    // the current pane and layer 100 the pane of the chosen end, in that curve's colour.
    ASSERT_EQ(m_draw.Styles(), (Styles{{1, 0x00FF00, 2},
                                       {2, 0xFF0000, 3},
                                       {3, 0x00FFFF, 2},
                                       {10, 0x0000FF, 2},
                                       {100, 0xFF0000, 2},
                                       {0, 0x777777, 1},
                                       {0, 0x777777, 1}}));
    const QPoint middle = At(0.5, 0.5);
    EXPECT_EQ(m_draw.lines[3].points, (QList<QPoint>{{1, 1}, {middle.x(), 1}, middle, {1, middle.y()}, {1, 1}}));
    EXPECT_EQ(m_draw.lines[4].points[2], At(0.5, 1));
    EXPECT_EQ(Hit(At(0.25, 0.25)), 2);
    EXPECT_EQ(Hit(At(0.25, 0.05)), -1);

    m_engine->SetCurrentFisheyeWndIdx(FishWnd_QuadTopRight);
    // A series of one replaces the earlier three. Curve 2 is gone, and with it the wide pen and
    // the frame on layer 100.
    Refresh(1);
    EXPECT_EQ(m_draw.Styles(), (Styles{{1, 0x00FF00, 2}, {10, 0x00FF00, 2}, {0, 0x777777, 1}, {0, 0x777777, 1}}));
    EXPECT_EQ(Hit(At(0.9, 0.9)), 99);
}

TEST_F(FisheyeCell, NineViewsSkipTheCentrePane)
{
    Dewarp(FishMode_OriginalPlus8);
    m_render.centres[5] = {4096, 1024};
    int lineNo = 0;
    // Position 4 is left out but the line numbers run on without a gap, so position 5 is the fifth
    // line, at index 4. The hit test must still answer with the position, 5, and not the index.
    for (const int position : {0, 1, 2, 3, 5, 6, 7, 8})
        Refresh(position, ++lineNo, 8);
    EXPECT_EQ(m_draw.lines[4].colour, 0xFFDE00U);
    EXPECT_EQ(Hit(m_draw.lines[4].points[0]), 5);
    EXPECT_EQ(Hit(m_draw.lines[3].points[0]), 3);
}

TEST_F(FisheyeCell, ComponentSetsTheSpliceAndTestsThePanoramaBand)
{
    Dewarp(FishMode_OriginalPlus4);
    Refresh(1);
    EXPECT_FLOAT_EQ(m_grid.GetFisheyeSplicePoint(0, m_mode), 0.25F);

    Dewarp(FishMode_PanoramaPlus6);
    Refresh(6);
    EXPECT_FLOAT_EQ(m_grid.GetFisheyeSplicePoint(0, m_mode), 0.4F);
    EXPECT_EQ(m_draw.Styles(), (Styles{{0, 0, 2}})) << "the band has no lines of its own";
    // The component answers this test itself, since the engine has no curves to search, and it
    // receives the point as roughly the middle of its range.
    EXPECT_EQ(Hit(At(0.5, 0.9)), 3);
    EXPECT_LT((m_render.point - QPoint(4096, 4096)).manhattanLength(), 100);
}

TEST_F(FisheyeCell, ClicksMapToTheSourcePicture)
{
    // Click mapping goes through the global render module and not the one set on the engine. The
    // guard puts the former pointer back however the test ends.
    const QScopedValueRollback<KWX::IRenderComponent*> host(g_ModuleManager.pRenderModule, &m_render);
    const auto map = [&](int cell, Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView) {
        return m_engine->GetClickPointMapToFishOriginal(cell, mode, subView, 0, 0);
    };
    EXPECT_EQ(map(0, FishMode_Original, FishWnd_None), QPoint(200, 0));
    EXPECT_EQ(map(0, FishMode_Panorama, FishWnd_None), QPoint(0, 0));
    EXPECT_EQ(map(0, FishMode_OriginalPlus3, FishWnd_QuadBottomLeft), QPoint(2, -8192));
    // (-1, -1) is the answer both for a cell that doesn't exist and, below, for a component that
    // fails.
    EXPECT_EQ(map(64, FishMode_Panorama, FishWnd_None), QPoint(-1, -1));
    m_render.failing = true;
    EXPECT_EQ(map(0, FishMode_Panorama, FishWnd_None), QPoint(-1, -1));
}

TEST_F(FisheyeCell, SeparateWindowShowsTheStoredCurves)
{
    Dewarp(FishMode_OriginalQuad);
    m_engine->SetCurrentFisheyeWndIdx(FishWnd_QuadTopRight);
    Refresh(1, 2, 3);
    Refresh(3, 3, 3);
    EXPECT_EQ(m_draw.Styles()[0], (std::array<quint32, 3>{10, 0xFF0000, 2}));
    EXPECT_EQ(Hit({150, 100}, true), 2);

    FishWndCurves curves;
    m_engine->GetFishWndDrawLineParam(0, curves);
    // The second call moves the window from port 5 to port 7 and the third repeats it; the list
    // still has a single entry for 7.
    for (const int port : {5, 7, 7})
        m_engine->ShowFisheyeSecondRegion(port, 0, 1, 0, 0, 200, 999, curves, 1, true);
    EXPECT_EQ(m_render.secondRegions, (std::vector<std::pair<int, bool>>{{5, false}, {7, true}}));
    ASSERT_EQ(m_draw.Styles(), (Styles{{0, 0x00FF00, 2}, {0, 0xFF0000, 3}, {0, 0x00FFFF, 2}, {0, 0xFF00C6, 2}}));
    EXPECT_TRUE(m_draw.lines[0].points.isEmpty());
    EXPECT_EQ(m_draw.lines[1].points[0], QPoint(25, 75));
    EXPECT_EQ(Record().nFisheyeDisplayMode, FishMode_SideBySide);

    Dewarp(FishMode_SideBySide);
    // The new mode's curves replace the stored ones: the point that answered 2 before now hits
    // nothing.
    Refresh(0);
    EXPECT_EQ(Hit({150, 100}, true), -1);
    EXPECT_EQ(Hit({50, 100}, true), 1);
}

TEST_F(FisheyeCell, MarkersArePlacedPickedAndDragged)
{
    EXPECT_EQ(m_engine->SetCurrentSelectLinkChnl(0, 30, 30, 0), -1);
    m_engine->RefreshFishLinkLines(0, 1, 200, 120, true);
    EXPECT_EQ(m_draw.markers, "(30,30 #1)(200,120 #0 placed selected)(90,90 #2)");
    // The marker placed last gets order 0 and those ahead of it move back by one: marker 1 goes
    // from 0 to 1 and marker 0 from 1 to 2. Index 3 lies past the three markers and changes
    // nothing.
    m_engine->RefreshFishLinkLines(0, 2, 50, 60, true);
    m_engine->RefreshFishLinkLines(0, 3, 1, 1, true);
    EXPECT_EQ(m_draw.markers, "(30,30 #2)(200,120 #1 placed)(50,60 #0 placed selected)");
    EXPECT_TRUE(m_draw.markersVisible);

    // A marker is hit up to 14 pixels away: 215 is 15 from 200 and misses, 214 hits. Marker 0
    // can't be picked even at its exact point, because it was never placed.
    EXPECT_EQ(m_engine->SetCurrentSelectLinkChnl(0, 215, 120, 0), -1);
    EXPECT_EQ(m_engine->SetCurrentSelectLinkChnl(0, 30, 30, 0), -1);
    EXPECT_EQ(m_engine->SetCurrentSelectLinkChnl(0, 214, 120, 0), 1);

    EXPECT_TRUE(m_engine->MoveCurrentSelectLinkChnl(0, 1, 50, 60));
    EXPECT_FALSE(m_engine->MoveCurrentSelectLinkChnl(1, 1, 50, 60));
    // Markers 1 and 2 now share this point, and the pick answers with the higher index.
    EXPECT_EQ(m_engine->SetCurrentSelectLinkChnl(0, 50, 60, 0), 2);

    m_engine->SetCurrentFishLinkControlMode(false);
    EXPECT_EQ(m_engine->SetCurrentSelectLinkChnl(2, 0, 0, 0), -1);
    EXPECT_EQ(m_draw.markers, "(30,30 #0)(50,60 #10 placed selected)(50,60 #0 placed)");
    EXPECT_FALSE(m_draw.markersVisible);
}

TEST_F(FisheyeCell, ClosingEndsDewarpingAndControl)
{
    Dewarp(FishMode_OriginalPlus3);
    m_engine->RefreshFishLinkLines(0, 0, 10, 10, true);
    ASSERT_EQ(m_engine->FishEyeOnControl(0, true, 0, 0), 0);
    EXPECT_EQ(Record().nFisheyeOpen, 1);

    // One close has to undo the dewarping, the markers and the control together. The later request
    // for control is refused and must leave nFisheyeOpen at 0.
    ASSERT_EQ(m_engine->CloseVideoByWnd(0, true), 0);
    EXPECT_FALSE(m_render.dewarping);
    EXPECT_FALSE(m_draw.markersVisible);
    EXPECT_EQ(m_engine->FishEyeOnControl(0, true, 0, 0), -1);
    EXPECT_EQ(Record().nFisheyeOpen, 0);
    EXPECT_EQ(Record().nFisheyeFitMode, -1);
}

TEST_F(FisheyeCell, UnwiredEngineRefuses)
{
    // This engine gets no components, no grid and no record. The calls without a check only have
    // to return; the ones that need a component report Unavailable.
    m_engine = std::make_unique<QRealPlayFunction>();
    Dewarp(FishMode_PanoramaPlus1);
    Steer(0, 1);
    const FishWndCurves curves = {};
    m_engine->PaintFisheyeLines(0, m_mode, SubView(0), curves[0], true, 1, 1, FishWnd_None, 0, 0);
    m_engine->SetFisheyeSplicePoint(0, m_mode, 0.5F);
    EXPECT_EQ(m_engine->ShowFisheyeSecondRegion(1, 0, 0, 0, 0, 1, 1, curves, 0, true), 0);
    EXPECT_EQ(Refresh(0), PlayError::Unavailable);
    EXPECT_EQ(m_engine->CloseFisheye(kPort), PlayError::Unavailable);
    EXPECT_EQ(m_engine->StartFishLink(kPort, {}), PlayError::Unavailable);
    EXPECT_EQ(m_engine->GetIfFisheyeStream(0), 0);
    EXPECT_EQ(Hit({1, 1}), -1);
}
