#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeGeometry.h"

#include <gtest/gtest.h>

using namespace LiveEngine::Fisheye;

namespace {

Picture At(int mode, float splice, QSize size = {800, 600})
{
    return {Fisheye_DisplayMode(mode), QRect(QPoint(), size), splice};
}

Fisheye_NewSelWndIdx Sub(int index)
{
    return Fisheye_NewSelWndIdx(index);
}

} // namespace

TEST(FisheyeModes, PositionsAndSubViewsConvertBothWays)
{
    const int counts[] = {1, 1, 2, 2, 4, 4, 3, 5, 5, 7, 9, 9, 2, 4, 4, 1};
    for (int mode = FishMode_PanoramaPlus1; mode < FishMode_None; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(InfoOf(mode).subViewCount, counts[mode]);
        EXPECT_EQ(int(LayoutOf(At(mode, 0.25F)).panes.size()), counts[mode]);
        for (int position = 0; position < counts[mode]; ++position)
            EXPECT_EQ(ConvertFishIdxToInt(ConvertIntToFishIdx(mode, position)), position);
        EXPECT_EQ(ConvertIntToFishIdx(mode, counts[mode]), FishWnd_None);
        EXPECT_EQ(ConvertIntToFishIdx(mode, -1), FishWnd_None);
    }
    EXPECT_EQ(ConvertIntToFishIdx(9, 6), 23);
    EXPECT_EQ(ConvertIntToFishIdx(-1, 0), FishWnd_None);
    EXPECT_EQ(ConvertFishIdxToInt(FishWnd_WholeCell), 0);

    const int inputs[][3] = {{11, 4, 4}, {11, 9, 1}, {11, 10, 0}, {4, 2, 0}, {14, 7, 1}, {3, 5, 4}, {2, 2, 0}};
    for (const auto& [mode, position, type] : inputs)
        EXPECT_EQ(SetCurrentInputType(mode, position), type) << mode << ' ' << position;
}

TEST(FisheyeGeometry, UnevenLayoutsHaveTheirPanesAndDividers)
{
    const Layout column = LayoutOf(At(7, 0.25F));
    EXPECT_EQ(column.panes[0], QRect(QPoint(1, 1), QPoint(200, 600)));
    EXPECT_EQ(column.panes[3], QRect(QPoint(200, 300), QPoint(500, 600)));
    EXPECT_EQ(column.dividers, (std::vector<QLine>{{200, 1, 200, 600}, {500, 1, 500, 600}, {200, 300, 800, 300}}));

    const Layout band = LayoutOf(At(9, 0.25F));
    EXPECT_EQ(band.panes[4], QRect(QPoint(266, 150), QPoint(533, 300)));
    EXPECT_EQ(band.panes[6], QRect(QPoint(1, 300), QPoint(800, 600)));
}

TEST(FisheyeGeometry, CurvesLieInTheSourcePaneAndBreakAtThePanoramasSeam)
{
    FisheyeCurve curve;
    ClearCurve(curve);
    EXPECT_TRUE(CurveLines(At(2, 0.5F), curve).empty());

    curve[7][0] = curve[7][1] = 4096;
    const std::pair<int, QPoint> centres[] = {{2, {400, 375}}, {9, {400, 450}}, {4, {100, 75}}, {7, {100, 300}}};
    for (const auto& [mode, centre] : centres)
        EXPECT_EQ(CurveLines(At(mode, 0.25F), curve), std::vector<Line>{{centre}}) << mode;

    curve[9][0] = curve[9][1] = 0;
    curve[7][0] = 8191;
    EXPECT_EQ(CurveLines(At(2, 0.5F), curve), (std::vector<Line>{{{799, 450}}, {{0, 300}}}));
    curve[7][0] = 8175;
    EXPECT_EQ(CurveLines(At(2, 0.5F), curve), (std::vector<Line>{{{798, 450}, {0, 300}}}));
}

TEST(FisheyeGeometry, MarkBoxStaysInTheCentrePane)
{
    const Picture picture = At(10, 1.0F / 3, {900, 600});
    EXPECT_EQ(MarkBox(picture, {-50, 0}), QRect(QPoint(300, 200), QPoint(310, 210)));
    EXPECT_EQ(MarkBox(picture, {4096, 9000}), QRect(QPoint(440, 390), QPoint(460, 400)));
}

