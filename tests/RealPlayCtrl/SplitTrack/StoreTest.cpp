/*
 * Tests how SplitStore keeps the picture regions of split modes, in memory and in an XML file. The
 * path of that file is static, so the stores of a test share one file and can be played against
 * each other. Where the file's content matters, a fresh store often reads it back, so that the
 * values cannot come from the memory of the writer. Stored and working regions are separate sets,
 * and a read can leave them with different values. The last test covers lookups by cell, camera
 * and mode.
 */
#include "RealPlayCtrl/Engine/private/SplitTrack/SplitStore.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "support/Files.h"

#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace LiveEngine::Split;

namespace {

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SplitInfo version=\"1.13.0\">\n";

// The 7 in centreX is a marker: the file has no attribute for it, so a region that went through
// the file shows 0 instead.
Region RegionOf(int left, int top, int right, int bottom, QSize picture = {1920, 1080})
{
    Region region;
    region.left = left;
    region.top = top;
    region.right = right;
    region.bottom = bottom;
    region.centreX = 7;
    region.picWidth = picture.width();
    region.picHeight = picture.height();
    return region;
}

// The left edge is base + index, so one number tells which call stored a region and at which
// position: base 10 gives 10, 11 and 12 for three regions.
void Store(SplitStore& store, const QString& camera, int mode, int count, int base = 0)
{
    for (int index = 0; index < count; ++index)
        store.WriteOrgWinDrawRectSplitData(camera, mode, index, RegionOf(base + index, 2, 3, 4));
}

QByteArray File()
{
    return ReadFile(SplitStore::FilePath());
}

} // namespace

TEST(SplitInfoFile, IsWrittenInItsLayout)
{
    SplitStore store;
    // An empty store has nothing to save, so the write returns false and creates no file. The next
    // check needs the path to be free when the test starts.
    EXPECT_FALSE(store.WriteSplitInfoToXML());
    EXPECT_FALSE(QFileInfo::exists(SplitStore::FilePath()));

    Store(store, "1$1$0$0", SplitMode_1Plus3, 3);
    Store(store, "2$1$0$1", SplitMode_1Plus5, 5);
    Store(store, "2$1$0$1", SplitMode_1Plus3UD, 4);
    // Auto-open belongs to one mode of a camera: 1+3UD gets Status 1, while the 1+5 element of the
    // same camera keeps 0.
    store.SetAutoOpenSplitMode("2$1$0$1", SplitMode_1Plus3UD);
    store.SetEPTZLinkStatus("1$1$0$0", true);
    ASSERT_TRUE(store.WriteSplitInfoToXML());

    // RegionOf takes left, top, right, bottom, but the file has left, right, top, bottom.
    // RegionOf(0, 2, 3, 4) therefore becomes 0, 3, 2, 4 for Wnd0.
    const QByteArray first =
        "\t<CameraInfo id=\"0\" CameraID=\"1$1$0$0\" SplitMode=\"1+3\" Status=\"0\" EPTZLinkStatus=\"1\" "
        "PicWidth=\"1920\" PicHeight=\"1080\" Wnd0_left=\"0\" Wnd0_right=\"3\" Wnd0_top=\"2\" Wnd0_bottom=\"4\" "
        "Wnd1_left=\"1\" Wnd1_right=\"3\" Wnd1_top=\"2\" Wnd1_bottom=\"4\" Wnd2_left=\"2\" Wnd2_right=\"3\" "
        "Wnd2_top=\"2\" Wnd2_bottom=\"4\" Wnd3_left=\"0\" Wnd3_right=\"0\" Wnd3_top=\"0\" Wnd3_bottom=\"0\" "
        "Wnd4_left=\"0\" Wnd4_right=\"0\" Wnd4_top=\"0\" Wnd4_bottom=\"0\" />\n";
    const QByteArray file = File();
    EXPECT_EQ(file.left(kHead.size() + first.size()), kHead + first);
    EXPECT_TRUE(file.contains(R"(id="1" CameraID="2$1$0$1" SplitMode="1+5" Status="0" EPTZLinkStatus="0")"));
    EXPECT_TRUE(file.contains(R"(id="2" CameraID="2$1$0$1" SplitMode="1+3UD" Status="1")"));
    // "1+3" writes its two missing regions, "1+3UD" only its four.
    EXPECT_EQ(file.count("Wnd4_left"), 2);
    EXPECT_EQ(file.count("Wnd3_bottom"), 3);
    EXPECT_TRUE(file.endsWith("</SplitInfo>\n"));

    SplitStore reread;
    ASSERT_TRUE(reread.ReadSplitInfoFromXML({}));
    EXPECT_EQ(reread.GetAutoOpenSplitMode("2$1$0$1"), SplitMode_1Plus3UD);
    EXPECT_TRUE(reread.EPTZLinkStatus("1$1$0$0"));
    const Regions regions = reread.StoredRegions(SplitMode_1Plus3, "1$1$0$0");
    // Three regions were stored and five come back, because the zeros written for Wnd3 and Wnd4
    // are read as regions too.
    ASSERT_EQ(regions.size(), 5u);
    EXPECT_EQ(regions.at(2).left, 2);
    EXPECT_EQ(regions.at(2).centreX, 0); // not kept in the file
    EXPECT_EQ(regions.at(4).right, 0);
    // Reading into an empty store sets the working regions as well as the stored ones.
    ASSERT_NE(reread.WorkingRegions(SplitMode_1Plus3, "1$1$0$0"), nullptr);
    EXPECT_EQ(reread.WorkingRegions(SplitMode_1Plus3, "1$1$0$0")->at(1).left, 1);
}

