/*
 * Checks how map documents are read and written, which file names the map folder accepts, and how
 * maps are created, deleted and traced to their ancestors. The format tests work on text in
 * memory; the fixture tests use real files and the host store, and the files already in the folder
 * decide which number a new map gets. Store answers are collected by an observer and waited for.
 * The last test starts this same executable as a child process, passes it the folder through
 * environment variables and kills it in the middle of a write.
 */
#include "Common/GlobalDataCenter.h"
#include "Emap/private/MapDocument.h"
#include "Emap/private/MapFolder.h"
#include "MapFixture.h"
#include "UICommonMdl/Skin.h"
#include "support/Files.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>

#include <csignal>

using namespace Ambrel::EmapFiles;

namespace {

// The reader takes a device, so the text is wrapped in a buffer that is opened for it. It reports
// no error, so a damaged text is judged by what the returned document still holds.
MapDocument ReadText(const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return ReadMapDocument(buffer);
}

/// Answers of the map store, as the editor would hear them.
struct StoreAnswers : ULVOLogic::IULVOLogicObserver
{
    // Stores a copy of the event, so nothing depends on how long the pointer stays valid. The lock
    // lets answers arrive on another thread while the test polls.
    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override
    {
        const std::lock_guard lock(mutex);
        events.push_back(*event);
        return 0;
    }
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent*) override { return 0; }
    // Returns a copy, so the caller reads it without holding the lock. The list is not emptied: a
    // later call returns the same events again.
    std::vector<ULVOLogic::ULVOLogicEvent> Taken()
    {
        const std::lock_guard lock(mutex);
        return events;
    }
    std::mutex mutex;
    std::vector<ULVOLogic::ULVOLogicEvent> events;
};

} // namespace

TEST(MapDocumentFormat, OpacityAttributeReadsByItsRules)
{
    // A missing value or a number outside 0 to 100 gives the default 70, so both 150 and -1 become
    // 70. Text that is no number reads as 0, which is within the range and stays. Both ends of the
    // range are kept as they are.
    const struct
    {
        const char* attribute;
        int opacity;
    } cases[] = {{"opacity=\"150\"", 70}, {"opacity=\"-1\"", 70}, {"", 70},
                 {"opacity=\"abc\"", 0},  {"opacity=\"0\"", 0},   {"opacity=\"100\"", 100}};
    for (const auto& row : cases)
        EXPECT_EQ(ReadText(QString("<EMAP background=\"a.png\" %1/>").arg(row.attribute).toUtf8()).opacity, row.opacity)
            << row.attribute;
}

TEST(MapDocumentFormat, WritesWholeIdsFixedPositionsAndShortAnglesAndReadsThemBack)
{
    MapDocument document;
    document.background = "Image_1.png";
    document.opacity = 28;
    // The id is above 2^53, so passing it through a double would change its last digits. An empty
    // name differs from no name, as in the next point: the first is written as an empty attribute,
    // the second not at all, and reading must keep them apart.
    document.points.append({0, 1234567890123456789LL, 3, 1, QString(""), {123.4, 100}, 210, 120, 37.5});
    document.points.append({4, 9, 0, 6, std::nullopt, {5, 6}, 0, 0, 0});
    // A marker with id -1 has no map and is left out, so two markers go in and one comes back.
    document.markers.append({-1, {1, 1}});
    document.markers.append({7, {10.125, 20}});
    const QByteArray text = WriteMapDocument(document);

    EXPECT_TRUE(text.contains("<EMAP background=\"Image_1.png\" opacity=\"28\">")) << text.constData();
    EXPECT_TRUE(text.contains("<Channel type=\"0\" dev=\"1234567890123456789\" channel=\"3\" chtype=\"1\" name=\"\" "
                              "x=\"123.40\" y=\"100.00\" start=\"210\" span=\"120\" len=\"37.5\"/>"))
        << text.constData();
    // Positions have two decimals. 10.125 is exact in binary, a true tie, and is expected to round
    // up to 10.13.
    EXPECT_TRUE(text.contains("<Marker uid=\"7\" x=\"10.13\" y=\"20.00\"/>")) << text.constData();
    EXPECT_FALSE(text.contains("uid=\"-1\""));
    EXPECT_LT(text.indexOf("<Channel"), text.indexOf("<Marker"));

    const MapDocument back = ReadText(text);
    ASSERT_EQ(back.points.size(), 2);
    EXPECT_EQ(back.points[0].deviceId, 1234567890123456789LL);
    ASSERT_TRUE(back.points[0].name.has_value());
    EXPECT_TRUE(back.points[0].name->isEmpty());
    EXPECT_FALSE(back.points[1].name.has_value());
    ASSERT_EQ(back.markers.size(), 1);
    EXPECT_EQ(back.markers[0].mapId, 7);
}

