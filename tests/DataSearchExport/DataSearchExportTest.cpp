/*
 * Runs whole exports through DataSearchExport and reads the results back: records go in directly
 * or through the stored search tables, the archive is unpacked, and the workbook's rows and the
 * copied pictures are compared with what went in. The fixture prepares the tables, the language
 * and two recorders, and collects the progress percents. Its path helpers put a run number into
 * their folders, so tests in one process do not meet each other's files. Later tests cover refused
 * and failed exports, exports in parallel threads, and the folder left by a killed process, for
 * which the test program starts itself again as a child.
 */
#include "Openpyxl.h"
#include "support/SearchTables.h"

#include "Common/Archiver.h"
#include "Common/GlobalDataCenter.h"
#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "DataSearchExport/DataSearchExport.h"
#include "DataSearchExport/private/ExportJob.h"
#include "System/qsystem.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/LogCapture.h"
#include "support/Wait.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>

#include <boost/make_shared.hpp>

#include <thread>

namespace {

using Ambrel::DataSearchExport;

constexpr qint64 kGate = 1001;
constexpr qint64 kWideId = 5000000000LL; ///< Past 32 bits.

// Headings in column order. The tests pick cells by the same positions: 0 is the record number, 4
// the plate, 9 the scene picture and 10 the car picture.
const QStringList kVehicleTitles = {
    "No.",           "Event Type",   "Time",         "Channel Name", "Vehicle Plate",
    "Vehicle Color", "Vehicle Type", "Vehicle Logo", "Plate Color",  "Car ScenePicture Picture",
    "Car Picture"};

// Shared setup and helpers for the export tests. gtest builds a new fixture object for each test,
// so m_export and m_progress start fresh, while the two static counters go on counting through the
// whole run.
class DataSearchExportTest : public HostFixture
{
protected:
    DataSearchExportTest()
    {
        // The failure test relies on empty tables: there an export without records must find
        // nothing stored either.
        ClearSearchTables();
        QSystem::GetInstance()->m_stProductSettings.m_strLanguageCode = "en";
        // Both recorders have the same channels, so a channel name in a row proves that its device
        // id was matched. Cut to 32 bits, 5000000000 would become 705032704, which no recorder
        // here has, and the name would be missing.
        for (qint64 id : {kGate, kWideId}) {
            host::Device recorder;
            recorder.name = "Recorder";
            recorder.type = DeviceType::NetworkRecorder;
            recorder.id = id;
            recorder.AddChannels(UnitType::Video, 4, "Lane"); // channel 3 is "Lane 4"
            m_host.Devices().Add(recorder);
        }
        // Without a context object the lambda runs directly on the thread that emits the signal.
        // No event loop is needed for the percents to reach m_progress.
        QObject::connect(&m_export, &DataSearchExport::SgnProgress, [this](int percent) { m_progress << percent; });
        ++s_run;
    }

    /// A picture file of its own content, in a folder of the test's.
    static std::string Picture(const QString& folder, const QString& name, const QByteArray& content = {})
    {
        const QString path = TempPath(QString("pictures-%1/%2/%3").arg(s_run).arg(folder, name));
        // A null array and an empty one differ here. The default argument is null and writes
        // "folder/name" as the content, so a copy tells which source it came from: Picture("a",
        // "scene.jpg") holds "a/scene.jpg". QByteArray("") is empty but not null and makes a file
        // of zero bytes.
        WriteFile(path, content.isNull() ? (folder + "/" + name).toUtf8() : content);
        return path.toStdString();
    }

    /// A path in a folder of the test's own.
    static QString Target(const QString& name = "result.zip")
    {
        // The same name gives the same path throughout one test, so a test can export to Target()
        // and later unpack Target() without keeping the path.
        const QString folder = TempPath(QString("out-%1").arg(s_run));
        QDir().mkpath(folder);
        return folder + "/" + name;
    }

    /// Unpacks the archive and gives the one folder it holds.
    static QString Unpack(const QString& archive)
    {
        // A new folder for each call, so the counts below see nothing from an archive unpacked
        // earlier.
        const QString into = TempPath(QString("unpacked-%1-%2").arg(s_run).arg(++s_unpacked));
        const Archiver::Result result = Archiver().Extract(archive, into);
        EXPECT_TRUE(result) << result.error.toStdString();
        const QStringList folders = QDir(into).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_EQ(folders.size(), 1) << folders.join(',').toStdString();
        EXPECT_EQ(QDir(into).entryList(QDir::Files).size(), 0);
        // The checks above do not stop the test, so an archive without a folder must not reach
        // first(), which needs a list with at least one entry.
        return folders.isEmpty() ? QString() : into + "/" + folders.first();
    }