TEST(SplitInfoFile, ReadMergesAndSkipsWhatItCannotRead)
{
    // A gets a single coordinate and later a second mode, B sits in an element of another name
    // with a top that is no number, and the mode of C ends in a space.
    WriteFile(SplitStore::FilePath(), kHead + R"(
	<CameraInfo CameraID="A" SplitMode="1+3" Status="1" Wnd0_left="11" PicWidth="704" PicHeight="576" />
	<Other CameraID="B" SplitMode="1+1UD" Status="1" EPTZLinkStatus="1" Wnd1_top="x" />
	<CameraInfo CameraID="C" SplitMode="1+3 " Status="1" />
	<CameraInfo CameraID="A" SplitMode="1+5" Status="1" />
</SplitInfo>
)");
    SplitStore store;
    Store(store, "Z", SplitMode_1Plus3, 3);
    store.SetAutoOpenSplitMode("Z", SplitMode_1Plus3);
    store.SetEPTZLinkStatus("Z", true);
    ASSERT_TRUE(store.ReadSplitInfoFromXML({}));

    EXPECT_EQ(store.GetAutoOpenSplitMode("A"), SplitMode_1Plus5); // the later element wins
    EXPECT_EQ(store.GetAutoOpenSplitMode("B"), SplitMode_1Plus1UD);
    EXPECT_TRUE(store.EPTZLinkStatus("B"));
    EXPECT_EQ(store.StoredRegions(SplitMode_1Plus1UD, "B").at(1).top, 0);
    // The mode text must match exactly: "1+3 " names no mode, so C has nothing to open and reports
    // 0.
    EXPECT_EQ(store.GetAutoOpenSplitMode("C"), 0);
    EXPECT_EQ(store.StoredRegions(SplitMode_1Plus3, "A").at(0).left, 11);
    // The picture size stands once in the element but reaches even region 3, which has no
    // coordinates there.
    EXPECT_EQ(store.StoredRegions(SplitMode_1Plus3, "A").at(3).picWidth, 704);
    // What memory has and the file lacks stays.
    EXPECT_EQ(store.GetAutoOpenSplitMode("Z"), SplitMode_1Plus3);
    EXPECT_TRUE(store.EPTZLinkStatus("Z"));
    EXPECT_EQ(store.StoredRegions(SplitMode_1Plus3, "Z").size(), 3u);

    // XML that breaks off, a root without cameras and a lone root of another name all make the
    // read return false.
    for (const QByteArray& unusable : {QByteArray("<SplitInfo"), kHead + "</SplitInfo>", QByteArray("<Other/>")}) {
        WriteFile(SplitStore::FilePath(), unusable);
        SplitStore other;
        EXPECT_FALSE(other.ReadSplitInfoFromXML({})) << unusable.constData();
    }
}

