#include "System/Extraction/ExtractDataSearchRecord.h"
#include "Common/Archiver.h"
#include "Common/GlobalDataCenter.h"
#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "DataSearchExport/DataSearchExport.h"
#include "System/Extraction/ExtractAttRecord.h"
#include "System/Extraction/private/IntelligentConversion.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/LogCapture.h"
#include "support/SearchTables.h"
#include "support/Wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cstring>
#include <set>
#include <tuple>

namespace {

using namespace JorvSdk;

FindTime At(const QDateTime& when)
{
    return {when.date().year(), when.date().month(),  when.date().day(),
            when.time().hour(), when.time().minute(), when.time().second()};
}

/// While it lives, the search database refuses to store a vehicle with this plate, as a full or damaged one would:
/// the statement fails inside the batch's transaction.
class RefusedPlate
{
public:
    explicit RefusedPlate(const char* plate)
        : m_database(
              Common::OpenSqlite(QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + "DataSearch.db")))
    {
        EXPECT_TRUE(Common::SqliteExecute(
            m_database.get(), QByteArray("CREATE TRIGGER refuse BEFORE INSERT ON vehicle WHEN NEW.plate = '") + plate +
                                  "' BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    }
    ~RefusedPlate() { Common::SqliteExecute(m_database.get(), "DROP TRIGGER IF EXISTS refuse;"); }
    Q_DISABLE_COPY(RefusedPlate)

private:
    Common::SqliteConnection m_database;
};

class ExtractDataSearchRecordTest : public HostFixture
{
protected:
    ExtractDataSearchRecordTest()
    {
        ClearSearchTables();
        m_extractor.InitPtrInterfaceManager(nullptr);
        m_extractor.SetIsExtractPic(false);
        QObject::connect(&m_extractor, &Ambrel::ExtractDataSearchRecord::sgnExtractDataSearchTextNotify, &m_extractor,
                         [this](const QString& text) {
                             const std::lock_guard lock(m_mutex);
                             m_texts << text;
                         });
        QObject::connect(&m_extractor, &Ambrel::ExtractDataSearchRecord::sgnExtractFinish, [this] { ++m_finishes; });
    }

    qint64 AddDevice(const char* name, int type)
    {
        host::Device device{name, type};
        const qint64 id = m_host.Devices().Add(device);
        m_host.Devices().Flush();
        return id;
    }

    template <class Record>
    std::vector<boost::shared_ptr<Record>> Records(int count)
    {
        std::vector<boost::shared_ptr<Record>> records;
        for (int i = 0; i < count; ++i) {
            auto record = boost::shared_ptr<Record>(new Record());
            record->time = At(m_now.addSecs(-600 + i));
            records.push_back(record);
        }
        return records;
    }

    void Start(Ambrel::DataSearchExtractRecordType type, QVector<qint64> devices)
    {
        QString begin = m_now.addDays(-1).toString("yyyy-MM-dd hh:mm:ss");
        QString end = m_now.toString("yyyy-MM-dd hh:mm:ss");
        m_extractor.SetExtractRecordType(type);
        EXPECT_EQ(m_extractor.StartExtractRecordByDevID(begin, end, devices), -1);
    }

    QStringList Texts()
    {
        const std::lock_guard lock(m_mutex);
        return m_texts;
    }

    static int Stored(int which)
    {
        auto* db = ULVOModel::DataSearchDBManager::GetInstance();
        int total = 0;
        switch (which) {
        case 0: {
            db->QueryVehicleNum({}, total);
            break;
        }
        case 1: {
            std::vector<ULVOModel::FaceFeatureData> rows;
            db->QueryFaceFeatureData({}, rows, total);
            break;
        }
        case 2: {
            std::vector<ULVOModel::BodyFeatureData> rows;
            db->QueryBodyFeatureData({}, rows, total);
            break;
        }
        default:
            db->QueryBehaviorAnalysisNum({}, total);
        }
        return total;
    }

    host::IntelligentModule& Intelligent() { return m_host.Sdk().Intelligent(); }

    Ambrel::ExtractDataSearchRecord m_extractor;
    std::mutex m_mutex;
    QStringList m_texts;
    int m_finishes = 0;
    const QDateTime m_now = QDateTime::currentDateTime();
};

TEST_F(ExtractDataSearchRecordTest, AllKindsOfARecorderReachTheSearchTablesAndEveryFindCloses)
{
    const qint64 recorder = AddDevice("Recorder", DeviceType::NetworkRecorder);
    const qint64 server = AddDevice("Server", DeviceType::IntelligentServer);
    Intelligent().AddRecords(recorder, Records<__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX>(45));
    Intelligent().AddRecords(recorder, Records<__MEDIAFILE_FACE_DETECTION_INFO>(5));
    Intelligent().AddRecords(server, Records<__STRUCT_MEDIAFILE_HUMAN_TRAIT_INFO>(4));
    Intelligent().AddRecords(server, Records<__MEDIAFILE_IVS_EVENT_INFO>(20));
    std::vector<host::IntelligentModule::FaceRecord> faces(3);
    for (int i = 0; i < 3; ++i) {
        faces[i].info.time = At(m_now.addSecs(-60));
        faces[i].info.valid = i == 1 ? 0 : 1;
    }
    Intelligent().AddFaceRecords(recorder, faces);
    const int before[] = {Stored(0), Stored(1), Stored(2), Stored(3)};

    Start(Ambrel::DataSearchExtract_All, {recorder, server, server});
    ASSERT_TRUE(WaitUntil([&] { return m_finishes > 0; }));
    QTest::qWait(50);
    EXPECT_EQ(m_finishes, 1);
    EXPECT_EQ(Stored(0) - before[0], 45);
    EXPECT_EQ(Stored(1) - before[1], 5 + 2);
    EXPECT_EQ(Stored(2) - before[2], 4);
    EXPECT_EQ(Stored(3) - before[3], 20);
    EXPECT_EQ(Intelligent().OpenFinds(), 0);
    const QStringList texts = Texts();
    EXPECT_EQ(texts.count("Device Recorder start to extract"), 1);
    EXPECT_EQ(texts.count("Device Server start to extract"), 1); // listed twice, searched once
    EXPECT_TRUE(texts.contains("Recorder:\nHad extracted vehicle detection rec 45"));
    EXPECT_TRUE(texts.contains("Recorder:\nHad extracted attendance target recognition rec 3"));
    EXPECT_TRUE(texts.contains("Server:\nHad extracted line crossing and intrusion rec 20"));
    EXPECT_TRUE(texts.contains("Server:\nHad extracted human detection rec 4"));
}

namespace {

/// Sends each vehicle find's open message a second time, as a module that repeats itself would.
struct OpenRepeater
{
    host::IntelligentModule* module = nullptr;
    std::set<qint64> repeated; ///< Only the module's thread touches it.

    static int Callback(int, JORVSDKCBMessage* message, void* user)
    {
        auto* self = static_cast<OpenRepeater*>(user);
        if (message->type != MessageType::StartFindFaceFile)
            return 0;
        const auto& opened = *static_cast<const StartFindFaceFileMsg*>(message);
        if (opened.findType == FindType::VehicleDetection && self->repeated.insert(opened.findHandle).second)
            self->module->PostMessage(opened);
        return 0;
    }
};

} // namespace

// A repeated open message must not start a second run of pages over the same find, which would store every record
// of it twice.
TEST_F(ExtractDataSearchRecordTest, ARepeatedOpenMessageReadsTheFindOnce)
{
    const qint64 recorder = AddDevice("Recorder", DeviceType::NetworkRecorder);
    Intelligent().AddRecords(recorder, Records<__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX>(45));
    OpenRepeater repeater{&Intelligent(), {}};
    Intelligent().AddMessageCallback(&OpenRepeater::Callback, &repeater);
    const int before = Stored(0);
    const size_t pagesBefore = Intelligent().PageStarts().size();

    Start(Ambrel::DataSearchExtract_Vehicle, {recorder});
    ASSERT_TRUE(WaitUntil([&] { return m_finishes > 0; }));
    Intelligent().Flush();
    QTest::qWait(50);
    Intelligent().RemoveMessageCallback(&OpenRepeater::Callback, &repeater);
    EXPECT_EQ(repeater.repeated.size(), 1u) << "the open message was sent again";
    EXPECT_EQ(Stored(0) - before, 45);
    const std::vector<int> starts = Intelligent().PageStarts();
    EXPECT_EQ(std::vector<int>(starts.begin() + long(pagesBefore), starts.end()), (std::vector<int>{0, 20, 40}));
    EXPECT_TRUE(Texts().contains("Recorder:\nHad extracted vehicle detection rec 45"));
}

TEST_F(ExtractDataSearchRecordTest, CamerasAreNotSearchedAndAFailedFindSaysSoWithItsCount)
{
    const qint64 camera = AddDevice("Camera", DeviceType::Camera);
    Start(Ambrel::DataSearchExtract_Vehicle, {camera});
    QTest::qWait(50);
    EXPECT_EQ(m_finishes, 0);
    EXPECT_TRUE(Texts().isEmpty());

    const qint64 refusing = AddDevice("Refusing", DeviceType::NetworkRecorder);
    Intelligent().SetFaceBehaviour(refusing, {true, -1});
    Start(Ambrel::DataSearchExtract_Vehicle, {refusing});
    ASSERT_TRUE(WaitUntil([&] { return m_finishes == 1; }));
    // The failure first, then how far the find came.
    const QStringList texts = Texts();
    const int failure = texts.indexOf("Refusing Failed to get Data!");
    ASSERT_GE(failure, 0);
    EXPECT_GT(texts.indexOf("Refusing:\nHad extracted vehicle detection rec 0"), failure);
}

TEST_F(ExtractDataSearchRecordTest, TwoRecordersInterleavedWithAnAttendanceRunStoreEveryRecordOnce)
{
    const qint64 first = AddDevice("First", DeviceType::NetworkRecorder);
    host::Device second{"Second", DeviceType::IntelligentServer};
    second.faceRecognition = true;
    const qint64 secondId = m_host.Devices().Add(second);
    m_host.Devices().Flush();
    for (qint64 device : {first, secondId}) {
        Intelligent().AddRecords(device, Records<__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX>(30));
        Intelligent().AddRecords(device, Records<__MEDIAFILE_IVS_EVENT_INFO>(7));
    }
    std::vector<host::IntelligentModule::FaceRecord> faces(26);
    for (auto& face : faces) {
        face.info.time = At(m_now.addSecs(-120));
        face.info.valid = 1;
        std::strcpy(face.info.userId, "U1");
    }
    ULVOModel::_PERSON person;
    person.strCode = "U1";
    m_host.Persons().AddPerson(person);
    Intelligent().AddFaceRecords(secondId, faces);
    m_host.Logic().AccessRecords().SetAttendancePoints({{secondId, 0}});
    const int before[] = {Stored(0), Stored(1), Stored(3)};

    Ambrel::ExtractAttRecord attendance;
    attendance.InitPtrInterfaceManager(nullptr);
    attendance.SetManualInsertEnable(true);
    QString begin = m_now.addDays(-1).toString("yyyy-MM-dd hh:mm:ss");
    QString end = m_now.toString("yyyy-MM-dd hh:mm:ss");
    ASSERT_EQ(attendance.StartExtractRecordByDevID(begin, end, secondId), 0);
    Start(Ambrel::DataSearchExtract_All, {first, secondId});

    ASSERT_TRUE(WaitUntil([&] { return m_finishes > 0 && !attendance.ExtractRuning(); }));
    QTest::qWait(50);
    EXPECT_EQ(Stored(0) - before[0], 60);
    EXPECT_EQ(Stored(1) - before[1], 26);
    EXPECT_EQ(Stored(3) - before[2], 14);
    std::vector<ULVOLogic::tagAccessAttendanceData> rows;
    attendance.GetExtractDataVec(rows);
    EXPECT_EQ(rows.size(), 26u); // the attendance run read its own find, not the search's
    EXPECT_EQ(Intelligent().OpenFinds(), 0);
    EXPECT_EQ(m_finishes, 1);
}

TEST_F(ExtractDataSearchRecordTest, PicturesAreCopiedToTheRowsLocalPathsAndTheExportPacksThem)
{
    const qint64 recorder = AddDevice("Recorder", DeviceType::NetworkRecorder);
    Intelligent().SetPictureFolder(TempPath("recorder-pictures"));
    Intelligent().AddRecords(recorder, Records<__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX>(3));
    Intelligent().AddRecords(recorder, Records<__STRUCT_MEDIAFILE_HUMAN_TRAIT_INFO>(2));
    auto gone = Records<__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX>(1);
    std::strcpy(gone.front()->scenePath, "/nowhere/scene.jpg");
    Intelligent().AddRecords(recorder, gone);
    m_extractor.SetIsExtractPic(true);

    Start(Ambrel::DataSearchExtract_All, {recorder});
    ASSERT_TRUE(WaitUntil([&] { return m_finishes > 0; }));
    QTest::qWait(50);

    auto* db = ULVOModel::DataSearchDBManager::GetInstance();
    ULVOModel::QueryVehicleDataParam vehicles;
    vehicles.vecChannels = {{std::to_string(recorder), "0"}};
    vehicles.nPageSize = 100;
    std::vector<ULVOModel::tagVehicleData> cars;
    int total = 0;
    ASSERT_EQ(db->QueryVehicleData(vehicles, cars, total), 0);
    ASSERT_EQ(cars.size(), 4u);
    int copied = 0;
    for (const auto& car : cars) {
        // A picture that could not be fetched leaves no local name, which another record's picture could take.
        if (car.strScenePicUrl == "/nowhere/scene.jpg") {
            EXPECT_EQ(car.strScenePicPath, "");
            continue;
        }
        ASSERT_FALSE(car.strScenePicPath.empty());
        EXPECT_NE(car.strScenePicPath, car.strScenePicUrl);
        const QByteArray reported = ReadFile(QString::fromStdString(car.strScenePicUrl));
        ASSERT_FALSE(reported.isEmpty());
        EXPECT_EQ(ReadFile(QString::fromStdString(car.strScenePicPath)), reported);
        ++copied;
    }
    EXPECT_EQ(copied, 3);
    ULVOModel::tagBodyFeatureSearchCondition people;
    people.vecChannels = vehicles.vecChannels;
    std::vector<ULVOModel::BodyFeatureData> bodies;
    ASSERT_EQ(db->QueryBodyFeatureData(people, bodies, total), 0);
    ASSERT_EQ(bodies.size(), 2u);
    for (const auto& body : bodies) {
        EXPECT_EQ(ReadFile(QString::fromStdString(body.strScenePicPath)),
                  ReadFile(QString::fromStdString(body.strScenePicUrl)));
        EXPECT_EQ(ReadFile(QString::fromStdString(body.strBodyPicPath)),
                  ReadFile(QString::fromStdString(body.strBodyPicUrl)));
        EXPECT_TRUE(QFileInfo(QString::fromStdString(body.strBodyPicPath)).isFile());
    }

    Ambrel::DataSearchExport exporter;
    const QString archive = TempPath("vehicles.zip");
    ASSERT_TRUE(exporter.ExportVehicleExcelFile(archive, vehicles, {}));
    const QString unpacked = TempPath("vehicles");
    ASSERT_TRUE(Archiver().Extract(archive, unpacked));
    QDirIterator found(unpacked, {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    int packed = 0;
    for (; found.hasNext(); found.next())
        ++packed;
    EXPECT_EQ(packed, 3);
    QFile::remove(archive);
    QDir(unpacked).removeRecursively();
}

TEST_F(ExtractDataSearchRecordTest, RecordsOfOnePageCapturedInOneSecondKeepPicturesOfTheirOwn)
{
    const qint64 recorder = AddDevice("Recorder", DeviceType::NetworkRecorder);
    Intelligent().SetPictureFolder(TempPath("recorder-pictures"));
    auto people = Records<__STRUCT_MEDIAFILE_HUMAN_TRAIT_INFO>(3);
    for (auto& person : people)
        person->time = people.front()->time;
    Intelligent().AddRecords(recorder, people);
    m_extractor.SetIsExtractPic(true);

    Start(Ambrel::DataSearchExtract_Human, {recorder});
    ASSERT_TRUE(WaitUntil([&] { return m_finishes > 0; }));
    QTest::qWait(50);
    ULVOModel::tagBodyFeatureSearchCondition condition;
    condition.vecChannels = {{std::to_string(recorder), "0"}};
    std::vector<ULVOModel::BodyFeatureData> bodies;
    int total = 0;
    ASSERT_EQ(ULVOModel::DataSearchDBManager::GetInstance()->QueryBodyFeatureData(condition, bodies, total), 0);
    ASSERT_EQ(bodies.size(), 3u);
    QSet<QString> local;
    for (const auto& body : bodies) {
        for (const auto& [reported, copy] : {std::pair(body.strScenePicUrl, body.strScenePicPath),
                                             std::pair(body.strBodyPicUrl, body.strBodyPicPath)}) {
            local << QString::fromStdString(copy);
            const QByteArray picture = ReadFile(QString::fromStdString(reported));
            ASSERT_FALSE(picture.isEmpty());
            EXPECT_EQ(ReadFile(QString::fromStdString(copy)), picture);
        }
    }
    EXPECT_EQ(local.size(), 6);
}

TEST_F(ExtractDataSearchRecordTest, OnlyPicturesInsideTheSdksPictureFolderAreCopied)
{
    const qint64 recorder = AddDevice("Recorder", DeviceType::NetworkRecorder);
    const QString folder = TempPath("sdk-pictures");
    Intelligent().SetPictureFolder(folder);
    const QString secret = TempPath("secret.txt");
    WriteFile(secret, "not a picture for the export");
    WriteFile(folder + "-evil/scene.jpg", "beside the folder, with its name as a prefix");
    QDir().mkpath(folder + "/sub");
    QFile::remove(folder + "/link.jpg");
    ASSERT_TRUE(QFile::link(secret, folder + "/link.jpg"));
    WriteFile(folder + "/sub/inside.jpg", "a picture of the device's");
    const QStringList named = {secret,
                               folder + "/../secret.txt",
                               folder + "/sub/../../secret.txt",
                               folder + "-evil/scene.jpg",
                               folder + "/link.jpg",
                               folder + "/sub/../sub/inside.jpg"};
    auto cars = Records<__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX>(named.size());
    for (int i = 0; i < named.size(); ++i)
        qstrncpy(cars[size_t(i)]->scenePath, QFile::encodeName(named[i]).constData(),
                 sizeof cars[size_t(i)]->scenePath);
    Intelligent().AddRecords(recorder, cars);
    m_extractor.SetIsExtractPic(true);
    const LogCapture log;
    const int refusedBefore = log.Count("outside the SDK's picture folder");

    Start(Ambrel::DataSearchExtract_Vehicle, {recorder});
    ASSERT_TRUE(WaitUntil([&] { return m_finishes > 0; }));
    QTest::qWait(50);
    ULVOModel::QueryVehicleDataParam condition;
    condition.vecChannels = {{std::to_string(recorder), "0"}};
    condition.nPageSize = 100;
    std::vector<ULVOModel::tagVehicleData> rows;
    int total = 0;
    ASSERT_EQ(ULVOModel::DataSearchDBManager::GetInstance()->QueryVehicleData(condition, rows, total), 0);
    ASSERT_EQ(rows.size(), size_t(named.size()));
    QStringList copied;
    for (const auto& row : rows) {
        if (!row.strScenePicPath.empty())
            copied << QString::fromStdString(row.strScenePicUrl);
        EXPECT_NE(ReadFile(QString::fromStdString(row.strScenePicPath)).toStdString(), "not a picture for the export");
    }
    EXPECT_EQ(copied.join('\n').toStdString(), (folder + "/sub/../sub/inside.jpg").toStdString());
    EXPECT_EQ(log.Count("outside the SDK's picture folder") - refusedBefore, 5);
}

namespace {

/// A condition record as its layout gives it: `size` bytes of 0 but for the fields named, each at its offset and of
/// its width, and the two times of the window.
QByteArray Layout(int size, int beginAt, int endAt, std::vector<std::tuple<int, int, int>> fields)
{
    QByteArray bytes(size, '\0');
    const auto put = [&bytes](int offset, int width, int value) {
        for (int i = 0; i < width; ++i)
            bytes[offset + i] = char(quint32(value) >> (8 * i));
    };
    put(0, 4, size);
    const int times[2][6] = {{2024, 3, 5, 7, 8, 9}, {2024, 3, 6, 10, 11, 12}};
    for (int i = 0; i < 6; ++i) {
        put(beginAt + 4 * i, 4, times[0][i]);
        put(endAt + 4 * i, 4, times[1][i]);
    }
    for (const auto& [offset, width, value] : fields)
        put(offset, width, value);
    return bytes;
}

} // namespace

TEST_F(ExtractDataSearchRecordTest, EachFindConditionCarriesEveryFieldOfItsLayout)
{
    const qint64 recorder = AddDevice("Recorder", DeviceType::NetworkRecorder);
    QString begin = "2024-03-05 07:08:09";
    QString end = "2024-03-06 10:11:12";
    m_extractor.SetExtractRecordType(Ambrel::DataSearchExtract_All);
    m_extractor.StartExtractRecordByDevID(begin, end, QVector<qint64>{recorder});
    ASSERT_TRUE(WaitUntil([&] { return m_finishes > 0; }));

    const QByteArray faceRecognition = Layout(15504, 4, 28,
                                              {{312, 4, 1},
                                               {2568, 4, -1},
                                               {10768, 4, 1},
                                               {12803, 1, 1},
                                               {13432, 4, -1},
                                               {13444, 4, 0},
                                               {13448, 4, 200},
                                               {13452, 4, 1},
                                               {15488, 4, 1},
                                               {15492, 4, 0},
                                               {15496, 4, 100},
                                               {15500, 4, 1}});
    EXPECT_EQ(Intelligent().LastCondition(FindType::FaceRecognition).toHex().toStdString(),
              faceRecognition.toHex().toStdString());
    EXPECT_EQ(Intelligent().LastCondition(FindType::FaceDetection),
              Layout(276, 8, 32, {{4, 4, -1}, {116, 4, 1}, {120, 4, 0}, {124, 4, 200}}));
    QByteArray vehicle = Layout(312, 12, 36, {{8, 4, -1}, {60, 4, 1}});
    const QByteArray sentVehicle = Intelligent().LastCondition(FindType::VehicleDetection);
    ASSERT_EQ(sentVehicle.size(), vehicle.size());
    vehicle.replace(4, 4, sentVehicle.mid(4, 4)); // padding, of any value
    EXPECT_EQ(sentVehicle, vehicle);
    EXPECT_EQ(Intelligent().LastCondition(FindType::HumanDetection),
              Layout(144, 8, 32, {{4, 4, -1}, {136, 4, 0}, {140, 4, 200}}));
    EXPECT_EQ(Intelligent().LastCondition(FindType::IvsEvent),
              Layout(1684, 8, 32, {{4, 4, -1}, {56, 4, 1}, {64, 4, 2}, {1088, 4, 1}}));
}

TEST_F(ExtractDataSearchRecordTest, WithoutPicturesNothingIsCopied)
{
    const qint64 recorder = AddDevice("Recorder", DeviceType::NetworkRecorder);
    Intelligent().SetPictureFolder(TempPath("recorder-pictures"));
    Intelligent().AddRecords(recorder, Records<__MEDIAFILE_IVS_EVENT_INFO>(2));
    const QDir copies(QGetPictureDirPath() + "DataSearchPic");
    const QStringList before = copies.entryList(QDir::Files);
    Start(Ambrel::DataSearchExtract_All, {recorder});
    ASSERT_TRUE(WaitUntil([&] { return m_finishes > 0; }));
    QTest::qWait(50);
    ULVOModel::BehaviorAnalysisParam events;
    events.vecChannels = {{std::to_string(recorder), "0"}};
    std::vector<ULVOModel::tagBehaviorAnalysisData> rows;
    int total = 0;
    ASSERT_EQ(ULVOModel::DataSearchDBManager::GetInstance()->QueryBehaviorAnalysisData(events, rows, total), 0);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        EXPECT_EQ(row.strPicPath, "");
        EXPECT_EQ(row.strPicUrl, "");
    }
    EXPECT_EQ(copies.entryList(QDir::Files), before);
}

// The leak it guards against shows under the address sanitizer, which fails the run at exit.
TEST_F(ExtractDataSearchRecordTest, ExtractorsGoneWithAFacePageStillQueuedFreeIt)
{
    host::Device device{"Recorder", DeviceType::NetworkRecorder};
    device.faceRecognition = true;
    const qint64 recorder = m_host.Devices().Add(device);
    m_host.Devices().Flush();
    std::vector<host::IntelligentModule::FaceRecord> faces(25);
    for (auto& face : faces) {
        face.info.time = At(m_now.addSecs(-60));
        face.info.valid = 1;
    }
    Intelligent().AddFaceRecords(recorder, faces);
    QString begin = m_now.addDays(-1).toString("yyyy-MM-dd hh:mm:ss");
    QString end = m_now.toString("yyyy-MM-dd hh:mm:ss");

    const auto holdTheFirstPage = [&] {
        const size_t asked = Intelligent().PageStarts().size();
        // Stops as soon as the page is asked for, before its answer can be taken from the queue.
        EXPECT_TRUE(WaitUntil([&] { return Intelligent().PageStarts().size() > asked; }));
        Intelligent().Flush();
    };
    {
        auto search = std::make_unique<Ambrel::ExtractDataSearchRecord>();
        search->InitPtrInterfaceManager(nullptr);
        search->SetIsExtractPic(false);
        search->SetExtractRecordType(Ambrel::DataSearchExtract_Face);
        search->StartExtractRecordByDevID(begin, end, QVector<qint64>{recorder});
        holdTheFirstPage();
    }
    {
        auto attendance = std::make_unique<Ambrel::ExtractAttRecord>();
        attendance->InitPtrInterfaceManager(nullptr);
        ASSERT_EQ(attendance->StartExtractRecordByDevID(begin, end, std::vector<qint64>{recorder}), 0);
        holdTheFirstPage();
    }
    QTest::qWait(20);
    EXPECT_EQ(Intelligent().OpenFinds(), 0);
}

TEST_F(ExtractDataSearchRecordTest, AFailedWriteStoresNoneOfItsPageAndIsLoggedNotCalledExtracted)
{
    const qint64 recorder = AddDevice("Recorder", DeviceType::NetworkRecorder);
    auto cars = Records<__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX>(5);
    for (size_t i = 0; i < cars.size(); ++i)
        std::strcpy(cars[i]->plateNumber, i == 3 ? "REFUSED" : "KEPT");
    Intelligent().AddRecords(recorder, cars);
    Intelligent().AddRecords(recorder, Records<__MEDIAFILE_IVS_EVENT_INFO>(3));
    const int before[] = {Stored(0), Stored(3)};
    const LogCapture log;
    const RefusedPlate refused("REFUSED");

    Start(Ambrel::DataSearchExtract_All, {recorder});
    ASSERT_TRUE(WaitUntil([&] { return m_finishes > 0; }));
    QTest::qWait(50);
    EXPECT_EQ(m_finishes, 1);
    // The three cars before the refused one went in the same transaction, and are taken back with it.
    EXPECT_EQ(Stored(0) - before[0], 0);
    EXPECT_EQ(Stored(3) - before[1], 3);
    EXPECT_EQ(log.Count("Writing the search records of device " + QByteArray::number(recorder) + " failed"), 1);
    const QStringList texts = Texts();
    EXPECT_FALSE(texts.join('|').contains("vehicle detection")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Recorder:\nHad extracted line crossing and intrusion rec 3"));
    EXPECT_EQ(Intelligent().OpenFinds(), 0);
}

TEST_F(ExtractDataSearchRecordTest, AnUnreadableWindowIsRefusedBeforeAnyDeviceIsAsked)
{
    const qint64 recorder = AddDevice("Recorder", DeviceType::NetworkRecorder);
    Intelligent().AddRecords(recorder, Records<__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX>(2));
    const QString from = m_now.addDays(-1).toString("yyyy-MM-dd hh:mm:ss");
    const QString to = m_now.toString("yyyy-MM-dd hh:mm:ss");
    const int before = Stored(0);
    m_extractor.SetExtractRecordType(Ambrel::DataSearchExtract_Vehicle);
    const struct
    {
        QString begin;
        QString end;
    } windows[] = {{"", to},
                   {from, ""},
                   {"yesterday", to},
                   {from, "2026-13-01 00:00:00"},
                   {"2026-02-30 10:00:00", to},
                   {m_now.addDays(-1).toString("yyyy-MM-dd hh:mm"), to},
                   {m_now.addDays(-1).toString(Qt::ISODate), to}};
    for (auto window : windows)
        EXPECT_EQ(m_extractor.StartExtractRecordByDevID(window.begin, window.end, QVector<qint64>{recorder}), -1);
    QTest::qWait(50);
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
    EXPECT_TRUE(Intelligent().PageStarts().empty());
    EXPECT_EQ(m_finishes, 0);
    EXPECT_EQ(Stored(0), before);

    // The same device with a readable window.
    Start(Ambrel::DataSearchExtract_Vehicle, {recorder});
    ASSERT_TRUE(WaitUntil([&] { return m_finishes == 1; }));
    EXPECT_EQ(Stored(0) - before, 2);
}

TEST(IntelligentConversionTest, AttributesFollowTheirTables)
{
    using namespace IntelligentConversion;
    const PictureNaming none;

    STRUCT_MEDIAFILE_FACERECOGNITION_INFO face;
    face.gender = 2;
    face.mask = 2;
    face.beard = 3;
    face.glasses = 1;
    auto row = FromFaceRecognition(face, none);
    EXPECT_EQ(row.nGender, 1);
    EXPECT_EQ(row.nMask, 3);
    EXPECT_EQ(row.nBeard, 2);
    EXPECT_EQ(row.nGlasses, 2);
    EXPECT_EQ(row.nEventType, kFaceRecognitionEvent);
    face.mask = 0;
    face.beard = 0;
    row = FromFaceRecognition(face, none);
    EXPECT_EQ(row.nMask, 1);
    EXPECT_EQ(row.nBeard, 0);

    __MEDIAFILE_FACE_DETECTION_INFO detected;
    detected.glasses = 1;
    EXPECT_EQ(FromFaceDetection(detected, none).nGlasses, 3);
    detected.glasses = 2;
    EXPECT_EQ(FromFaceDetection(detected, none).nGlasses, 2);

    __STRUCT_MEDIAFILE_HUMAN_TRAIT_INFO human;
    human.hat = 1;
    human.trousers = 3;
    human.trousersColor = 12;
    human.coatColor = 12;
    const auto body = FromHuman(human, none);
    EXPECT_EQ(body.nHat, 2);
    EXPECT_EQ(body.nTrousers, 4);
    EXPECT_EQ(body.nTrousersColor, -1);
    EXPECT_EQ(body.nCoatColor, 0);

    __MEDIAFILE_IVS_EVENT_INFO ivs;
    ivs.ruleType = 2;
    EXPECT_EQ(FromIvsEvent(ivs, none, {}).nEventType, 302);

    __STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX car;
    std::strcpy(car.vehicleColor, "no such colour");
    const auto vehicle = FromVehicle(car, none);
    EXPECT_EQ(vehicle.nVehicleType, 0);
    EXPECT_EQ(vehicle.nVehicleColor, 99);
}

TEST(IntelligentConversionTest, PictureNamesAreSpacePaddedAndOnlyIvsEventsNameTheirPlaceInThePage)
{
    using namespace IntelligentConversion;
    const FindTime capture{2020, 3, 5, 8, 7, 6};
    PictureNaming naming{true, "/pics", 7, 3, 1000};

    __STRUCT_MEDIAFILE_HUMAN_TRAIT_INFO human;
    human.time = capture;
    std::strcpy(human.capturePath, "  /dev/scene.jpg ");
    std::strcpy(human.bodyPath, "/dev/body.jpg");
    const auto body = FromHuman(human, naming);
    EXPECT_EQ(body.strScenePicUrl, "/dev/scene.jpg");
    EXPECT_EQ(body.strScenePicPath, "/pics/7_2020 3 5 8 7 6-1000-0.jpg");
    EXPECT_EQ(body.strBodyPicPath, "/pics/7_2020 3 5 8 7 6-1000-1.jpg");

    STRUCT_MEDIAFILE_FACERECOGNITION_INFO recognised;
    recognised.time = capture;
    recognised.capturePresent = 1;
    std::strcpy(recognised.capturePath, "/dev/scene.jpg");
    std::strcpy(recognised.facePath, "/dev/face.jpg");
    EXPECT_EQ(FromFaceRecognition(recognised, naming).strFacePicPath, "/pics/7_2020 3 5 8 7 6-1000-1.jpg");
    __MEDIAFILE_FACE_DETECTION_INFO detected;
    detected.time = capture;
    std::strcpy(detected.scenePath, "/dev/scene.jpg");
    EXPECT_EQ(FromFaceDetection(detected, naming).strScenePicPath, "/pics/7_2020 3 5 8 7 6-1000-0.jpg");
    __STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX vehicle;
    vehicle.time = capture;
    std::strcpy(vehicle.scenePath, "/dev/scene.jpg");
    EXPECT_EQ(FromVehicle(vehicle, naming).strScenePicPath, "/pics/7_2020 3 5 8 7 6-1000-0.jpg");
    __MEDIAFILE_IVS_EVENT_INFO ivs;
    ivs.time = capture;
    std::strcpy(ivs.picturePath, "/dev/event.jpg");
    EXPECT_EQ(FromIvsEvent(ivs, naming, {}).strPicPath, "/pics/7_2020 3 5 8 7 6-1000-3-0.jpg");

    // An unterminated text is read only up to its field's end.
    __STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX car;
    std::memset(car.plateNumber, 'A', sizeof car.plateNumber);
    EXPECT_EQ(FromVehicle(car, {}).strPlateNumber, std::string(sizeof car.plateNumber, 'A'));

    naming.wanted = false;
    EXPECT_TRUE(FromHuman(human, naming).strScenePicPath.empty());
    EXPECT_TRUE(FromHuman(human, naming).strScenePicUrl.empty());
}

} // namespace