    // The workbook bears the name of the folder it lies in: a folder "x" holds "x/x.xlsx". The
    // path is returned even when the check fails, and the reading that follows then has no file to
    // open.
    static QString Workbook(const QString& folder)
    {
        const QString stamp = QFileInfo(folder).fileName();
        EXPECT_TRUE(QFileInfo(folder + "/" + stamp + ".xlsx").isFile());
        return folder + "/" + stamp + ".xlsx";
    }

    /// What an export leaves behind it in the picture folder.
    static QStringList Leftovers()
    {
        // Looks only at direct entries. A folder that does not exist lists as empty too, so an
        // export that never made one also passes.
        return QDir(QGetPictureDirPath() + "Export").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Makes a record that can be told apart by its number: 7 gives the plate "P7" and the time
    // 10:00:07, so plates and times rise together. The fixed codes show as "Red", "Car", "Toyota"
    // and "Blue" in an English export. The channel and device resolve to "Lane 4". Paths left out
    // stay empty and leave their picture cells without a link.
    static ULVOModel::tagVehicleData Vehicle(int number, std::string scene = {}, std::string car = {})
    {
        ULVOModel::tagVehicleData row;
        row.strChannelNo = "3";
        row.strDeviceId = std::to_string(kGate);
        row.strTime =
            QDateTime(QDate(2026, 12, 1), QTime(10, 0)).addSecs(number).toString("yyyy-MM-dd hh:mm:ss").toStdString();
        row.strPlateNumber = "P" + std::to_string(number);
        row.nVehicleColor = 2;
        row.nVehicleType = 1;
        row.nVehicleBrand = 5;
        row.nPlateColor = 0;
        row.strScenePicPath = std::move(scene);
        row.strVehiclePicPath = std::move(car);
        return row;
    }

    DataSearchExport m_export;
    QList<int> m_progress;
    // Static because it has to outlive the fixture object of a single test. The parallel test's
    // threads read it through Picture and Target, so it may change only while no such thread runs.
    static inline int s_run = 0;
    static inline int s_unpacked = 0;
};

TEST_F(DataSearchExportTest, VehiclesUnpackToOneFolderWithTheWorkbookAndAUniqueCopyOfEachPicture)
{
    ULVOModel::tagVehicleData first = Vehicle(1, Picture("a", "scene.jpg"), Picture("a", "car.jpg"));
    // Another picture of the same name, a missing one, and codes the dictionary does not know after known ones.
    ULVOModel::tagVehicleData second = Vehicle(2, Picture("b", "scene.jpg"), "/nowhere/car.jpg");
    second.nVehicleType = 777;
    second.nPlateColor = 555;
    // The car picture is the one the first record already uses. Both rows must link to a single
    // car.jpg rather than to a second, numbered copy.
    ULVOModel::tagVehicleData third = Vehicle(3, Picture("c", "empty.jpg", QByteArray("")), first.strVehiclePicPath);
    // A link would end at the "#".
    ULVOModel::tagVehicleData fourth = Vehicle(4, Picture("d", "lane#2.jpg"));

    ASSERT_TRUE(m_export.ExportVehicleExcelFile(Target(), {}, {first, second, third, fourth}));

    const QString folder = Unpack(Target());
    const QVector<QStringList> rows = SheetRows(Workbook(folder));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], kVehicleTitles);
    // SheetRows gives a linked cell as its shown text, " -> " and the link's target, so both
    // halves are checked at once.
    EXPECT_EQ(rows[1], QStringList({"1", "Vehicle Trait", "2026-12-01 10:00:01", "Lane 4", "P1", "Red", "Car", "Toyota",
                                    "Blue", "scene.jpg -> scene.jpg", "car.jpg -> car.jpg"}));
    // Unknown codes leave their cells empty. "Car" and "Blue" from the row above must not carry
    // over.
    EXPECT_EQ(rows[2], QStringList({"2", "Vehicle Trait", "2026-12-01 10:00:02", "Lane 4", "P2", "Red", "", "Toyota",
                                    "", "scene(2).jpg -> scene(2).jpg", ""}));
    EXPECT_EQ(rows[3].mid(9), QStringList({"", "car.jpg -> car.jpg"})) << "an empty picture is no link";
    EXPECT_EQ(rows[4][9], "lane_2.jpg -> lane_2.jpg");
    EXPECT_EQ(ReadFile(folder + "/lane_2.jpg"), "d/lane#2.jpg");