TEST(SplitInfoFile, TrackedRegionsKeepTheirWorkingPlace)
{
    SplitStore store;
    Store(store, "A", SplitMode_1Plus3, 3);
    store.SetAutoOpenSplitMode("A", SplitMode_1Plus3);
    ASSERT_TRUE(store.WriteSplitInfoToXML());
    ASSERT_TRUE(store.ReadSplitInfoFromXML({}));
    Regions moved = *store.WorkingRegions(SplitMode_1Plus3, "A");
    moved[1].left = 500;
    store.SetWorkingRegions(SplitMode_1Plus3, "A", moved);

    // With A in the list, the moved working regions become the stored ones, so left is 500 there,
    // and the working ones go back to the file's 1. A is listed twice, and the result is the same.
    ASSERT_TRUE(store.ReadSplitInfoFromXML({{"A", 1}, {"A", 7}}));
    EXPECT_EQ(store.StoredRegions(SplitMode_1Plus3, "A").at(1).left, 500);
    EXPECT_EQ(store.WorkingRegions(SplitMode_1Plus3, "A")->at(1).left, 1); // the file's
}

TEST(SplitInfoFile, EnginesKeepEachOthersCameras)
{
    SplitStore first;
    SplitStore second;
    Store(first, "A", SplitMode_1Plus3, 3, 10);
    first.SetAutoOpenSplitMode("A", SplitMode_1Plus3);
    ASSERT_TRUE(first.WriteSplitInfoToXML());

    // The second never read the file, and knows an old A.
    Store(second, "A", SplitMode_1Plus3, 3, 90);
    second.ReadSplitInfoFromXML({});
    Store(second, "B", SplitMode_1Plus5, 5);
    second.SetEPTZLinkStatus("B", true);
    ASSERT_TRUE(second.WriteSplitInfoToXML());

    // The first changes A again, after the second wrote B.
    Store(first, "A", SplitMode_1Plus3, 1, 20);
    // The first store has never seen B, so B survives this write only if the write keeps the
    // cameras that it finds in the file.
    ASSERT_TRUE(first.WriteSplitInfoToXML());

    SplitStore reader;
    ASSERT_TRUE(reader.ReadSplitInfoFromXML({}));
    EXPECT_EQ(reader.StoredRegions(SplitMode_1Plus3, "A").at(0).left, 20);
    // Only index 0 was stored again with base 20. Index 1 is still 10 + 1 = 11, not the 91 of the
    // second store.
    EXPECT_EQ(reader.StoredRegions(SplitMode_1Plus3, "A").at(1).left, 11);
    EXPECT_EQ(reader.StoredRegions(SplitMode_1Plus5, "B").size(), 5u);
    EXPECT_TRUE(reader.EPTZLinkStatus("B"));
    EXPECT_EQ(reader.GetAutoOpenSplitMode("A"), SplitMode_1Plus3);
}

