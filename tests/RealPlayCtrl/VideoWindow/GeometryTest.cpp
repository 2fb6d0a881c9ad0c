/*
 * Checks the arithmetic behind the grid without showing a window: which sub-view a point falls in,
 * what direction and step a drag means, and where a marked region lies in the picture. Most cases
 * use a 300 x 300 square, so halves meet at 150.
 */
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "RealPlayCtrl/VideoWindow/private/HitTests.h"
#include "RealPlayCtrl/VideoWindow/private/SubViewLayout.h"

#include <gtest/gtest.h>

namespace {

constexpr QSize kSquare(300, 300);

TEST(GridHitTests, BothNumberingsOfFisheyeSubViews)
{
    // The two numberings differ in base. Callers get numbers that run on across modes, with 0 for
    // no hit; the cell gets an index from 0 within its mode, with -1 for none. In mode 4 the point
    // (150, 150) is 9 and 1, and one pixel lower it is 10 and 2. The last row lies outside the
    // square: callers get 0, but the cell still gets 1.
    const struct
    {
        int mode;
        QPoint point;
        int forCallers;
        int forTheCell;
    } cases[] = {{0, {9, 9}, 0, 0},      {15, {9, 9}, 0, -1},     {2, {9, 216}, 1, 0},     {2, {9, 217}, 2, 1},
                 {3, {9, 151}, 4, 1},    {4, {150, 150}, 9, 1},   {4, {150, 151}, 10, 2},  {6, {250, 9}, 7, 2},
                 {7, {250, 150}, 0, -1}, {8, {150, 200}, 15, 3},  {9, {150, 150}, 21, 4},  {9, {9, 290}, 23, 6},
                 {10, {100, 50}, 0, -1}, {10, {150, 150}, 28, 4}, {11, {290, 290}, 32, 8}, {12, {150, 9}, 33, 0},
                 {12, {151, 9}, 34, 1},  {12, {301, 9}, 0, 1}};
    for (const auto& [number, point, forCallers, forTheCell] : cases) {
        SCOPED_TRACE(testing::Message() << number << " at " << point.x() << ',' << point.y());
        const auto mode = static_cast<Fisheye_DisplayMode>(number);
        SubViewLayout layout;
        layout.SetFishMode(mode);
        EXPECT_EQ(HitTests::FishSubView(mode, layout.SplicePoint(mode), kSquare, point), forCallers);
        EXPECT_EQ(layout.GetSubWndIndex(kSquare, point), forTheCell);
    }
}

TEST(GridHitTests, SplitTrackWindowsDependOnTheLastClick)
{
    EXPECT_EQ(HitTests::SplitSubWindow(SplitMode_1Plus3, kSquare, {9, 9}, {200, 200}), SplitWnd_3);
    // Here and in the next line just the last point differs. With y = 301, below the 300-pixel
    // square, the answer falls back to the main window.
    EXPECT_EQ(HitTests::SplitSubWindow(SplitMode_1Plus5, kSquare, {250, 150}, {9, 9}), SplitWnd_2);
    EXPECT_EQ(HitTests::SplitSubWindow(SplitMode_1Plus5, kSquare, {250, 150}, {9, 301}), SplitWnd_Main);
    EXPECT_EQ(HitTests::SplitSubWindow(SplitMode_1Plus1UD, kSquare, {50, 250}, {9, 9}), SplitWnd_Main);

    SubViewLayout layout;
    layout.SetSpliceMode(SplitMode_1Plus3UD);
    EXPECT_EQ(layout.GetSubWndIndex(kSquare, {0, 250}), 2);
    EXPECT_EQ(layout.GetSubWndIndex(kSquare, {0, 50}), -1);
}

TEST(GridHitTests, DragBecomesADirectionAndAStep)
{
    // From the start at (40, 40), distances of 5, 10 and 30 pixels in an 80-pixel view give steps
    // 1, 2 and 4. The longer axis decides: (10, 45) is 30 left and 5 down, so Left. Move mode 0
    // and views 0 or 7 pixels wide give Right with step 0.
    const struct
    {
        int moveMode;
        QSize view;
        QPoint to;
        PtzFunc::FuncBtnType direction;
        int step;
    } cases[] = {{2, {80, 80}, {50, 40}, PtzFunc::Right, 2}, {1, {80, 80}, {40, 35}, PtzFunc::Up, 1},
                 {3, {80, 80}, {10, 45}, PtzFunc::Left, 4},  {0, {80, 80}, {10, 40}, PtzFunc::Right, 0},
                 {2, {0, 80}, {10, 40}, PtzFunc::Right, 0},  {3, {7, 80}, {1, 40}, PtzFunc::Right, 0}};
    for (const auto& [moveMode, view, to, direction, step] : cases) {
        // No case expects these start values, so an output left unwritten fails the comparison.
        auto gotDirection = PtzFunc::LeftUp;
        int gotStep = -1;
        QVideoPlayDlg::CalculateDirectAndStep(view.width(), view.height(), to.x(), to.y(), gotDirection, gotStep, 4,
                                              moveMode, 40, 40, to.x(), to.y(), 0, 0, 0, 0, false);
        EXPECT_EQ(std::pair(gotDirection, gotStep), std::pair(direction, step)) << moveMode;
    }
    EXPECT_FALSE(HitTests::FishDrag(FishMode_SideBySide, FishWnd_LeftHalf, 0, kSquare, {9, 9}, {50, 9}));
}

TEST(GridHitTests, RegionIsScaledIntoThePicture)
{
    // The corners may come in reverse order. The picture is twice the view, so they become (400,
    // 300) and (200, 100), with the centre at (300, 200). The width counts both end columns, hence
    // 201 and not 200.
    const auto region = HitTests::RegionInPicture({400, 300}, {800, 600}, {200, 150}, {100, 50});
    ASSERT_TRUE(region);
    EXPECT_EQ(region->centre, QPoint(300, 200));
    EXPECT_FLOAT_EQ(region->widthRatio, 201.0f / 800);
    // An empty view gives no scale to work with, so there is no region.
    EXPECT_FALSE(HitTests::RegionInPicture({0, 0}, {800, 600}, {}, {}));
}

} // namespace