    EXPECT_EQ(ReadFile(folder + "/scene.jpg"), "a/scene.jpg");
    EXPECT_EQ(ReadFile(folder + "/scene(2).jpg"), "b/scene.jpg");
    EXPECT_EQ(ReadFile(folder + "/car.jpg"), "a/car.jpg");
    // Five files: the workbook, scene.jpg, scene(2).jpg, car.jpg and lane_2.jpg. A second copy of
    // car.jpg, or a copy of the empty picture, would make it six.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);
    EXPECT_EQ(Leftovers(), QStringList());
    EXPECT_EQ(m_progress, QList<int>({5, 10, 15})) << "fewer than 20 records step on every record after the first";
}

TEST_F(DataSearchExportTest, StoredVehiclesAreReadPageByPageWithTheirLooksNumbersAndPictures)
{
    constexpr int kRecords = 10001;
    std::vector<ULVOModel::tagVehicleData> stored;
    for (int number = 1; number <= kRecords; ++number)
        stored.push_back(Vehicle(number, Picture("stored", QString("scene-%1.jpg").arg(number))));
    ASSERT_EQ(ULVOModel::DataSearchDBManager::GetInstance()->WriteDataSearchData({}, stored, {}, {}), 0);

    ULVOModel::QueryVehicleDataParam condition;
    // Asks for the fifth page of 20 records, yet all 10001 must come out: the export does its own
    // paging and must not take over the caller's.
    condition.nPageNum = 5;
    condition.nPageSize = 20;
    // The empty record list is what makes the export read the stored records that meet the
    // condition.
    ASSERT_TRUE(m_export.ExportVehicleExcelFile(Target(), condition, {}));

    const QString folder = Unpack(Target());
    const QString workbook = Workbook(folder);
    const QVector<QStringList> rows = SheetRows(workbook);
    ASSERT_EQ(rows.size(), kRecords + 1);
    EXPECT_EQ(rows[0], kVehicleTitles);
    int missing = 0;
    // The asserts stop at the first wrong row instead of reporting thousands. Missing files are
    // counted for the same reason and checked once after the loop.
    for (int number = 1; number <= kRecords; ++number) {
        const QStringList& row = rows[number];
        ASSERT_EQ(row.size(), 11);
        ASSERT_EQ(row[0], QString::number(number));
        ASSERT_EQ(row[4], QString("P%1").arg(number)) << "records in stored order";
        // Takes what follows the first " -> ", the link's target: "scene-7.jpg -> scene-7.jpg"
        // gives "scene-7.jpg".
        const QString link = row[9].section(" -> ", 1);
        ASSERT_EQ(link, QString("scene-%1.jpg").arg(number)) << qPrintable(row.join(" | "));
        missing += QFileInfo(folder + "/" + link).isFile() ? 0 : 1;
    }
    EXPECT_EQ(missing, 0);
    // 5 to 95 in steps of 5 makes 19 signals. 100 is not among them, so the end of an export shows
    // in its return value and not in the progress.
    EXPECT_EQ(m_progress.size(), 19);
    EXPECT_EQ(m_progress.first(), 5);
    EXPECT_EQ(m_progress.last(), 95);

    // Reads the looks through openpyxl, a reader independent of the code that wrote the file. Row
    // 10001 holds record 10000, as the titles take row 1, so its cell shows that the style is kept
    // far down the sheet. "None" means that wrapping is not set for the titles.
    const QString looks = ReadWithOpenpyxl(workbook, R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for name in ("A1", "K1", "A2", "K10001"):
    cell = sheet[name]
    print(name, cell.font.b, cell.font.sz, cell.fill.fgColor.rgb, cell.alignment.horizontal, cell.alignment.wrap_text)
print(sheet.sheet_format.defaultRowHeight)
)");
    EXPECT_EQ(looks, "A1 True 9.0 FFFFFFFF center None\n"
                     "K1 True 9.0 FFFFFFFF center None\n"
                     "A2 False 9.0 FFF3F5B8 center True\n"
                     "K10001 False 9.0 FFF3F5B8 center True\n"
                     "20.0");
}

