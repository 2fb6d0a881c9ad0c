/*
 * These tests check window split layouts: which numbers pass the bounds check, the exact XML that
 * a table is saved as, and what loading makes of oversized, damaged or absent data. Most of them
 * save or hand-write a file at Path(), read it back through WndSplitInfo::Load or
 * host::LoadSplitTable, and compare layouts with IsSame. The damage tests then save again, because
 * the unusable bytes must still be found in a ".damaged" copy afterwards.
 */
#include "SplitLayout/SplitPresets.h"
#include "SplitLayout/SplitXml.h"
#include "host/layouts/SplitTable.h"
#include "support/Files.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

using SplitLayout::IsSame;
using SplitLayout::IsWithinBounds;

QByteArray Path()
{
    return TempPath("WndSplit.xml").toUtf8();
}

tagSplitInfo MergedTopRow()
{
    // Two rows, two columns and three visible windows, but four cells. Window 0 spans both top
    // cells (x 0 to 2, y 0 to 1); cell 1 is disabled, repeats that rectangle and has combine 0,
    // the index of the window that covers it. Enabled windows carry their own index.
    return {2, 2, 3, {{true, 0, 0, 0, 2, 1}, {false, 0, 0, 0, 2, 1}, {true, 2, 0, 1, 1, 2}, {true, 3, 1, 1, 2, 2}}};
}

TEST(SplitBounds, RefusesEveryNumberThatWouldIndexOutsideAnArray)
{
    using Change = void (*)(tagSplitInfo&);
    // Each change breaks one limit of a valid 2 x 2 layout: 65 windows exceed the 64 slots, x2 = 3
    // lies beyond column 2, and combine 4 is past the last cell, 3. With 65536 for both sides the
    // product is 2^32, which wraps to 0 in 32 bits, so checking the product alone would let it
    // pass.
    const Change faults[] = {
        [](tagSplitInfo& l) { l.count = -1; },         [](tagSplitInfo& l) { l.count = 65; },
        [](tagSplitInfo& l) { l.row = 33; },           [](tagSplitInfo& l) { l.row = l.col = 65536; },
        [](tagSplitInfo& l) { l.wnd[3].x2 = 3; },      [](tagSplitInfo& l) { l.wnd[0].y1 = -1; },
        [](tagSplitInfo& l) { l.wnd[1].combine = 4; }, [](tagSplitInfo& l) { l.wnd[1].combine = -1; }};
    for (const Change& fault : faults) {
        tagSplitInfo layout = MergedTopRow();
        fault(layout);
        EXPECT_FALSE(IsWithinBounds(layout)) << &fault - faults;
    }
    EXPECT_TRUE(IsWithinBounds(MergedTopRow()));
    EXPECT_TRUE(IsWithinBounds(tagSplitInfo()));
    // A negative grid size is not refused by itself when the windows are all zero.
    EXPECT_TRUE(IsWithinBounds({-30, -30, 4, {}}));
}

