/*
 * Checks how a split layout is edited, first on the bare model with pixel positions in a 300 by
 * 200 area, then on the widget with mouse events. Layout builds a layout from window rectangles,
 * Model loads it, Stored reads the result and Windows turns it back into rectangles to compare.
 * Pointing chooses a line to merge across or split along, and pressing carries that out. Slots are
 * numbered y * columns + x; a window is led by its top-left slot, the one that is enabled, and its
 * other slots name that leader in combine.
 */
#include "SplitLayout/QEditSplitControl.h"
#include "SplitLayout/private/SplitEditModel.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using SplitLayout::SplitEditModel;
using Rect = std::tuple<int, int, int, int>;

// The pixel positions in the tests follow from this size: a 2 by 2 grid has its inner lines at x =
// 150 and y = 100.
constexpr QSize kSize(300, 200);

/// A layout from its windows, each given as x1, y1, x2, y2, as the editor would make it.
tagSplitInfo Layout(int rows, int columns, const std::vector<Rect>& windows)
{
    // Slots outside the grid stay zero and therefore disabled.
    tagSplitInfo layout = tagSplitInfo::Zeroed();
    layout.row = rows;
    layout.col = columns;
    for (const auto& [x1, y1, x2, y2] : windows) {
        // x2 and y2 are exclusive. With two columns, the window {0, 0, 1, 2} has slot 0 as its
        // leader and also fills slot 2; both carry the whole rectangle, but only slot 0 is
        // enabled.
        const int master = y1 * columns + x1;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                layout.wnd[y * columns + x] = {y * columns + x == master, master, x1, y1, x2, y2};
        ++layout.count;
    }
    return layout;
}

tagSplitInfo Singles(int rows, int columns)
{
    std::vector<Rect> windows;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            windows.emplace_back(x, y, x + 1, y + 1);
    return Layout(rows, columns, windows);
}

/// The windows of a layout, by their top-left slots.
std::vector<Rect> Windows(const tagSplitInfo& layout)
{
    std::vector<Rect> windows;
    // Visits the slots row by row, so expected lists must name the windows in the order of their
    // top-left corners.
    for (int slot = 0; slot < layout.row * layout.col; ++slot) {
        const tagCustomWnd& s = layout.wnd[slot];
        if (s.enable)
            windows.emplace_back(s.x1, s.y1, s.x2, s.y2);
    }
    return windows;
}

tagSplitInfo Stored(const SplitEditModel& model)
{
    tagSplitInfo layout;
    EXPECT_TRUE(model.Store(layout));
    return layout;
}

SplitEditModel Model(const tagSplitInfo& layout)
{
    SplitEditModel model;
    model.SetSize(kSize);
    EXPECT_TRUE(model.Load(layout));
    return model;
}

std::vector<QLine> Selected(const SplitEditModel& model)
{
    std::vector<QLine> lines;
    for (const tagCustomLine& line : model.Lines())
        if (line.bSelect)
            lines.push_back(line.line);
    return lines;
}

TEST(SplitEditing, PointingBelowARowLineProposesAndAClickMergesTheCellsAboveAndBelow)
{
    SplitEditModel model = Model(Singles(2, 2));
    // Three pixels below the row line at y = 100 is near enough to pick it. x = 60 lies in the
    // first column, so just the left segment is selected.
    model.Point({60, 103});
    ASSERT_TRUE(model.CanCombine());
    EXPECT_EQ(Selected(model), std::vector<QLine>{QLine(0, 1, 1, 1)});

    EXPECT_TRUE(model.Press());
    const tagSplitInfo merged = Stored(model);
    EXPECT_EQ(merged.count, 3);
    EXPECT_EQ(Windows(merged), (std::vector<Rect>{{0, 0, 1, 2}, {1, 0, 2, 1}, {1, 1, 2, 2}}));
    // The lower left cell, slot 2, gives up its own window and refers to slot 0.
    EXPECT_FALSE(merged.wnd[2].enable);
    EXPECT_EQ(merged.wnd[2].combine, 0);
}