TEST_F(DataSearchExportTest, ProgressStepsFollowTheRecordCount)
{
    // The last percent depends on the number of records: 100 records end at 95, 20 at 90 and 5 at
    // 20, while a single record gives no signal at all.
    const std::vector<std::pair<int, QList<int>>> cases = {
        {100, {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95}},
        {20, {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90}},
        {5, {5, 10, 15, 20}},
        {1, {}},
    };
    for (const auto& [count, expected] : cases) {
        // The fixture's list grows across exports, so each case has to start from an empty one.
        m_progress.clear();
        // Only the number of records matters here, so records with default values will do.
        const std::vector<ULVOModel::tagBehaviorAnalysisData> records(static_cast<size_t>(count));
        // Each case has its own target name, because an export refuses a target that already
        // exists.
        ASSERT_TRUE(
            m_export.ExportBehaviorAnalysisExcelFile(Target(QString("progress-%1.zip").arg(count)), {}, records));
        EXPECT_EQ(m_progress, expected) << count << " records";
    }
}

TEST_F(DataSearchExportTest, PlatformRecordsShowTheirNamesAndAttributeTexts)
{
    ULVOModel::tagBehaviorAnalysisData crossing;
    crossing.strDeviceId = std::to_string(kGate); // the device comes first in behaviour rows
    crossing.strChannelNo = "3";
    crossing.nEventType = 302;
    crossing.strTime = "2026-12-01 10:00:00";
    crossing.strRemark = "person";
    ULVOModel::tagBehaviorAnalysisData human = crossing;
    human.nEventType = 933;
    human.strDeviceId = std::to_string(kWideId);
    // Neither an event type without a text nor a device id that is no number fails the export. The
    // row is still written, with these two cells empty.
    ULVOModel::tagBehaviorAnalysisData unknown = crossing;
    unknown.nEventType = 0;
    unknown.strDeviceId = "abc";
    ASSERT_TRUE(m_export.ExportBehaviorAnalysisExcelFile(Target("behaviour.zip"), {}, {crossing, human, unknown}));
    QVector<QStringList> rows = SheetRows(Workbook(Unpack(Target("behaviour.zip"))));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], QStringList({"No.", "Event Type", "Time", "Channel Name", "Remark", "Capture Picture"}));
    EXPECT_EQ(rows[1], QStringList({"1", "Line Crossing", "2026-12-01 10:00:00", "Lane 4", "person", ""}));
    EXPECT_EQ(rows[2].mid(1, 3), QStringList({"iMD(Human)", "2026-12-01 10:00:00", "Lane 4"})) << "a 64-bit device id";
    EXPECT_EQ(rows[3].mid(1, 3), QStringList({"", "2026-12-01 10:00:00", ""}));

    ULVOModel::FaceFeatureData face;
    face.strChannelNo = "3";
    face.strDeviceId = std::to_string(kGate);
    face.nEventType = 579;
    face.nAge = 60;
    face.nGender = 1;
    face.nBeard = 2;
    face.nMask = 3;
    // A code outside the dictionary shows as "Unknown" in this attribute column, whereas the
    // vehicle columns leave such a cell empty.
    face.nGlasses = 99;
    ASSERT_TRUE(m_export.ExportFaceFeatureExcelFile(Target("face.zip"), {}, {face}));
    rows = SheetRows(Workbook(Unpack(Target("face.zip"))));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].size(), 11);
    // Columns 4 to 8 in order: age group, gender, beard, mask and glasses.
    EXPECT_EQ(rows[1].mid(4, 5), QStringList({"Old age(>60)", "Female", "Bearded", "No Mask", "Unknown"}));
    EXPECT_EQ(rows[1][3], "Lane 4");

    // Device, channel and time are left unset; the export must still succeed and show the
    // attribute texts.
    ULVOModel::BodyFeatureData body;
    body.nHat = 2;
    body.nCoatColor = 5;
    body.nBag = 4;
    ASSERT_TRUE(m_export.ExportBodyFeatureExcelFile(Target("body.zip"), {}, {body}));
    rows = SheetRows(Workbook(Unpack(Target("body.zip"))));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].size(), 13);
    EXPECT_EQ(rows[1][5], "Not Have");
    EXPECT_EQ(rows[1][6], "Backpack");
    EXPECT_EQ(rows[1][8], "Red");
}

