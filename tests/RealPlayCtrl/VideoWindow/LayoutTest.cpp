/*
 * Checks where the grid puts its cells and what it paints in them, as layouts, sizes, scales and
 * skins change. ExpectTiling is the common measure: after a change the visible cells must fill the
 * grid with one-pixel lines around them. Later tests compare exact rectangles and grabbed pixels.
 */
#include "Common/ModuleManager.h"
#include "GridFixture.h"
#include "SplitLayout/SplitPresets.h"
#include "support/Skins.h"

#include <QLabel>
#include <QSignalSpy>

#include <random>

namespace {

class GridLayout : public GridFixture
{
protected:
    // Growing a cell by one pixel adds the lines around it, so the grown cells together must give
    // the grid's rectangle. A single cell in 800 x 600 is (1, 1, 798, 598) and grows to the full
    // size.
    void ExpectTiling(int count)
    {
        ASSERT_EQ(m_grid->GetCurrentSplitNum(), count);
        QRegion cells;
        QRegion withLines;
        for (int cell = 0; cell < kGridCellCount; ++cell) {
            EXPECT_EQ(Surface(cell)->isVisible(), cell < count) << cell;
            if (cell >= count)
                continue;
            // Overlap needs a check of its own, since the union below would hide it.
            EXPECT_FALSE(cells.intersects(Rect(cell))) << cell;
            EXPECT_EQ(Surface(cell)->size(), Rect(cell).size());
            cells += Rect(cell);
            withLines += Rect(cell).adjusted(-1, -1, 1, 1);
        }
        EXPECT_EQ(withLines, QRegion(m_grid->rect()));
    }
};

TEST_F(GridLayout, StartsWithTheConfiguredCountOrFour)
{
    // 5, 65 and -1 are not counts the grid offers, so it starts with four cells.
    for (const auto& [configured, count] : {std::pair{9, 9}, {1, 1}, {5, 4}, {65, 4}, {-1, 4}}) {
        Open(configured);
        ExpectTiling(count);
    }
}

TEST_F(GridLayout, EveryLayoutTilesAtEverySize)
{
    Open(9);
    for (const int count : SplitLayout::kNormalWindowCounts) {
        EXPECT_EQ(m_grid->SplitVideoClient(count), 0);
        ExpectTiling(count);
        // These sizes seldom divide evenly, so leftover pixels must be shared out without gaps: 9
        // cells get 710 x 494, and neither side is a multiple of 3.
        m_grid->resize(701 + count, 503 - count);
        ExpectTiling(count);
    }
    // A refused count returns -7001 and leaves the last layout, that of 64 cells, in place.
    for (const int count : {0, 2, 65, -1})
        EXPECT_EQ(m_grid->SplitVideoClient(count), -7001);
    ExpectTiling(64);
}

TEST_F(GridLayout, IgnoresALayoutOutOfBoundsButTakesOneWithoutRows)
{
    // A copy, so the shared preset stays as it is for other tests.
    tagSplitInfo layout = g_ModuleManager.pSplitInfo->normal[4];
    layout.wnd[3].x2 = 4000;
    m_grid->SetWndSplitInfo(&layout);
    m_grid->SetWndSplitInfo(nullptr);
    ExpectTiling(4);

    // No rows and no columns but a count of 1: the one cell takes the whole grid.
    layout = {0, 0, 1, {}};
    m_grid->SetWndSplitInfo(&layout);
    ExpectTiling(1);
}

TEST_F(GridLayout, AnyLayoutThatPassesTheBoundsCheckKeepsItsCellsInsideTheGrid)
{
    // The fixed seed repeats the same rounds from run to run, so the round number in a failure
    // message can be found again.
    std::mt19937 random(7);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int applied = 0;
    for (int round = 0; round < 500; ++round) {
        tagSplitInfo layout = {pick(-1, 8), pick(-1, 8), pick(0, 64), {}};
        for (tagCustomWnd& slot : layout.wnd) {
            // The distribution needs its upper bound to be no less than its lower one, but rows or
            // columns may be -1 or 0. With -1 rows and 8 columns the product is -8, and 1 is used
            // instead.
            const int cells = std::max(layout.row * layout.col, 1);
            slot = {pick(0, 1) == 1,
                    pick(0, cells - 1),
                    pick(0, std::max(layout.col, 0)),
                    pick(0, std::max(layout.row, 0)),
                    pick(0, std::max(layout.col, 0)),
                    pick(0, std::max(layout.row, 0))};
        }
        applied += SplitLayout::IsWithinBounds(layout);
        // Layouts that fail the check are passed in as well; the grid then goes on with the one it
        // had.
        m_grid->SetWndSplitInfo(&layout);
        m_grid->resize(pick(1, 900), pick(1, 700));
        const int count = m_grid->GetCurrentSplitNum();
        // The upper bound is count itself, one past the last cell, so bad indices are tried too.
        m_grid->SwapWndPos(pick(0, count), pick(0, count));
        m_grid->ShowInstantReplayControl(pick(0, 63), pick(0, 1) == 1);
        for (int cell = 0; cell < count; ++cell)
            ASSERT_TRUE(Rect(cell).isEmpty() || m_grid->rect().contains(Rect(cell))) << round << ' ' << cell;
    }
    // Without this the test could pass by refusing nearly all of the 500 layouts.
    EXPECT_GT(applied, 250);
}

TEST_F(GridLayout, SameLayoutIsAppliedOnlyIfTheCountDiffers)
{
    tagSplitInfo layout;
    m_grid->GetWndSplitInfo(&layout);
    m_grid->SetSelectWnd(2);
    m_grid->SetWndSplitInfo(&layout);
    // The selection is still there, so the equal layout was not applied afresh.
    EXPECT_EQ(Selected(), 2);

    m_grid->findChild<QVideoWindow*>()->ChangeVideoWndNum(3);
    m_grid->GetWndSplitInfo(&layout);
    m_grid->SetWndSplitInfo(&layout);
    ExpectTiling(1);
}

TEST_F(GridLayout, DoubleClickGoesToOneCellAndBack)
{
    DoubleClick(At(3));
    const Calls calls = m_heard.Take();
    ASSERT_EQ(calls.size(), 6u);
    // A double click starts with an ordinary one, whose press, click and release take the first
    // three places.
    EXPECT_EQ(calls[3], "double 3 10 30");
    EXPECT_EQ(Rect(3), QRect(1, 1, 798, 598));
    EXPECT_FALSE(Surface(0)->isVisible());
    EXPECT_EQ(m_grid->GetWndIndexByPoint(5, 5), 3);

    m_grid->SetSelectWnd(1);
    EXPECT_EQ(m_heard.Take(), Calls{}) << "the selection cannot move now";

    DoubleClick(At(3));
    ExpectTiling(4);
    m_grid->SetDBClkAutoSwitch(false);
    // With automatic switching off, the double click leaves the four cells showing.
    DoubleClick(At(3));
    EXPECT_TRUE(m_grid->IsMultiWindowStatus());
}

TEST_F(GridLayout, FullScreenCellStaysThroughAResize)
{
    // Cell 7 is not part of the four-cell layout, so nothing goes full screen.
    m_grid->SetWndFullScreen(7);
    EXPECT_TRUE(m_grid->IsMultiWindowStatus());

    m_grid->SetWndFullScreen(2);
    m_grid->resize(640, 480);
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(Surface(2)->isVisible());
    EXPECT_EQ(Rect(2), QRect(1, 1, 638, 478));

    // Asking for the count already set still ends full screen.
    m_grid->SplitVideoClient(4);
    ExpectTiling(4);
}

TEST_F(GridLayout, ScaleCentresTheSurface)
{
    Open(1);
    // Less the lines, this leaves 400 x 400. At 16:9 the surface is 400 x 225, and (400 - 225) / 2
    // puts it 87 pixels down. The repeated scale moves nothing and so signals nothing.
    m_grid->resize(402, 402);
    QSignalSpy changes(m_grid.get(), &QVideoPlayDlg::sgnWndSizeChange);
    m_grid->SetWndScale(0, QVideoWindow::Scale_16_9);
    m_grid->SetWndScale(0, QVideoWindow::Scale_16_9);
    EXPECT_EQ(Surface(0)->geometry(), QRect(0, 87, 400, 225));
    EXPECT_EQ(changes.size(), 1);

    // The original scale uses the ratio passed with it. At 1:2 a height of 200 allows a width of
    // 100, centred at x = 150.
    m_grid->SetWndScale(0, QVideoWindow::Scale_Original, 1, 2);
    m_grid->resize(402, 202);
    EXPECT_EQ(Surface(0)->geometry(), QRect(150, 0, 100, 200));
    // An unknown scale fills the cell.
    m_grid->SwitchScale(-3);
    EXPECT_EQ(Surface(0)->geometry(), QRect(0, 0, 400, 200));
}

TEST_F(GridLayout, PartsThatTheGridWasBuiltWithoutAreNull)
{
    // Cells -1 and 64 lie just outside the 64 there are; they are treated like a missing part.
    for (const int cell : {0, -1, 64}) {
        EXPECT_EQ(m_grid->GetPlayCtrlHWNDByID(cell, true), 0u);
        m_grid->SetHasAlarmEventInfo(cell, true);
        m_grid->ShowBtnDlg(false, cell);
        EXPECT_EQ(m_grid->GetExtraMessageInfoWidget(cell), nullptr);
    }

    Open(4, true);
    EXPECT_EQ(QWidget::find(m_grid->GetPlayCtrlHWNDByID(0)), Surface(0));
    EXPECT_EQ(QWidget::find(m_grid->GetPlayCtrlHWNDByID(0, true))->geometry(), QRect(266, 199, 132, 99));
    EXPECT_EQ(m_grid->GetExtraMessageInfoWidget(0)->geometry(), QRect(0, 273, 399, 26));
}

TEST_F(GridLayout, CellsPaintPictureMessageBadgeAndFrames)
{
    ForEachSkin([&] {
        Open(6);
        const QImage idle = Surface(0)->grab().toImage();
        // An idle cell shows something in its centre that differs from its corner.
        EXPECT_NE(idle.pixel(idle.rect().center()), idle.pixel(0, 0));
        m_grid->OutPutWndText(0, "No power to operate!");
        EXPECT_NE(Surface(0)->grab().toImage(), idle);

        QPixmap picture(4, 4);
        picture.fill(Qt::darkCyan);
        m_grid->SetWndPixmap(1, picture, true);
        m_grid->SetWndMonitorMode(1, QVideoWindow::Monitor_Playback);
        m_grid->SetShowWndMonitorMode(1, true);
        m_grid->SetWndRegionColor(4, Qt::red);
        m_grid->ShowWideViewWidget(0, true);
        EXPECT_EQ(Pixel(1, {1, 1}), Qt::darkCyan);
        EXPECT_EQ(static_cast<QLabel*>(Visible("QLabel"))->text(), "Play");

        const QImage shot = Snapshot(*m_grid, "grid");
        // Column 0 is the outer line, not part of a cell. The next check takes the line one pixel
        // left of cell 4, which has the region colour.
        EXPECT_EQ(shot.pixelColor(0, 50), QColor(212, 212, 212));
        EXPECT_EQ(shot.pixelColor(Rect(4).topLeft() + QPoint(-1, 9)), Qt::red);
        m_grid->OutPutWndText(0, {});
        // Clearing the message must bring back the idle look to the pixel.
        EXPECT_EQ(Surface(0)->grab().toImage(), idle);
    });
}

TEST_F(GridLayout, AFailedCellShowsItsPictureAndMessageApart)
{
    // A red picture, so that its rows and the white text's rows can be told apart.
    QPixmap red(48, 48);
    red.fill(Qt::red);
    // From one large cell down to 100 x 75 pixels or so, where picture and message compete for
    // height.
    for (const int count : {1, 16, 64}) {
        SCOPED_TRACE(count);
        Open(count);
        m_grid->SetWndPixmap(0, red, false);
        m_grid->OutPutWndText(0, "Gate Device offline!");
        const QImage shown = Surface(0)->grab().toImage();
        int pictureRows = 0;
        int textRows = 0;
        for (int y = 0; y < shown.height(); ++y) {
            bool picture = false;
            bool text = false;
            for (int x = 0; x < shown.width(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                // Both tests want strong red and differ in green, so blended edge pixels count as
                // neither.
                picture |= pixel.red() > 200 && pixel.green() < 60;
                text |= pixel.red() > 200 && pixel.green() > 200;
            }
            EXPECT_FALSE(picture && text) << "row " << y << " has both";
            pictureRows += picture;
            textRows += text;
        }
        // Both must be present, or the row check above would pass with one of them left out.
        EXPECT_GT(textRows, 0);
        EXPECT_GT(pictureRows, 0) << "the picture gave way in a cell of " << shown.height() << " pixels";
    }
    ForEachSkin([&] {
        Open(16);
        m_grid->OutPutWndText(5, "Gate Device offline!");
        Snapshot(*m_grid, "grid-offline");
    });
}

} // namespace