TEST(SplitEditing, AMergeGrowsToTheSmallestRectangleOfWholeWindows)
{
    // A wide window over a single cell takes the fourth cell along.
    SplitEditModel square = Model(Layout(2, 2, {{0, 0, 2, 1}, {0, 1, 1, 2}, {1, 1, 2, 2}}));
    // The line parts the wide upper window from the lower left cell. The rectangle around both is
    // 2 by 2 and so includes the lower right cell.
    square.Point({75, 100});
    ASSERT_TRUE(square.CanCombine());
    EXPECT_EQ(square.Combination().topLeft, QPoint(0, 0));
    EXPECT_EQ(square.Combination().bottomRight, QPoint(2, 2));

    // The segment inside the first rectangle borders a window that reaches further right.
    SplitEditModel wide = Model(Layout(2, 3, {{0, 0, 1, 1}, {1, 0, 3, 1}, {0, 1, 2, 2}, {2, 1, 3, 2}}));
    // The two windows at this segment span 2 by 2, but that would cut the upper window reaching to
    // column 3. The rectangle grows to three columns and takes in the last cell too.
    wide.Point({50, 100});
    ASSERT_TRUE(wide.CanCombine());
    EXPECT_EQ(wide.Combination().bottomRight, QPoint(3, 2));
    EXPECT_TRUE(wide.Press());
    EXPECT_EQ(Windows(Stored(wide)), (std::vector<Rect>{{0, 0, 3, 2}}));
}

TEST(SplitEditing, PointingInsideAMergedWindowSplitsItAndRepeatedClicksUndoAndRedo)
{
    SplitEditModel model = Model(Layout(1, 2, {{0, 0, 2, 1}}));
    model.Point({152, 100});
    ASSERT_TRUE(model.CanSplit());
    EXPECT_TRUE(model.Division().bVertical);

    // The pointer stays where it is, so each press reverses the one before: split, merge, split.
    // After the merge the line is hidden, yet it can still be pressed.
    EXPECT_TRUE(model.Press());
    EXPECT_EQ(Windows(Stored(model)), (std::vector<Rect>{{0, 0, 1, 1}, {1, 0, 2, 1}}));
    EXPECT_TRUE(model.Press());
    EXPECT_EQ(Windows(Stored(model)), (std::vector<Rect>{{0, 0, 2, 1}}));
    EXPECT_FALSE(model.Lines().front().bShow);
    EXPECT_TRUE(model.Press());
    EXPECT_EQ(Stored(model).count, 2);
}

TEST(SplitEditing, APressAfterANewLayoutOrSizeWritesNoSlotsOfTheFormerGrid)
{
    SplitEditModel model = Model(Singles(2, 2));
    model.Point({60, 103});
    ASSERT_TRUE(model.Press());

    // Loading drops the line picked before. Were it kept, this press would write slots worked out
    // for the 2 by 2 grid into the new one.
    ASSERT_TRUE(model.Load(Singles(3, 3)));
    EXPECT_FALSE(model.Press());
    EXPECT_EQ(Stored(model).count, 9);

    // Three rows put the first line near y = 67. The merge turns 9 windows into 8 and the added
    // row brings 3 more, hence 11; the press after AddRow changes nothing.
    model.Point({60, 67});
    ASSERT_TRUE(model.Press());
    ASSERT_TRUE(model.AddRow());
    EXPECT_FALSE(model.Press());
    EXPECT_EQ(Stored(model).row, 4);
    EXPECT_EQ(Stored(model).count, 11);
}

TEST(SplitEditing, GridsWithoutInnerLinesAndLayoutsOutOfBoundsChangeNothing)
{
    SplitEditModel single = Model(Singles(1, 1));
    single.Point({150, 100});
    EXPECT_FALSE(single.Press());
    EXPECT_EQ(Stored(single).count, 1);

    tagSplitInfo tooWide = Singles(1, 1);
    // Nine columns exceed the limit of 8, and 40 is no slot of a 2 by 2 grid. Both are refused,
    // and the 1 by 1 layout loaded earlier stays.
    tooWide.col = 9;
    tagSplitInfo badCombine = Singles(2, 2);
    badCombine.wnd[3].combine = 40;
    for (const tagSplitInfo& refused : {tooWide, badCombine}) {
        EXPECT_FALSE(single.Load(refused));
        EXPECT_EQ(Stored(single).count, 1);
    }
    EXPECT_TRUE(SplitEditModel::Accepts(tagSplitInfo()));
}