TEST_F(DataSearchExportTest, DeviceRecordsGetASimilarityColumnAndNoProgress)
{
    auto face = boost::make_shared<JorvSdk::tagFaceData>();
    face->nDeviceId = kGate;
    face->nChannel = 3;
    face->nSimilarity = 87;
    face->nGlasses = 3;
    face->nAge = 30;
    face->strCaptureTime = "2026-12-01 10:00:00";
    face->strScenePicPath = Picture("face", "scene.jpg");
    face->strFacePicPath = Picture("face", "face.jpg");
    // The null pointer takes neither a row nor a number: four real records give rows numbered 1 to
    // 4.
    std::vector<boost::shared_ptr<JorvSdk::tagFaceData>> faces = {face, nullptr};
    for (int glasses : {0, 5, -1}) {
        // Copies the record itself, not the pointer, so changing the glasses here leaves the first
        // record's at 3.
        faces.push_back(boost::make_shared<JorvSdk::tagFaceData>(*face));
        faces.back()->nGlasses = glasses;
    }
    ASSERT_TRUE(m_export.ExportDevFaceFeatureExcelFile(Target("faces.zip"), faces));
    QVector<QStringList> rows = SheetRows(Workbook(Unpack(Target("faces.zip"))));
    ASSERT_EQ(rows.size(), 5) << "the empty pointer is skipped";
    EXPECT_EQ(rows[0], QStringList({"No.", "Event Type", "Capture Time", "Channel Name", "Similarity", "Age", "Gender",
                                    "Glasses", "Export Capture Image", "Export Face Cutout Image"}));
    // Device rows write "SunGlasses" where the dictionary text for the same code 3 is
    // "Sunglasses". The two spellings come from different tables and are not interchangeable.
    EXPECT_EQ(rows[1], QStringList({"1", "Target Recognition", "2026-12-01 10:00:00", "Lane 4", "87%", "Youth(20-39)",
                                    "Male", "SunGlasses", "scene.jpg -> scene.jpg", "face.jpg -> face.jpg"}));
    for (int row = 2; row <= 4; ++row) {
        EXPECT_EQ(rows[row][0], QString::number(row));
        EXPECT_EQ(rows[row][7], "Unknown");
    }

    std::vector<boost::shared_ptr<JorvSdk::tagJorvHistoryVehicle>> vehicles;
    // Fields are parted by "$": the first is the device and the fourth the channel, counted from
    // 0, so "1001$1$0$3" gives "Lane 4". The other ids break this form at different places.
    // Without a leading device number there is no name. A break after the device leaves the
    // channel at 0, which is "Lane 1": in "1001$x$0$3" reading stops at the "x" and never reaches
    // the 3.
    for (const char* channelId :
         {"1001$1$0$3", "1001$2$1$3", "1001", "x$1$0$3", "1001abc", " 1001$1$0$3", "1001$x$0$3"}) {
        vehicles.push_back(boost::make_shared<JorvSdk::tagJorvHistoryVehicle>());
        vehicles.back()->strChannelId = channelId;
        // A negative similarity is neither hidden nor raised to 0; it shows as "-4%".
        vehicles.back()->nSimilarity = -4;
    }
    ASSERT_TRUE(m_export.ExportDevVehicleFeatureExcelFile(Target("vehicles.zip"), vehicles));
    rows = SheetRows(Workbook(Unpack(Target("vehicles.zip"))));
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], QStringList({"No.", "Event Type", "Time", "Channel Name", "Similarity",
                                    "Car ScenePicture Picture", "Car Picture"}));
    EXPECT_EQ(rows[1].mid(1, 4), QStringList({"Vehicle Trait", "", "Lane 4", "-4%"}));
    EXPECT_EQ(rows[2][3], "Lane 4") << "the unit type of the text is not asked for";
    EXPECT_EQ(rows[3][3], "Lane 1") << "a bare device id names channel 0";
    EXPECT_EQ(rows[4][3], "");
    EXPECT_EQ(rows[5][3], "Lane 1") << "the device number is read up to its first other character";
    EXPECT_EQ(rows[6][3], "Lane 4") << "leading blanks are skipped";
    EXPECT_EQ(rows[7][3], "Lane 1") << "a field that stops matching leaves the channel at 0";

    auto human = boost::make_shared<JorvSdk::tagJorvHistoryHuman>();
    human->strChannelId = "1001$1$0$2";
    human->nSimilarity = 50;
    ASSERT_TRUE(m_export.ExportDevBodyFeatureExcelFile(Target("humans.zip"), {human}));
    rows = SheetRows(Workbook(Unpack(Target("humans.zip"))));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"No.", "Event Type", "Capture Time", "Channel Name", "Similarity",
                                    "Export Capture Image", "Export Human Body Cutout Image"}));
    EXPECT_EQ(rows[1].mid(0, 5), QStringList({"1", "Human Detection", "", "Lane 3", "50%"}));
    // Nothing clears the list in this test, so this one check covers all three device exports
    // above.
    EXPECT_EQ(m_progress, QList<int>());
}