TEST(SplitInfoFile, AFailedSaveIsReportedAndAnUnchangedOneSkipped)
{
    SplitStore store;
    Store(store, "A", SplitMode_1Plus3, 3);
    ASSERT_TRUE(store.WriteSplitInfoToXML());
    const QFileInfo before(SplitStore::FilePath());
    const qint64 inode = [] {
        // The keyword struct is needed here, because the function stat hides the type of the same
        // name.
        struct stat status = {};
        stat(QFile::encodeName(SplitStore::FilePath()).constData(), &status);
        return qint64(status.st_ino);
    }();
    // The same regions again: a save by replacement would give the file a new inode.
    Store(store, "A", SplitMode_1Plus3, 3);
    // A skipped save still counts as success; false is for a failed save or an empty store.
    ASSERT_TRUE(store.WriteSplitInfoToXML());
    struct stat status = {};
    stat(QFile::encodeName(SplitStore::FilePath()).constData(), &status);
    EXPECT_EQ(qint64(status.st_ino), inode);

    // Even the superuser cannot add the replacement to an immutable folder.
    const QString folder = before.absolutePath();
    // The flag needs a file system that knows it and the right to set it. Otherwise chattr returns
    // non-zero and the rest of the test is skipped.
    const auto setImmutable = [&folder](bool on) {
        return QProcess::execute("chattr", {on ? "+i" : "-i", folder}) == 0;
    };
    if (!setImmutable(true))
        GTEST_SKIP() << "The folder cannot be made immutable here";
    // Clears the flag however the test ends, since a folder left immutable would make later saves
    // fail.
    const auto restore = qScopeGuard([&] { setImmutable(false); });
    Store(store, "B", SplitMode_1Plus3, 3);
    EXPECT_FALSE(store.WriteSplitInfoToXML());
    setImmutable(false);
    // The failed save leaves the previous file in place, with A and without B.
    EXPECT_FALSE(File().contains("\"B\""));
    // The change waits for the next write.
    ASSERT_TRUE(store.WriteSplitInfoToXML());
    EXPECT_TRUE(File().contains("CameraID=\"B\""));
}

TEST(SplitInfoFile, ADamagedFileIsSetAsideBeforeAWrite)
{
    WriteFile(SplitStore::FilePath(), "<SplitInfo><CameraInfo");
    SplitStore store;
    EXPECT_FALSE(store.ReadSplitInfoFromXML({}));
    Store(store, "A", SplitMode_1Plus1UD, 2);
    // The failed read does not block the store: it can still write, and the result holds its own
    // regions.
    ASSERT_TRUE(store.WriteSplitInfoToXML());
    EXPECT_TRUE(File().contains("SplitMode=\"1+1UD\""));
}

TEST(SplitState, LookupsOfModesAndCells)
{
    SplitStore store;
    EXPECT_EQ(store.GetWindowSplitMode(0, "A"), 0);
    EXPECT_EQ(store.GetAutoOpenSplitMode("A"), 0);
    store.SetWindowSplitMode(3, "A", SplitMode_1Plus5);
    store.SetWindowSplitMode(4, "B", 3);
    EXPECT_EQ(store.GetWindowSplitMode(3, "A"), SplitMode_1Plus5);
    // Cell and camera must both match: cell 3 holds A, so asking it for B gives 0.
    EXPECT_EQ(store.GetWindowSplitMode(3, "B"), 0);
    EXPECT_EQ(store.GetWindowSplitMode(4, "B"), 0); // not a mode with regions
    store.SetWindowSplitMode(3, "B", SplitMode_1Plus3);
    EXPECT_EQ(store.GetWindowSplitMode(3, "A"), 0); // a new start replaces the cell's entry
    // Cell 9 had no entry, so the exchange leaves cell 3 empty.
    store.ExchangeCells(3, 9);
    EXPECT_EQ(store.GetWindowSplitMode(9, "B"), SplitMode_1Plus3);
    EXPECT_EQ(store.GetWindowSplitMode(3, "B"), 0);

    // Modes 0 and 3 have no regions. Both calls store nothing, and the write returns false as for
    // an empty store.
    store.WriteOrgWinDrawRectSplitData("A", 0, 0, RegionOf(1, 1, 1, 1));
    store.WriteOrgWinDrawRectSplitData("A", 3, 0, RegionOf(1, 1, 1, 1));
    EXPECT_FALSE(store.WriteSplitInfoToXML());
    store.WriteOrgWinDrawRectSplitData("A", SplitMode_1Plus5, 2, RegionOf(1, 1, 1, 1));
    // The list is not filled up to index 2, so it holds one region. Position and index agree only
    // if regions are stored from 0 upwards, as Store does.
    EXPECT_EQ(store.StoredRegions(SplitMode_1Plus5, "A").size(), 1u);
}