TEST(MapDocumentFormat, OnlyTheDocumentElementCountsAndAFaultKeepsWhatCameBefore)
{
    // An EMAP element inside another root is not the document element, so its channel must not be
    // read.
    EXPECT_TRUE(ReadText("<Wrapper><EMAP background=\"a.png\"><Channel dev=\"1\"/></EMAP></Wrapper>").points.isEmpty());

    // A second top-level element is not XML; the reader stops there with the first map whole.
    const MapDocument two = ReadText("<EMAP background=\"a.png\" opacity=\"10\"><Channel dev=\"1\"/></EMAP>"
                                     "<EMAP background=\"b.png\" opacity=\"20\"><Channel dev=\"2\"/></EMAP>");
    EXPECT_EQ(two.background, "a.png");
    EXPECT_EQ(two.points.size(), 1);

    // A damaged document keeps what came before the fault.
    const MapDocument cut = ReadText("<EMAP background=\"a.png\"><Channel dev=\"1\"/><Channel dev=\"2\" <Marker");
    // The second channel's tag is broken off by the next '<' before it closes, so only the first
    // one counts.
    EXPECT_EQ(cut.points.size(), 1);
}

TEST(MapFolderNames, AcceptOnlyBareNamesInTheMapFolder)
{
    // PathOf() refuses a name by returning an empty path. The backslash is refused too, although
    // on Linux it is an ordinary character in a file name.
    for (const char* name : {"../conf.xml", "/etc/passwd", "a/b.png", "..", ".", "", "a\\b.png"})
        EXPECT_TRUE(PathOf(name).isEmpty()) << name;
    EXPECT_EQ(PathOf("Image_1.png"), Folder() + "Image_1.png");
    // The dot in "pictures.d" belongs to a folder, so the file itself has no extension and gets
    // ".png". An extension that is there keeps its case.
    EXPECT_EQ(PictureExtension("/home/x/pictures.d/plan"), ".png");
    EXPECT_EQ(PictureExtension("/home/x/plan.JPG"), ".JPG");
}

