#include "RealPlayCtrl/Engine/private/Fisheye/InitialViews.h"

#include "Common/Paths.h"
#include "support/Files.h"

#include <QDir>
#include <gtest/gtest.h>

using LiveEngine::Fisheye::InitialViews;

namespace {

KWX::FisheyeView View(int x)
{
    KWX::FisheyeView view;
    view.x = x;
    view.y = 2;
    view.hAngle = 3;
    view.vAngle = 4;
    view.offset = 5;
    return view;
}

QString Path(const char* mount = "Top")
{
    return QGetUserConfDirPath() + "FishInit" + mount + "Info.xml";
}

InitialViews Reloaded()
{
    InitialViews views;
    views.ReadFisheyeInitInfoFromXML();
    return views;
}

} // namespace

TEST(FisheyeFiles, AreWrittenInTheirLayoutOnceThereIsAView)
{
    InitialViews views;
    EXPECT_FALSE(views.WriteFisheyeInitInfoToXML());
    EXPECT_FALSE(QFile::exists(Path()));

    views.Record(FishFit_Top, "B", 2, 0, View(9));
    views.Record(FishFit_Top, "A", 4, 0, View(1));
    ASSERT_TRUE(views.WriteFisheyeInitInfoToXML());

    const QByteArray start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FisheyeInitInfo version=\"1.13.0\"";
    const QByteArray first = start + R"(>
	<CameraInfo CameraID="A">
		<DisplayMode id="0" Mode="4" circularOffset="5" panoramaOffset="0" useRegionParam="1">
			<FishInitParam id="0" x="1" y="2" hAngle="3" vAngle="4" available="1" />
			<FishInitParam id="1" x="0" y="0" hAngle="0" vAngle="0" available="0" />
)";
    const QByteArray file = ReadFile(Path());
    EXPECT_EQ(file.left(first.size()), first);
    EXPECT_TRUE(file.contains(R"(id="0" Mode="2" circularOffset="0" panoramaOffset="5")"));
    EXPECT_EQ(file.count("<FishInitParam"), 18);
    EXPECT_EQ(ReadFile(Path("Wall")), start + " />\n");
    EXPECT_EQ(ReadFile(Path("Terra")), start + " />\n");
}

TEST(FisheyeFiles, EnginesKeepEachOthersViews)
{
    InitialViews first;
    first.Record(FishFit_Top, "A", 4, 1, View(11));
    first.Record(FishFit_Top, "A", 4, 2, View(12));
    first.Record(FishFit_Wall, "W", 5, 1, View(13));
    ASSERT_TRUE(first.WriteFisheyeInitInfoToXML());

    InitialViews neverLoaded;
    neverLoaded.Record(FishFit_Top, "A", 4, 2, View(22));
    ASSERT_TRUE(neverLoaded.WriteFisheyeInitInfoToXML());

    first.Record(FishFit_Top, "B", 4, 1, View(14));
    ASSERT_TRUE(first.WriteFisheyeInitInfoToXML());

    const InitialViews views = Reloaded();
    EXPECT_EQ(views.Find(FishFit_Top, "A", 4).views[1].x, 11);
    EXPECT_EQ(views.Find(FishFit_Top, "A", 4).views[2].x, 22);
    EXPECT_EQ(views.Find(FishFit_Top, "B", 4).views[1].x, 14);
    EXPECT_EQ(views.Find(FishFit_Wall, "W", 5).views[1].x, 13);
}

TEST(FisheyeFiles, UnchangedViewsAreNotWrittenAgain)
{
    InitialViews views;
    views.Record(FishFit_Top, "A", 4, 1, View(1));
    ASSERT_TRUE(views.WriteFisheyeInitInfoToXML());
    const QByteArray marked = ReadFile(Path()) + "<!-- untouched -->";
    WriteFile(Path(), marked);

    views.Record(FishFit_Top, "A", 4, 1, View(1));
    EXPECT_TRUE(views.WriteFisheyeInitInfoToXML());
    EXPECT_EQ(ReadFile(Path()), marked);
}

TEST(FisheyeFiles, FailedSaveIsReportedAndMadeUpForLater)
{
    const QString folder = QDir::cleanPath(QGetUserConfDirPath());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    WriteFile(folder, "in the way");
    InitialViews views;
    views.Record(FishFit_Top, "A", 4, 1, View(7));
    EXPECT_FALSE(views.WriteFisheyeInitInfoToXML());

    ASSERT_TRUE(QFile::remove(folder));
    EXPECT_TRUE(views.WriteFisheyeInitInfoToXML());
    EXPECT_EQ(Reloaded().Find(FishFit_Top, "A", 4).views[1].x, 7);
}

TEST(FisheyeFiles, RereadReplacesTheCamerasBeforeTheDamageAndTheFileIsSetAside)
{
    const QByteArray damaged = R"(<FisheyeInitInfo>
        <CameraInfo CameraID="A"><DisplayMode Mode="5"><FishInitParam id="7" x="1"/><Other x="2"/></DisplayMode></CameraInfo>
        <CameraInfo CameraID="B"/></FisheyeInitInfo>)";
    WriteFile(Path(), damaged);
    InitialViews views;
    views.Record(FishFit_Top, "A", 4, 0, View(8));
    views.Record(FishFit_Top, "B", 4, 0, View(9));

    EXPECT_FALSE(views.ReadFisheyeModeInfo(FishFit_Top));
    EXPECT_EQ(views.Find(FishFit_Top, "A", 4).useRegionParam, 0);
    EXPECT_EQ(views.Find(FishFit_Top, "A", 5).views[0].x, 1);
    EXPECT_EQ(views.Find(FishFit_Top, "A", 5).views[1].x, 2);
    EXPECT_EQ(views.Find(FishFit_Top, "B", 4).views[0].x, 9);

    ASSERT_TRUE(views.WriteFisheyeInitInfoToXML());
    EXPECT_EQ(ReadFile(Path() + ".damaged"), damaged);
    EXPECT_TRUE(views.ReadFisheyeModeInfo(FishFit_Top));
}
