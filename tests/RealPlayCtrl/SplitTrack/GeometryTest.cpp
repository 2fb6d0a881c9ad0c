/*
 * Checks the arithmetic behind the split views without a player or a widget. Regions are
 * rectangles in picture pixels, 1920 x 1080 here, while mouse points, drags and guide lines are in
 * pixels of an 800 x 600 cell, so most cases test the conversion between the two. The tests follow
 * a region's life: its default place, being picked by a point, moved, zoomed or tracked, rescaled
 * to another picture size, and finally drawn. Expected edges are listed as left, top, right,
 * bottom.
 */
#include "RealPlayCtrl/Engine/private/SplitTrack/SplitGeometry.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"

#include <gtest/gtest.h>

#include <array>

using namespace LiveEngine::Split;

namespace {

using Edges = std::array<int, 4>;

// Leaves out the centre point and the picture size, so tests that care about those check them
// separately.
Edges EdgesOf(const Region& region)
{
    return {region.left, region.top, region.right, region.bottom};
}

// The centre point is not set here. A test that zooms toward a point has to fill it in.
Region RegionOf(Edges edges, QSize picture = {1920, 1080})
{
    Region region;
    region.left = edges[0];
    region.top = edges[1];
    region.right = edges[2];
    region.bottom = edges[3];
    region.picWidth = picture.width();
    region.picHeight = picture.height();
    return region;
}

std::vector<Edges> AllEdges(const Regions& regions)
{
    std::vector<Edges> edges;
    for (const auto& [index, region] : regions)
        edges.push_back(EdgesOf(region));
    return edges;
}

const QSize kPicture(1920, 1080);
const QSize kCell(800, 600);

} // namespace

TEST(SplitGeometry, DefaultRegionsOfEachMode)
{
    // In the 1+3 mode each region takes about 49 percent of both picture sides, 941 x 529, centred
    // in its share. Region 1 sits in the lower left quarter of 960 x 540, which leaves (960 - 941)
    // / 2 = 9 at the left. The 704 x 576 case below follows the same proportions.
    const std::vector<std::pair<int, std::vector<Edges>>> cases = {
        {SplitMode_1Plus3, {{489, 5, 1430, 534}, {9, 545, 950, 1074}, {969, 545, 1910, 1074}}},
        {SplitMode_1Plus5,
         {{652, 7, 1267, 352},
          {172, 367, 787, 712},
          {1132, 367, 1747, 712},
          {172, 727, 787, 1072},
          {1132, 727, 1747, 1072}}},
        {SplitMode_1Plus1UD, {{640, 720, 1280, 1080}, {652, 367, 1267, 712}}},
        {SplitMode_1Plus3UD, {{0, 0, 1920, 720}, {12, 367, 627, 712}, {652, 367, 1267, 712}, {1292, 367, 1907, 712}}},
    };
    for (const auto& [mode, expected] : cases) {
        const Regions regions = DefaultRegions(mode, kPicture);
        EXPECT_EQ(AllEdges(regions), expected) << "mode " << mode;
        for (const auto& [index, region] : regions) {
            EXPECT_EQ(QSize(region.picWidth, region.picHeight), kPicture);
            // New regions have no centre point yet.
            EXPECT_EQ(region.centreX + region.centreY, 0);
        }
    }
    EXPECT_EQ(AllEdges(DefaultRegions(SplitMode_1Plus3, {704, 576})),
              (std::vector<Edges>{{179, 2, 524, 285}, {3, 290, 348, 573}, {355, 290, 700, 573}}));
    EXPECT_TRUE(DefaultRegions(3, kPicture).empty());
}

TEST(SplitGeometry, PanoramaOfEachMode)
{
    // The 1+3 mode gives the panorama a quarter of the cell, and 1+5 gives it two thirds of each
    // side: 800 * 2 / 3 = 533. The two UD modes use the full width and two thirds of the height.
    const std::vector<std::pair<int, Edges>> cases = {{SplitMode_1Plus3, {0, 0, 400, 300}},
                                                      {SplitMode_1Plus5, {0, 0, 533, 400}},
                                                      {SplitMode_1Plus1UD, {0, 0, 800, 400}},
                                                      {SplitMode_1Plus3UD, {0, 0, 800, 400}},
                                                      {SplitMode_None, {0, 0, 800, 600}}};
    for (const auto& [mode, expected] : cases) {
        const tagRECT area = PanoramaArea(mode, kCell);
        EXPECT_EQ((Edges{area.left, area.top, area.right, area.bottom}), expected) << "mode " << mode;
    }
}