class MapFiles : public MapFixture
{
protected:
    QString Picture(const QString& name, const char* format)
    {
        const QString path = TempPath(name);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        EXPECT_TRUE(picture.save(path, format));
        return path;
    }
    void Touch(const QString& name)
    {
        QFile file(Folder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

TEST_F(MapFiles, NewMapTakesTheFirstFreeNumbersAndIsAnsweredWithItsId)
{
    // Documents 1 and 3 are taken, so the new one fills the gap at 2. Picture 1 is taken for .jpg,
    // so the new .jpg becomes number 2 as well.
    Touch("Emap_1.xml");
    Touch("Emap_3.xml");
    Touch("Image_1.jpg");
    StoreAnswers answers;
    m_host.Devices().AddObserver(&answers);

    const qint64 request = CreateMap("Lobby", Picture("lobby.jpg", "JPG"), -1, 1, 1);
    ASSERT_GE(request, 0);
    EXPECT_TRUE(QFile::exists(Folder() + "Emap_2.xml"));
    EXPECT_TRUE(QFile::exists(Folder() + "Image_2.jpg"));
    EXPECT_EQ(ReadText(Read(Folder() + "Emap_2.xml")).background, "Image_2.jpg");
    EXPECT_EQ(ReadText(Read(Folder() + "Emap_2.xml")).opacity, 70);
    ASSERT_TRUE(WaitUntil([&] { return !answers.Taken().empty(); }));
    const ULVOLogic::ULVOLogicEvent answer = answers.Taken().front();
    EXPECT_EQ(answer.type, ULVOLogic::ULVOLOGIC_EVENT_EMAP_ADD);
    EXPECT_EQ(answer.requestId, request);
    // In the answer to an added map, deviceId carries the id of the new map.
    const auto map = FindMap(answer.deviceId);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->name, "Lobby");
    EXPECT_EQ(map->mapFile, "Emap_2.xml");

    // The extension is part of the comparison: Image_1.jpg does not block Image_1.png, so this
    // later picture gets the lower number 1.
    ASSERT_GE(CreateMap("Yard", Picture("yard.png", "PNG"), -1, 1, 1), 0);
    EXPECT_TRUE(QFile::exists(Folder() + "Image_1.png"));
    // The observer lives on this function's stack and must be unregistered before it goes away.
    m_host.Devices().RemoveObserver(&answers);
}

TEST_F(MapFiles, APictureQtCannotWriteKeepsItsOwnBytes)
{
    // Qt reads GIF but cannot write it.
    const QString source = TempPath("plan.gif");
    QFile gif(UICommonMdl::Skin::ResourcePath("Emap/map_alarm.gif"));
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    const QByteArray bytes = gif.readAll();
    QFile copy(source);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(bytes);
    // Closing flushes the copy to disk, so CreateMap() reads the whole picture.
    copy.close();

    ASSERT_GE(CreateMap("Plan", source, -1, 1, 1), 0);
    EXPECT_EQ(Read(Folder() + "Image_1.gif"), bytes);
}

TEST_F(MapFiles, DeletingAMapRemovesItsSubMapsFilesAndRecordsAndSurvivesACycle)
{
    const qint64 top = MakeMap("Site");
    const qint64 middle = MakeMap("Building", {}, top);
    const qint64 bottom = MakeMap("Floor", {}, middle);
    const qint64 other = MakeMap("Elsewhere");
    // A damaged store whose deepest map names the top one as its child.
    ULVOLogic::EmapInfo looped;
    ASSERT_EQ(m_host.Devices().GetEmapInfo(bottom, looped), 0);
    // Now top leads to middle, middle to bottom and bottom back to top. A deletion that did not
    // remember the maps it had visited would never end.
    looped.children.push_back(top);
    m_host.Devices().AddEmap(looped);

    DeleteMap(top);

    for (qint64 id : {top, middle, bottom}) {
        EXPECT_FALSE(FindMap(id)) << id;
        EXPECT_FALSE(QFile::exists(Folder() + QString("Emap_%1.xml").arg(id)));
        EXPECT_FALSE(QFile::exists(Folder() + QString("Image_%1.png").arg(id)));
    }
    EXPECT_TRUE(FindMap(other));
    EXPECT_TRUE(QFile::exists(Folder() + QString("Emap_%1.xml").arg(other)));
}

TEST_F(MapFiles, FilesOutsideTheMapFolderAreNeverDeleted)
{
    const QString outside = TempPath("keep.txt");
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ULVOLogic::EmapInfo map;
    map.id = 42;
    map.name = "Hostile";
    // One name climbs out of the folder and the other is an absolute path. Neither is a bare name,
    // so no file is touched, yet the record itself must still go.
    map.mapFile = "../../keep.txt";
    map.imageFile = outside.toStdString();
    m_host.Devices().AddEmap(map);

    DeleteMap(42);
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_FALSE(FindMap(42));
}

TEST_F(MapFiles, AncestorsRunFromTheTopAndStopAtALoop)
{
    const qint64 top = MakeMap("Site");
    const qint64 middle = MakeMap("Building", {}, top);
    const qint64 bottom = MakeMap("Floor", {}, middle);
    const auto chain = Ancestors(bottom);
    // The chain leaves out the map it was asked for: two entries for three levels, each an id with
    // the path of its picture.
    ASSERT_EQ(chain.size(), 2);
    EXPECT_EQ(chain[0].first, top);
    EXPECT_EQ(chain[1].first, middle);
    EXPECT_EQ(chain[0].second, Folder() + QString("Image_%1.png").arg(top));

    ULVOLogic::EmapInfo record;
    ASSERT_EQ(m_host.Devices().GetEmapInfo(top, record), 0);
    // With the bottom map as parent of the top one, the walk goes from middle to top and then
    // meets its starting point, where it stops with the same two entries.
    record.parentId = bottom;
    m_host.Devices().AddEmap(record);
    EXPECT_EQ(Ancestors(bottom).size(), 2);
}

TEST_F(MapFiles, MapRecordsOutliveTheStore)
{
    const qint64 id = MakeMap("Kept");
    // A second manager opens the file while the first is still alive, so the record must already
    // be on disk and not wait for the first one's destruction.
    host::DeviceManager reopened;
    reopened.OpenEmapStore(QString::fromStdString(Common::DataCenter().GetUserConfDirPath() + "EmapStore.json"));
    ULVOLogic::EmapInfo map;
    ASSERT_EQ(reopened.GetEmapInfo(id, map), 0);
    EXPECT_EQ(map.name, "Kept");
}

constexpr char kPictureRootVariable[] = "AMBREL_MAP_PICTURE_ROOT";
constexpr char kPictureSourceVariable[] = "AMBREL_MAP_PICTURE_SOURCE";

// The body of the child process of the test below; CTest does not run it on its own.
TEST(MapPictureChild, StoresUntilKilled)
{
    // Without this check an ordinary run of the whole executable would enter the endless loop
    // below.
    if (!qEnvironmentVariableIsSet(kPictureRootVariable))
        GTEST_SKIP() << "runs only as a child of the kill test, which names its folder";
    // The root has to be set first, because the map folder that StorePicture() writes to depends
    // on it.
    Common::DataCenter().SetRootPath(qEnvironmentVariable(kPictureRootVariable).toStdString());
    for (;;)
        ASSERT_TRUE(StorePicture(qEnvironmentVariable(kPictureSourceVariable), "Image_1.png"));
}

TEST_F(MapFiles, AKilledPictureStoreLeavesNoCutPicture)
{
    // Noise, so that writing it takes long enough to be caught in the middle.
    QImage noise(1600, 1600, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, QRandomGenerator::global()->generate());
    const QString source = TempPath("noise.png");
    ASSERT_TRUE(noise.save(source, "PNG"));
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    ASSERT_TRUE(noise.save(&encoded, "png"));
    // The yardstick for a finished file: anything above 0 and below this size is taken for a write
    // in progress.
    const qint64 whole = encoded.size();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kPictureRootVariable, QString::fromStdString(Common::DataCenter().GetCurrentDirPath()));
    environment.insert(kPictureSourceVariable, source);
    QProcess child;
    child.setProcessEnvironment(environment);
    // The filter limits the child to the storing test; otherwise it would run the whole suite,
    // this test included.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=MapPictureChild.*"});
    ASSERT_TRUE(child.waitForStarted());
    const auto halfWritten = [&] {
        // Hidden files are listed too, so a part file is found whether or not its name starts with
        // a dot.
        for (const QFileInfo& file : QDir(Folder()).entryInfoList(QDir::Files | QDir::Hidden))
            if (file.size() > 0 && file.size() < whole)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil([&] { return halfWritten() || child.state() == QProcess::NotRunning; }, 30000));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    // SIGKILL cannot be caught, so no cleanup runs in the child. Waiting for its end ensures that
    // nothing writes to the folder while it is inspected.
    ASSERT_TRUE(child.waitForFinished());

    // The picture is there whole or not at all; what the kill cut short is a save's part, which the next save
    // into the folder clears.
    if (QFile::exists(Folder() + "Image_1.png")) {
        EXPECT_EQ(QFileInfo(Folder() + "Image_1.png").size(), whole);
        EXPECT_EQ(QImage(Folder() + "Image_1.png").size(), noise.size());
    }
    // Besides the finished picture only part files may remain, so a cut write can never be
    // mistaken for a map's picture.
    for (const QString& name : QDir(Folder()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(name == "Image_1.png" || name.endsWith(".ambrel-part")) << qPrintable(name);
}