TEST(FisheyeGeometry, CentreOfEveryPaneIsTheCentreOfItsSubView)
{
    const std::pair<int, float> modes[] = {{2, 0.25F}, {3, 0.5F},  {5, 0.5F},     {6, 0.25F},
                                           {8, 0.25F}, {9, 0.25F}, {11, 1.0F / 3}};
    for (const auto& [mode, splice] : modes) {
        const Picture picture = At(mode, splice, {1200, 600});
        const Layout layout = LayoutOf(picture);
        for (int position = 0; position < int(layout.panes.size()); ++position) {
            EXPECT_EQ(ToSubViewUnits(picture, ConvertIntToFishIdx(mode, position), layout.panes[position].center()),
                      QPoint(4096, 4096))
                << mode << ' ' << position;
        }
    }
    EXPECT_EQ(ToSubViewUnits(At(12, 0.5F), FishWnd_RightHalf, {5, 5}), kNoPoint);
}

TEST(FisheyeGeometry, ClickOnTheCircleGivesSourcePixels)
{
    const KWX::FisheyeCircle circle{4096, 4096, 4096, 1600, 1200};
    EXPECT_EQ(CircleToSource(At(4, 0.5F), Sub(8), {200, 150}, circle), QPoint(800, 600));
    EXPECT_EQ(CircleToSource(At(4, 0.5F), Sub(8), {10, 150}, circle), std::nullopt);
    EXPECT_EQ(CircleToSource(At(7, 0.25F), Sub(12), {50, 150}, circle), QPoint(500, 300));
    EXPECT_EQ(CircleToSource(At(10, 0, {900, 600}), Sub(28), {350, 200}, circle), QPoint(200, 0));
}

TEST(FisheyeGeometry, SteeringHasItsOwnPanes)
{
    const struct
    {
        int mode;
        int position;
        QPoint click;
        std::optional<QPoint> units;
    } cases[] = {
        {2, 5, {400, 375}, QPoint(4096, 4096)}, {4, 3, {300, 225}, QPoint(4096, 4096)},
        {6, 1, {300, 150}, QPoint(4096, 4096)}, {7, 4, {650, 450}, QPoint(4096, 4096)},
        {9, 5, {532, 150}, QPoint(0, 0)},       {10, 8, {665, 500}, QPoint(4096, 4096)},
        {13, 9, {50, 50}, QPoint(4096, 2048)},  {3, 0, {50, 50}, std::nullopt},
        {1, 0, {50, 50}, std::nullopt},         {4, 4, {50, 50}, std::nullopt},
    };
    for (const auto& [mode, position, click, units] : cases)
        EXPECT_EQ(ToSteeringUnits(At(mode, 0.25F), position, click, {100, 200}), units) << mode << ' ' << position;
}

TEST(FisheyeGeometry, EmptyPanesConvertNothing)
{
    for (int mode = 0; mode < FishMode_None; ++mode) {
        const Picture picture = At(mode, 0, {0, 0});
        for (int position = 0; position < InfoOf(mode).subViewCount; ++position)
            EXPECT_EQ(ToSteeringUnits(picture, position, {5, 5}, {0, 0}), std::nullopt);
    }
    for (int subView = 0; subView < FishWnd_LeftHalf; ++subView) {
        EXPECT_EQ(ToSubViewUnits(At(4, 0, {0, 0}), Sub(subView), {5, 5}), std::nullopt);
        EXPECT_EQ(CircleToSource(At(4, 0, {0, 0}), Sub(subView), {5, 5}, {}), std::nullopt);
    }
}

TEST(FisheyeGeometry, NearestOfTheSurroundingCurvesWins)
{
    const auto square = [](int left, int size) {
        return Line{{left, 0}, {left + size, 0}, {left + size, 100}, {left, 100}};
    };
    const std::vector<Line> lines{{}, square(0, 100), square(40, 100)};
    EXPECT_EQ(NearestSurrounding(lines, {80, 50}), 2);
    EXPECT_EQ(NearestSurrounding(lines, {70, 50}), 1);
    EXPECT_EQ(NearestSurrounding(lines, {141, 50}), std::nullopt);
}