TEST(SplitGeometry, PointChoosesTheNearestRegionButNeverThePanorama)
{
    // Points are scaled from the panorama's area, not from the whole cell. In 1+3 that area is 400
    // x 300, so (200, 100) becomes picture point (960, 360), inside region 0. Point (200, 150)
    // becomes (960, 540), which falls in the gap between the bottom edge 534 and the top edge 545.
    const struct
    {
        int mode;
        QPoint point;
        int region;
    } cases[] = {
        {SplitMode_1Plus3, {200, 100}, 0},
        {SplitMode_1Plus3, {200, 150}, -1}, // between the regions
        {SplitMode_1Plus3UD, {400, 200}, 2},
        {SplitMode_1Plus3UD, {400, 50}, -1}, // only in region 0, the panorama
    };
    for (const auto& [mode, point, region] : cases)
        EXPECT_EQ(RegionAtPoint(*FindMode(mode), DefaultRegions(mode, kPicture), kPicture, kCell, point), region);

    // Two candidates at the same distance: the lower index.
    const Regions twins = {{0, RegionOf({0, 0, 100, 100})}, {1, RegionOf({0, 0, 100, 100})}};
    EXPECT_EQ(RegionAtPoint(*FindMode(SplitMode_1Plus3), twins, kPicture, kCell, {10, 10}), 0);
}

TEST(SplitGeometry, StepsMoveAndZoomTheRegionInsideThePicture)
{
    const Region start = RegionOf({489, 5, 1430, 534});
    // A panorama drag of (10, 20) moves the region by 10 * 1920 / 400 = 48 and 20 * 1080 / 300 =
    // 72. In the sub-window the scene follows the mouse, so the region goes the other way, by 10 *
    // 1920 / 800 = 24. Ten zoom steps take 96 off the left and right and 54 off the top and
    // bottom. The smallest size is a tenth of the picture, 192 x 108. With a centre point the zoom
    // is uneven: 24 off the left and 72 off the right.
    const struct
    {
        const char* name;
        Edges region;
        QPoint centre;
        int direction;
        int steps;
        QPoint drag;
        bool accepted;
        Edges result;
    } cases[] = {
        {"drag in the panorama", {489, 5, 1430, 534}, {}, Split_DragPanorama, 0, {10, 20}, true, {537, 77, 1478, 606}},
        {"drag past the left edge keeps the width",
         {489, 5, 1430, 534},
         {},
         Split_DragPanorama,
         0,
         {-300, 20},
         true,
         {0, 77, 941, 606}},
        {"drag past two edges is refused", {489, 5, 1430, 534}, {}, Split_DragPanorama, 0, {-300, -100}, false, {}},
        {"drag in the sub-window",
         {489, 5, 1430, 534},
         {},
         Split_DragSubWindow,
         0,
         {10, 20},
         true,
         {465, 0, 1406, 529}},
        {"zoom in on all sides", {489, 5, 1430, 534}, {}, Split_ZoomIn, 10, {}, true, {585, 59, 1334, 480}},
        {"zoom out past the top", {489, 5, 1430, 534}, {}, Split_ZoomOut, 10, {}, true, {397, 2, 1521, 637}},
        {"zoom in below the smallest size", {100, 100, 292, 208}, {}, Split_ZoomIn, 1, {}, true, {100, 100, 292, 208}},
        {"zoom in toward the centre point",
         {1000, 500, 1500, 800},
         {1200, 600},
         Split_ZoomIn,
         5,
         {},
         true,
         {1024, 513, 1428, 748}},
        {"an unknown direction changes nothing", {489, 5, 1430, 534}, {}, 9, 3, {50, 50}, true, {489, 5, 1430, 534}},
    };
    for (const auto& c : cases) {
        Regions regions = DefaultRegions(SplitMode_1Plus3, kPicture);
        // Zooming works on the region as it stands, not on the start region passed along. The zoom
        // cases that put another region here depend on that.
        regions[0] = RegionOf(c.region);
        regions[0].centreX = c.centre.x();
        regions[0].centreY = c.centre.y();
        const bool accepted =
            MoveRegion(*FindMode(SplitMode_1Plus3), regions, 0, start, c.direction, c.steps, c.drag, kPicture, kCell);
        EXPECT_EQ(accepted, c.accepted) << c.name;
        // After a refusal only the returned value is compared, so the table leaves those edges
        // empty.
        if (accepted && c.accepted) {
            EXPECT_EQ(EdgesOf(regions[0]), c.result) << c.name;
        }
    }

    Regions dragged = DefaultRegions(SplitMode_1Plus3, kPicture);
    MoveRegion(*FindMode(SplitMode_1Plus3), dragged, 0, start, Split_DragPanorama, 0, {10, 20}, kPicture, kCell);
    // The move also sets the centre point to the middle of the new region, rounded down: (537 +
    // 1478) / 2 = 1007 and (77 + 606) / 2 = 341.
    EXPECT_EQ(QPoint(dragged[0].centreX, dragged[0].centreY), QPoint(1007, 341));
}