TEST(SplitEditing, RowsAndColumnsAreAddedAndRemovedAtTheEdges)
{
    SplitEditModel model = Model(Layout(2, 2, {{0, 0, 2, 1}, {0, 1, 1, 2}, {1, 1, 2, 2}}));
    const tagSplitInfo before = Stored(model);
    ASSERT_TRUE(model.AddCol());
    const tagSplitInfo added = Stored(model);
    // The new column holds single cells and does not widen the window beside it. The slots are
    // renumbered for three columns, so the lower cells move from 2 and 3 to 4 - 1 = 3 and 4.
    EXPECT_EQ(Windows(added),
              (std::vector<Rect>{{0, 0, 2, 1}, {2, 0, 3, 1}, {0, 1, 1, 2}, {1, 1, 2, 2}, {2, 1, 3, 2}}));
    EXPECT_EQ(added.wnd[1].combine, 0);
    EXPECT_EQ(added.wnd[3].combine, 3);
    EXPECT_EQ(added.wnd[4].combine, 4);

    ASSERT_TRUE(model.SubCol());
    EXPECT_TRUE(SplitLayout::IsSame(Stored(model), before));
    // Removing a column cuts the wide window down to one cell and drops the window that lay wholly
    // in that column. The last column cannot be removed.
    ASSERT_TRUE(model.SubCol());
    EXPECT_EQ(Windows(Stored(model)), (std::vector<Rect>{{0, 0, 1, 1}, {0, 1, 1, 2}}));
    EXPECT_FALSE(model.SubCol());

    SplitEditModel tall = Model(Layout(2, 2, {{0, 0, 1, 2}, {1, 0, 2, 1}, {1, 1, 2, 2}}));
    ASSERT_TRUE(tall.SubRow());
    EXPECT_EQ(Windows(Stored(tall)), (std::vector<Rect>{{0, 0, 1, 1}, {1, 0, 2, 1}}));

    // Eight rows are the limit, so only columns can be added: seven more make 8 by 8, or 64
    // windows.
    SplitEditModel full = Model(Singles(8, 1));
    EXPECT_FALSE(full.AddRow());
    for (int column = 1; column < 8; ++column)
        ASSERT_TRUE(full.AddCol());
    EXPECT_FALSE(full.AddCol());
    EXPECT_EQ(Stored(full).count, 64);
}

TEST(SplitEditor, MergesWithRealMouseEventsAndReportsTheNewCount)
{
    QEditSplitControl editor;
    editor.resize(kSize);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const tagSplitInfo layout = Singles(2, 2);
    editor.SetSplitInfo(&layout);
    QSignalSpy counts(&editor, &QEditSplitControl::sgnSplitCountChanged);

    // The widget needs the move first, as the click acts on the line under the pointer.
    QTest::mouseMove(editor.windowHandle(), {60, 103});
    QTest::mouseClick(editor.windowHandle(), Qt::LeftButton, {}, {60, 103});
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts[0][0].toInt(), 3);

    tagSplitInfo out;
    editor.GetSplitInfo(&out);
    EXPECT_EQ(out.count, 3);
    // Slot 10 lies outside the 2 by 2 grid and has to come back cleared.
    EXPECT_FALSE(out.wnd[10].enable);
    EXPECT_EQ(out.wnd[10].x2, 0);
}

TEST(SplitEditor, AThumbnailOnlyReportsClicksAndDrawsOnlyWindowBorders)
{
    QEditSplitControl thumbnail;
    thumbnail.SetThumbnailMode(true);
    thumbnail.SetThumbnailBgColor(Qt::white);
    thumbnail.SetThumbnailLineColor(Qt::red);
    thumbnail.resize(kSize);
    thumbnail.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&thumbnail));
    const tagSplitInfo layout = Layout(2, 2, {{0, 0, 2, 1}, {0, 1, 1, 2}, {1, 1, 2, 2}});
    thumbnail.SetSplitInfo(&layout);
    QSignalSpy clicks(&thumbnail, &QEditSplitControl::sgnThumbnailClicked);
    QSignalSpy counts(&thumbnail, &QEditSplitControl::sgnSplitCountChanged);

    // The centre, where the inner lines meet, would be a place to edit in the normal mode; a
    // thumbnail reports the click and leaves its count alone.
    QTest::mouseMove(thumbnail.windowHandle(), {150, 100});
    QTest::mouseClick(thumbnail.windowHandle(), Qt::LeftButton, {}, {150, 100});
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_TRUE(counts.isEmpty());

    const QImage picture = thumbnail.grab().toImage();
    // Both samples sit on the column line at x = 150. It is drawn in the lower half, where it
    // separates two windows, but not in the upper half, which the wide window covers.
    EXPECT_EQ(picture.pixelColor(150, 150), QColor(Qt::red)) << "the border between the lower cells";
    EXPECT_EQ(picture.pixelColor(150, 50), QColor(Qt::white)) << "no line inside the merged window";
}

} // namespace