TEST_F(DataSearchExportTest, AFailedExportSaysSoAndLeavesTheTargetAsItWas)
{
    const std::vector<ULVOModel::tagVehicleData> one = {Vehicle(1, Picture("f", "scene.jpg"))};

    // An existing target refuses the export, and its content must stay untouched.
    WriteFile(Target("taken.zip"), "older archive");
    EXPECT_FALSE(m_export.ExportVehicleExcelFile(Target("taken.zip"), {}, one));
    EXPECT_EQ(ReadFile(Target("taken.zip")), "older archive");

    {
        const QByteArray path = qgetenv("PATH");
        const QString empty = TempPath("no-programs");
        QDir().mkpath(empty);
        // With PATH naming only an empty folder, the archiver program cannot be found.
        qputenv("PATH", empty.toUtf8());
        // The result is kept so that PATH is restored before any check. Later exports in this
        // process need the archiver again.
        const bool exported = m_export.ExportVehicleExcelFile(Target("unarchived.zip"), {}, one);
        qputenv("PATH", path);
        EXPECT_FALSE(exported) << "without the archiver";
        EXPECT_FALSE(QFileInfo::exists(Target("unarchived.zip")));
    }

    // Nothing stored, and a search that fails.
    EXPECT_FALSE(m_export.ExportVehicleExcelFile(Target("none.zip"), {}, {}));
    {
        const auto database =
            Common::OpenSqlite(QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + "DataSearch.db"));
        // Renaming the table through a second connection makes the export's own search fail, which
        // has to be told apart from a search that finds nothing by its cause, not by its outcome:
        // both return false.
        ASSERT_TRUE(Common::SqliteExecute(database.get(), "ALTER TABLE face RENAME TO face_away"));
        // Kept in a variable so that the table gets its name back before the result is checked.
        const bool exported = m_export.ExportFaceFeatureExcelFile(Target("broken.zip"), {}, {});
        ASSERT_TRUE(Common::SqliteExecute(database.get(), "ALTER TABLE face_away RENAME TO face"));
        EXPECT_FALSE(exported) << "a failed search";
    }
    EXPECT_FALSE(m_export.ExportDevBodyFeatureExcelFile(Target("empty.zip"), {}));
    // A list of nothing but null pointers counts as empty.
    EXPECT_FALSE(m_export.ExportDevBodyFeatureExcelFile(Target("nulls.zip"), {nullptr, nullptr}));

    for (const char* name : {"unarchived.zip", "none.zip", "broken.zip", "empty.zip", "nulls.zip"})
        EXPECT_FALSE(QFileInfo::exists(Target(name))) << name;
    EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(DataSearchExportTest, MoreStoredRecordsThanASheetHoldsAreRefusedBeforeAnyIsWritten)
{
    ASSERT_EQ(ULVOModel::DataSearchDBManager::GetInstance()->WriteDataSearchData({}, {Vehicle(1)}, {}, {}), 0);
    const auto database =
        Common::OpenSqlite(QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + "DataSearch.db"));
    // The one stored row, seen as many times as a sheet has rows: one record more than it can take below its titles.
    ASSERT_TRUE(Common::SqliteExecute(database.get(),
                                      "ALTER TABLE vehicle RENAME TO vehicle_one;"
                                      "CREATE VIEW vehicle AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                      "FROM n WHERE i < 1048576) SELECT v.* FROM n, vehicle_one v;"));
    // Has to exist before the export starts, or the messages counted below would be missed.
    LogCapture log;
    const bool exported = m_export.ExportVehicleExcelFile(Target("too-many.zip"), {}, {});
    // The view goes and the real table returns before any check on the export, so a failed check
    // cannot leave the database changed for later tests.
    ASSERT_TRUE(Common::SqliteExecute(database.get(), "DROP VIEW vehicle; ALTER TABLE vehicle_one RENAME TO vehicle;"));

    EXPECT_FALSE(exported);
    // 1048576 rows less one for the titles leaves 1048575 records. The view yields 1048576, the
    // smallest number that has to be refused.
    EXPECT_EQ(log.Count("more than 1048575 records do not fit in one sheet"), 1);
    EXPECT_EQ(log.Count("ExportExcelFile_QueryPage"), 0) << "no page was read";
    EXPECT_TRUE(m_progress.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Target("too-many.zip")));
    EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(DataSearchExportTest, ATargetWithoutAnExtensionGetsTheArchiveUnderItsOwnName)
{
    ASSERT_TRUE(m_export.ExportVehicleExcelFile(Target("plain"), {}, {Vehicle(1, Picture("p", "scene.jpg"))}));
    EXPECT_TRUE(QFileInfo(Target("plain")).isFile());
    // The caller's path is taken literally: no archive extension may be added, or the file would
    // not be where the caller looks for it.
    EXPECT_FALSE(QFileInfo::exists(Target("plain.7z")));
    const QString folder = Unpack(Target("plain"));
    EXPECT_EQ(ReadFile(folder + "/scene.jpg"), "p/scene.jpg");
    EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(DataSearchExportTest, ExportsAtOnceKeepToTheirOwnFolders)
{
    constexpr int kExports = 3;
    bool exported[kExports] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < kExports; ++i) {
        // i is captured by value because the loop goes on changing it while the threads run. The
        // rest is captured by reference, and each thread writes only its own element of exported,
        // so no lock is needed.
        threads.emplace_back([&, i] {
            DataSearchExport exporter;
            std::vector<ULVOModel::tagVehicleData> records;
            // All 50 records name the same file, which Picture writes anew each time with equal
            // content. The name is scene.jpg in each thread and only the content differs, so
            // exports that shared a working folder would show the wrong text.
            for (int number = 0; number < 50; ++number)
                records.push_back(Vehicle(i * 100 + number, Picture(QString("t%1").arg(i), "scene.jpg")));
            exported[i] = exporter.ExportVehicleExcelFile(Target(QString("at-once-%1.zip").arg(i)), {}, records);
        });
    }
    // Joining before the results are read makes the threads' writes to exported visible here.
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kExports; ++i) {
        ASSERT_TRUE(exported[i]) << i;
        const QString folder = Unpack(Target(QString("at-once-%1.zip").arg(i)));
        EXPECT_EQ(ReadFile(folder + "/scene.jpg"), QString("t%1/scene.jpg").arg(i).toUtf8());
        const QVector<QStringList> rows = SheetRows(Workbook(folder));
        ASSERT_EQ(rows.size(), 51);
        // The first record's number is i * 100, so the three workbooks begin with P0, P100 and
        // P200, and a mix-up of records would show.
        EXPECT_EQ(rows[1][4], QString("P%1").arg(i * 100));
    }
    EXPECT_EQ(Leftovers(), QStringList());
}