TEST(SplitGeometry, ZoomOfARegionWithoutWidthDoesNotDivideByZero)
{
    Regions regions = DefaultRegions(SplitMode_1Plus3, kPicture);
    // A region with left equal to right has no aspect ratio to work from. Zooming out must still
    // give it a positive width.
    regions[0] = RegionOf({500, 500, 500, 500});
    MoveRegion(*FindMode(SplitMode_1Plus3), regions, 0, regions[0], Split_ZoomOut, 1, {}, kPicture, kCell);
    EXPECT_GT(regions[0].right, regions[0].left);
}

TEST(SplitGeometry, TrackedAreaKeepsTheStoredSizeInsideThePicture)
{
    const Region stored = RegionOf({0, 0, 200, 100});
    // The target's centre becomes the middle of the area. Target (100, 100, 140, 180) has its
    // centre at (120, 140), so a 200 x 100 box runs from (20, 90) to (220, 190). The other two
    // targets lie near an edge, where the box is shifted inward and not cut.
    const struct
    {
        tagRECT target;
        Edges area;
    } cases[] = {
        {{100, 100, 140, 180}, {20, 90, 220, 190}},
        {{0, 0, 20, 20}, {0, 0, 200, 100}},
        {{1900, 500, 1920, 520}, {1720, 460, 1920, 560}},
    };
    for (const auto& [target, expected] : cases) {
        const tagRECT area = TrackedArea(target, stored, kPicture);
        EXPECT_EQ((Edges{area.left, area.top, area.right, area.bottom}), expected);
    }
    const tagRECT odd = TrackedArea({100, 100, 140, 180}, RegionOf({0, 0, 201, 100}), kPicture);
    // Half the width is taken on each side in whole pixels, so 201 becomes 2 * 100 = 200.
    EXPECT_EQ(odd.right - odd.left, 200);
}

TEST(SplitGeometry, RescaleFollowsThePictureSizeOfTheFirstRegion)
{
    Regions regions = {{0, RegionOf({100, 50, 300, 250}, {1280, 720})},
                       {1, RegionOf({0, 0, 10, 10}, {1280, 720})},
                       {2, RegionOf({0, 0, 10, 10}, {1280, 720})}};
    const Regions scaled = Rescaled(*FindMode(SplitMode_1Plus3), regions, kPicture);
    // From 1280 to 1920 the factor is 1.5, which turns 100 into 150 and 250 into 375.
    EXPECT_EQ(EdgesOf(scaled.at(0)), (Edges{150, 75, 450, 375}));
    for (const auto& [index, region] : scaled)
        EXPECT_EQ(QSize(region.picWidth, region.picHeight), kPicture);

    // Regions read from a file without picture size keep their edges rather than divide by zero.
    regions[0].picWidth = regions[0].picHeight = 0;
    EXPECT_EQ(EdgesOf(Rescaled(*FindMode(SplitMode_1Plus3), regions, kPicture).at(0)), (Edges{100, 50, 300, 250}));

    // Mode "1+1UD" needs only one region and gains the second as zeros.
    const Regions one =
        Rescaled(*FindMode(SplitMode_1Plus1UD), {{0, RegionOf({10, 10, 20, 20}, {960, 540})}}, kPicture);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(EdgesOf(one.at(1)), (Edges{0, 0, 0, 0}));
    // The added region carries the new picture size too, although its edges are zero.
    EXPECT_EQ(one.at(1).picWidth, 1920);
}