TEST(SplitFile, HasTheFormThatOtherClientsRead)
{
    WndSplitInfo table;
    table.customCount = 1;
    table.custom[0] = {1, 2, 1, {{true, 0, 0, 0, 2, 1}, {false, 0, 0, 0, 2, 1}}};
    ASSERT_TRUE(table.Save(Path()));

    // Two Wnd elements are expected although count is 1, since one is written for each of the 1 x
    // 2 cells, the covered one included.
    EXPECT_EQ(ReadFile(Path()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<WndSplit version=\"1.0\">\n"
              "\t<NormalSplit count=\"0\" />\n"
              "\t<CustomSplit count=\"1\">\n"
              "\t\t<Split row=\"1\" col=\"2\" count=\"1\">\n"
              "\t\t\t<Wnd id=\"0\" enable=\"true\" combine=\"0\" x1=\"0\" y1=\"0\" x2=\"2\" y2=\"1\" />\n"
              "\t\t\t<Wnd id=\"1\" enable=\"false\" combine=\"0\" x1=\"0\" y1=\"0\" x2=\"2\" y2=\"1\" />\n"
              "\t\t</Split>\n"
              "\t</CustomSplit>\n"
              "\t<SpecialSplit count=\"0\" />\n"
              "</WndSplit>\n");
}

TEST(SplitFile, EditedLayoutSurvivesARestart)
{
    const auto table = host::LoadSplitTable(Path());
    for (int entry = 0; entry < WndSplitInfo::kMaxLayouts; ++entry)
        EXPECT_EQ(table->normal[entry].count, SplitLayout::kNormalWindowCounts[entry]);
    table->custom[11] = MergedTopRow();
    ASSERT_TRUE(table->Save(Path()));
    // The second save has to replace a file that already exists.
    ASSERT_TRUE(table->Save(Path()));

    EXPECT_TRUE(IsSame(host::LoadSplitTable(Path())->custom[11], MergedTopRow()));
    EXPECT_TRUE(ReadFile(Path() + ".damaged").isEmpty());
}

TEST(SplitFile, ReadingAndWritingStayInsideTheArrays)
{
    // 70 windows overrun the 64 slots, and the 13 layouts below overrun the 12 entries.
    const QByteArray layout =
        "<Split row='99' col='99'>" + QByteArray("<W enable='1' x2='7'/>").repeated(70) + "</Split>";
    WriteFile(Path(), "<WndSplit><NormalSplit count='500'><Other/>" + layout.repeated(13) +
                          "</NormalSplit><CustomSplit count='-4'/><SpecialSplit/></WndSplit>");
    WndSplitInfo table;
    ASSERT_TRUE(table.Load(Path()));
    // The count attributes are limited to the range 0 to 12: 500 becomes 12 and -4 becomes 0.
    EXPECT_EQ(table.normalCount, 12);
    EXPECT_EQ(table.customCount, 0);
    EXPECT_EQ(table.normal[11].wnd[63].x2, 7);
    EXPECT_EQ(table.custom[0].row, 0);

    // Saving must limit the count too, as a caller can set it to anything.
    table.normalCount = INT_MAX;
    table.normal[0] = {8, 8, 64, {}};
    ASSERT_TRUE(table.Save(Path()));
    EXPECT_EQ(ReadFile(Path()).count("<Split "), 12);
    // The other eleven are out of bounds and go as empty layouts.
    EXPECT_EQ(ReadFile(Path()).count("<Wnd "), 64);
}

TEST(SplitFile, ParentWithoutALayoutGivesTheZeroLayout)
{
    kalp::pugi::xml_document document;
    tagSplitInfo layout = MergedTopRow();
    // The new element has no layout below it, so the earlier contents must be overwritten, not
    // left in place.
    LoadSplitInfoXML(document.append_child("Task"), &layout, 1);
    EXPECT_EQ(layout.count, 0);
    EXPECT_FALSE(layout.wnd[0].enable);
}

TEST(SplitFile, DamagedFileGivesTheUsualLayoutsAndIsKeptAside)
{
    const auto usual = host::DefaultSplitTable();
    ASSERT_TRUE(usual->Save(Path()));
    const QByteArray good = ReadFile(Path());

    // The three damages are a file cut in half, a section under the wrong name, and windows
    // reaching outside their grid.
    for (const QByteArray& damaged : {good.left(good.size() / 2), QByteArray(good).replace("SpecialSplit", "Spec"),
                                      QByteArray(good).replace("x2=\"2\"", "x2=\"92\"")}) {
        WriteFile(Path(), damaged);
        const auto table = host::LoadSplitTable(Path());
        EXPECT_TRUE(std::equal(table->normal.begin(), table->normal.end(), usual->normal.begin(), IsSame));

        ASSERT_TRUE(table->Save(Path()));
        EXPECT_EQ(ReadFile(Path() + ".damaged"), damaged);
        // Removed so that the next round cannot pass on this round's copy.
        QFile::remove(Path() + ".damaged");
    }
}

TEST(SplitFile, OutOfBoundsLayoutIsKeptAsideOnceAndThenSavedEmpty)
{
    const auto usual = host::DefaultSplitTable();
    ASSERT_TRUE(usual->Save(Path()));
    QByteArray damaged = ReadFile(Path());
    const int custom = damaged.indexOf("<CustomSplit");
    // The search starts at the custom section, so the normal layouts stay valid; 6 is the length
    // of x2="1".
    damaged.replace(damaged.indexOf("x2=\"1\"", custom), 6, "x2=\"92\"");
    WriteFile(Path(), damaged);

    const auto table = host::LoadSplitTable(Path());
    // Repeated saves must not set the file aside again, which would leave a second, numbered copy.
    for (int save = 0; save < 3; ++save)
        ASSERT_TRUE(table->Save(Path()));

    EXPECT_EQ(ReadFile(Path() + ".damaged"), damaged);
    EXPECT_FALSE(QFile::exists(Path() + ".damaged_1"));
    const auto reloaded = host::LoadSplitTable(Path());
    EXPECT_EQ(reloaded->custom[0].count, 0);
    EXPECT_TRUE(IsSame(reloaded->custom[1], usual->custom[1]));
}

TEST(SplitFile, FailedSaveIsReported)
{
    // A plain file stands where the parent folder would have to be, so the save cannot succeed.
    WriteFile(TempPath("file"), "in the way");
    EXPECT_FALSE(WndSplitInfo().Save(TempPath("file/WndSplit.xml").toUtf8()));
}

} // namespace