// Names the environment variable that carries the parent's root folder to the child. That it is
// set at all is also the sign that the process is such a child.
constexpr char kKilledRootVariable[] = "AMBREL_EXPORT_KILL_ROOT";

// The body of the child process of the test below; CTest does not run it on its own.
TEST(KilledExportChild, WritesItsFolderUntilKilled)
{
    if (!qEnvironmentVariableIsSet(kKilledRootVariable))
        GTEST_SKIP() << "runs only as a child of the kill test, which names its folder";
    // Takes the parent's root folder, so that the working folder appears where the parent will
    // look for it.
    Common::DataCenter().SetRootPath(qEnvironmentVariable(kKilledRootVariable).toStdString());
    DataSearchExport owner;
    Ambrel::ExportJob job(owner, TempPath("never.zip"));
    ASSERT_TRUE(job.MakeFolder());
    const QString picture = TempPath("killed/scene.jpg");
    WriteFile(picture, QByteArray(1 << 20, 'k'));
    job.CopyPicture(picture.toStdString());
    std::printf("writing\n");
    // Output to a pipe is buffered, so without the flush the parent would not see "writing" while
    // the child sleeps.
    std::fflush(stdout);
    // Keeps the job alive until the parent's kill. The word above is printed only after the folder
    // and the picture copy have been dealt with, so the kill finds something to leave behind.
    QThread::sleep(60);
}