TEST(SplitGeometry, GuideLinesOutlineRegionsFrameTheSelectionAndDivide)
{
    Regions regions = DefaultRegions(SplitMode_1Plus3, kPicture);
    // Chosen to end at the last picture pixel: 1919 * 400 / 1920 is 399 and 1079 * 300 / 1080 is
    // 299 in the panorama. The outline repeats its first point to close.
    regions[2] = RegionOf({960, 540, 1919, 1079});
    const std::vector<OverlayLineItem> items = SplitLines(SplitMode_1Plus3, 1, regions, kPicture, kCell);
    // The order is fixed: one outline for each of the three regions, then the frame around the
    // selected sub-window, then two dividing lines.
    ASSERT_EQ(items.size(), 6u);
    const QList<QPoint> region2 = {{200, 150}, {399, 150}, {399, 299}, {200, 299}, {200, 150}};
    EXPECT_EQ(items[2].points, region2);
    std::vector<std::array<quint32, 3>> styles;
    for (const OverlayLineItem& item : items)
        styles.push_back({item.colour, item.width, item.layer});
    // The selected region, 1, stands out by colour, a width of 3 instead of 2, and layer 100,
    // which no other item here uses.
    const std::vector<std::array<quint32, 3>> expected = {{0x00FF00, 2, 10}, {0xFF0000, 3, 100}, {0x00FFFF, 2, 9},
                                                          {0xFF0000, 3, 10}, {0x777777, 1, 0},   {0x777777, 1, 0}};
    EXPECT_EQ(styles, expected);
    EXPECT_EQ(items[3].points, (QList<QPoint>{{0, 300}, {400, 300}, {400, 600}, {0, 600}, {0, 300}}));
    EXPECT_EQ(items[4].points, (QList<QPoint>{{1, 300}, {800, 300}, {800, 300}, {1, 300}}));
    EXPECT_EQ(items[5].points, (QList<QPoint>{{400, 1}, {400, 1}, {400, 600}, {400, 600}}));

    // In "1+3UD" region 0 is the panorama: an empty outline, and selecting it frames nothing.
    const std::vector<OverlayLineItem> ud =
        SplitLines(SplitMode_1Plus3UD, 0, DefaultRegions(8, kPicture), kPicture, kCell);
    // Four outlines, one frame and three dividing lines.
    ASSERT_EQ(ud.size(), 4u + 1 + 3);
    // An empty outline still has five points and keeps its place in the list, so later items can
    // be found by index.
    const QList<QPoint> empty = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}, {0, 0}};
    EXPECT_EQ(ud[0].points, empty);
    EXPECT_EQ(ud[0].width, 3u);
    EXPECT_EQ(ud[4].points, empty);
    EXPECT_EQ(ud[4].colour, 0x00FF00u);

    // A mode without regions: three empty outlines and the empty frame.
    EXPECT_EQ(SplitLines(3, 0, {}, kPicture, kCell).size(), 4u);
    // A selection the mode does not have frames nothing and widens no outline.
    const std::vector<OverlayLineItem> five =
        SplitLines(SplitMode_1Plus5, 5, DefaultRegions(2, kPicture), kPicture, kCell);
    // This mode has regions 0 to 4, so the frame is item 5, right after their outlines.
    EXPECT_EQ(five[5].points, empty);
    EXPECT_TRUE(
        std::all_of(five.begin(), five.begin() + 5, [](const OverlayLineItem& item) { return item.width == 2; }));
}