TEST_F(DataSearchExportTest, WhatAKilledExportLeftIsClearedByTheNextAndNothingElse)
{
    const QString exportRoot = QGetPictureDirPath() + "Export";
    // Starts from nothing, so whatever is there after the kill was left by the child.
    QDir(exportRoot).removeRecursively();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kKilledRootVariable, QString::fromStdString(Common::DataCenter().GetCurrentDirPath()));
    QProcess child;
    child.setProcessEnvironment(environment);
    // Starts this same test program again; the filter limits it to the child's body.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KilledExportChild.*"});
    ASSERT_TRUE(child.waitForStarted());
    // Also stops waiting when the child ends early, so a child that fails at once does not use up
    // the whole waiting time.
    ASSERT_TRUE(WaitUntil(
        [&] { return child.readAllStandardOutput().contains("writing") || child.state() == QProcess::NotRunning; }));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    // SIGKILL cannot be caught, so no destructor in the child removes its folder. Waiting here
    // makes sure that the process is gone before the next export judges what it left.
    ASSERT_TRUE(child.waitForFinished());
    const QStringList killed = QDir(exportRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ASSERT_FALSE(killed.isEmpty()) << "the killed export left its folder";

    // Beside it: what looks alike but is not an export's, an export's folder of the code before, whose owner cannot be
    // known, and an export that is still running.
    WriteFile(exportRoot + "/job-notes.txt", "mine");
    // Working folders are named "job-" and six characters. This one starts that way but is a file,
    // "job-toolong7" has eight characters after the dash, and the one under "mine" fits but is not
    // directly in the export folder. None of them may be removed.
    WriteFile(exportRoot + "/job-A1b2C3.txt", "mine");
    WriteFile(exportRoot + "/mine/job-A1b2C3/kept.txt", "mine");
    WriteFile(exportRoot + "/job-toolong7/kept.txt", "mine");
    WriteFile(TempPath("elsewhere/kept.txt"), "mine");
    // "Linked" has six characters, so the name fits, but it is a link. Following it would delete
    // kept.txt in a folder outside the export folder.
    QFile::link(TempPath("elsewhere"), exportRoot + "/job-Linked");
    WriteFile(exportRoot + "/job-Zz9Yy8/scene.jpg", "left by an export before this one's time");
    DataSearchExport runningOwner;
    Ambrel::ExportJob running(runningOwner, Target("running.zip"));
    // The folder belongs to a live job of this very process, so the export below has to spare it
    // although its name fits the pattern.
    ASSERT_TRUE(running.MakeFolder());
    // Taken once everything is in place, so it also holds the running job's entries, whose names
    // the test does not know beforehand.
    const QStringList before = QDir(exportRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

    // This ordinary export does the clearing; nothing in the test asks for it separately.
    ASSERT_TRUE(m_export.ExportVehicleExcelFile(Target(), {}, {Vehicle(1, Picture("p", "scene.jpg"))}));
    const QStringList after = QDir(exportRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : killed)
        EXPECT_FALSE(after.contains(name)) << name.toStdString();
    EXPECT_FALSE(after.contains("job-Zz9Yy8"));
    for (const char* name : {"job-notes.txt", "job-A1b2C3.txt", "mine", "job-toolong7", "job-Linked"})
        EXPECT_TRUE(after.contains(name)) << name;
    EXPECT_EQ(ReadFile(exportRoot + "/mine/job-A1b2C3/kept.txt"), "mine");
    EXPECT_EQ(ReadFile(TempPath("elsewhere/kept.txt")), "mine");
    // The running export keeps its own.
    for (const QString& name : before) {
        // Apart from the killed export's entries and the one old folder, each entry seen before
        // must still be there.
        if (!killed.contains(name) && name != "job-Zz9Yy8") {
            EXPECT_TRUE(after.contains(name)) << name.toStdString();
        }
    }
    EXPECT_TRUE(running.HasFolder());
}

} // namespace
