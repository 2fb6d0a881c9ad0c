#include "ULVOModel/DataSearchDBManager.h"

#include "Common/GlobalDataCenter.h"
#include "Common/Sqlite.h"
#include "kalp/Log.h"

#include <QMutex>

#include <atomic>

namespace ULVOModel {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = -1;
constexpr int kBadPage = -2;

std::atomic<sqlite3*> g_alarmLog{nullptr};

constexpr char kSchema[] = R"(
CREATE TABLE IF NOT EXISTS behavior (
    id INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT, channel_no TEXT, channel_name TEXT, time TEXT,
    event_type INTEGER, second_type INTEGER, remark TEXT, state INTEGER, rule_id INTEGER,
    pic_path TEXT, pic_path2 TEXT, pic_path3 TEXT, pic_url TEXT, pic_url2 TEXT, pic_url3 TEXT);
CREATE INDEX IF NOT EXISTS behavior_time ON behavior (time, id);
CREATE TABLE IF NOT EXISTS vehicle (
    id INTEGER PRIMARY KEY AUTOINCREMENT, channel_no TEXT, device_id TEXT, channel_name TEXT, time TEXT,
    plate TEXT, vehicle_type INTEGER, brand INTEGER, vehicle_color INTEGER, plate_color INTEGER,
    attribute1 INTEGER, attribute2 INTEGER, attribute3 INTEGER,
    scene_pic TEXT, vehicle_pic TEXT, pic_path3 TEXT, scene_url TEXT, pic_url2 TEXT, pic_url3 TEXT);
CREATE INDEX IF NOT EXISTS vehicle_time ON vehicle (time, id);
CREATE TABLE IF NOT EXISTS face (
    id INTEGER PRIMARY KEY AUTOINCREMENT, channel_no TEXT, device_id TEXT, channel_name TEXT, time TEXT,
    event_type INTEGER, similarity INTEGER, age INTEGER, gender INTEGER, mask INTEGER, beard INTEGER,
    glasses INTEGER, attribute INTEGER,
    scene_pic TEXT, face_pic TEXT, pic_path3 TEXT, scene_url TEXT, face_url TEXT, pic_url3 TEXT);
CREATE INDEX IF NOT EXISTS face_time ON face (time, id);
CREATE TABLE IF NOT EXISTS body (
    id INTEGER PRIMARY KEY AUTOINCREMENT, channel_no TEXT, device_id TEXT, event_type INTEGER, channel_name TEXT,
    time TEXT, attribute INTEGER, gender INTEGER, hat INTEGER, coat INTEGER, trousers INTEGER, bag INTEGER,
    coat_color INTEGER, trousers_color INTEGER,
    scene_pic TEXT, body_pic TEXT, pic_path3 TEXT, scene_url TEXT, body_url TEXT, pic_url3 TEXT);
CREATE INDEX IF NOT EXISTS body_time ON body (time, id);
)";

/// The connection to the search database of the present data root, opened on first use.
sqlite3* Database()
{
    static QMutex mutex;
    static Common::SqliteConnection connection;
    static QString openPath;

    const QMutexLocker lock(&mutex);
    const QString path = QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + "DataSearch.db");
    if (connection && path == openPath)
        return connection.get();
    connection.reset();
    openPath = path;
    Common::SqliteConnection opened = Common::OpenSqlite(path);
    if (opened && Common::SqliteExecute(opened.get(), kSchema))
        connection = std::move(opened);
    return connection.get();
}

std::string Text(const Common::SqliteStatement& query, int column)
{
    const QByteArray bytes = query.Blob(column);
    return std::string(bytes.constData(), size_t(bytes.size()));
}

/// The WHERE clause of a condition, with its values in the order of their placeholders.
struct Filter
{
    QByteArray sql = " WHERE 1";
    std::vector<std::string> texts;
    std::vector<qint64> numbers; ///< Bound after the texts.
    QByteArray numberSql;
};

Filter CommonFilter(const SearchCondition& condition)
{
    Filter filter;
    if (!condition.strBeginTime.empty()) {
        filter.sql += " AND time >= ?";
        filter.texts.push_back(condition.strBeginTime);
    }
    if (!condition.strEndTime.empty()) {
        filter.sql += " AND time <= ?";
        filter.texts.push_back(condition.strEndTime);
    }
    if (!condition.vecChannels.empty()) {
        QByteArray any;
        for (const SearchChannel& channel : condition.vecChannels) {
            any += any.isEmpty() ? "" : " OR ";
            any += "(device_id = ? AND channel_no = ?)";
            filter.texts.push_back(channel.strDeviceId);
            filter.texts.push_back(channel.strChannelNo);
        }
        filter.sql += " AND (" + any + ")";
    }
    return filter;
}

Filter FilterOf(const BehaviorAnalysisParam& condition)
{
    Filter filter = CommonFilter(condition);
    if (!condition.vecEventTypes.empty()) {
        QByteArray marks;
        for (int type : condition.vecEventTypes) {
            marks += marks.isEmpty() ? "?" : ",?";
            filter.numbers.push_back(type);
        }
        filter.numberSql = " AND event_type IN (" + marks + ")";
    }
    return filter;
}

Filter FilterOf(const QueryVehicleDataParam& condition)
{
    Filter filter = CommonFilter(condition);
    if (!condition.strPlateNumber.empty()) {
        filter.sql += " AND instr(plate, ?) > 0";
        filter.texts.push_back(condition.strPlateNumber);
    }
    return filter;
}

template <typename Condition>
Filter GenderFilter(const Condition& condition)
{
    Filter filter = CommonFilter(condition);
    if (condition.nGender >= 0) {
        filter.numberSql = " AND gender = ?";
        filter.numbers.push_back(condition.nGender);
    }
    return filter;
}

Filter FilterOf(const tagFaceFeatureSearchCondition& condition)
{
    return GenderFilter(condition);
}

Filter FilterOf(const tagBodyFeatureSearchCondition& condition)
{
    return GenderFilter(condition);
}

void BindFilter(Common::SqliteStatement& query, const Filter& filter)
{
    for (const std::string& text : filter.texts)
        query.Add(text);
    for (qint64 number : filter.numbers)
        query.Add(number);
}

template <typename Condition>
int Count(const char* table, const Condition& condition, int& total)
{
    sqlite3* database = Database();
    if (!database)
        return kFailed;
    const Filter filter = FilterOf(condition);
    const QByteArray sql = "SELECT count(*) FROM " + QByteArray(table) + filter.sql + filter.numberSql;
    Common::SqliteStatement query(database, sql.constData());
    query.Bind();
    BindFilter(query, filter);
    if (!query.Next()) {
        KALP_LOG(Error, "Counting the %s records failed", table);
        return kFailed;
    }
    total = query.Int(0);
    return kOk;
}

// The columns of each table after its id, in the order of the row's fields.
constexpr char kBehaviorColumns[] =
    "device_id, channel_no, channel_name, time, event_type, second_type, remark, state, "
    "rule_id, pic_path, pic_path2, pic_path3, pic_url, pic_url2, pic_url3";
constexpr char kVehicleColumns[] = "channel_no, device_id, channel_name, time, plate, vehicle_type, brand, "
                                   "vehicle_color, plate_color, attribute1, attribute2, attribute3, scene_pic, "
                                   "vehicle_pic, pic_path3, scene_url, pic_url2, pic_url3";
constexpr char kFaceColumns[] = "channel_no, device_id, channel_name, time, event_type, similarity, age, gender, mask, "
                                "beard, glasses, attribute, scene_pic, face_pic, pic_path3, scene_url, face_url, "
                                "pic_url3";
constexpr char kBodyColumns[] = "channel_no, device_id, event_type, channel_name, time, attribute, gender, hat, coat, "
                                "trousers, bag, coat_color, trousers_color, scene_pic, body_pic, pic_path3, scene_url, "
                                "body_url, pic_url3";

void Read(const Common::SqliteStatement& q, tagBehaviorAnalysisData& row)
{
    row.nId = q.Int64(0);
    row.strDeviceId = Text(q, 1);
    row.strChannelNo = Text(q, 2);
    row.strChannelName = Text(q, 3);
    row.strTime = Text(q, 4);
    row.nEventType = q.Int(5);
    row.nSecondType = q.Int(6);
    row.strRemark = Text(q, 7);
    row.nState = q.Int(8);
    row.nRuleId = q.Int(9);
    row.strPicPath = Text(q, 10);
    row.strPicPath2 = Text(q, 11);
    row.strPicPath3 = Text(q, 12);
    row.strPicUrl = Text(q, 13);
    row.strPicUrl2 = Text(q, 14);
    row.strPicUrl3 = Text(q, 15);
}

void Read(const Common::SqliteStatement& q, tagVehicleData& row)
{
    row.nId = q.Int64(0);
    row.strChannelNo = Text(q, 1);
    row.strDeviceId = Text(q, 2);
    row.strChannelName = Text(q, 3);
    row.strTime = Text(q, 4);
    row.strPlateNumber = Text(q, 5);
    row.nVehicleType = q.Int(6);
    row.nVehicleBrand = q.Int(7);
    row.nVehicleColor = q.Int(8);
    row.nPlateColor = q.Int(9);
    for (int i = 0; i < 3; ++i)
        row.nAttribute[i] = q.Int(10 + i);
    row.strScenePicPath = Text(q, 13);
    row.strVehiclePicPath = Text(q, 14);
    row.strPicPath3 = Text(q, 15);
    row.strScenePicUrl = Text(q, 16);
    row.strPicUrl2 = Text(q, 17);
    row.strPicUrl3 = Text(q, 18);
}

void Read(const Common::SqliteStatement& q, FaceFeatureData& row)
{
    row.strChannelNo = Text(q, 1);
    row.strDeviceId = Text(q, 2);
    row.strChannelName = Text(q, 3);
    row.strCaptureTime = Text(q, 4);
    row.nEventType = q.Int(5);
    row.nSimilarity = q.Int(6);
    row.nAge = q.Int(7);
    row.nGender = q.Int(8);
    row.nMask = q.Int(9);
    row.nBeard = q.Int(10);
    row.nGlasses = q.Int(11);
    row.nAttribute = q.Int(12);
    row.strScenePicPath = Text(q, 13);
    row.strFacePicPath = Text(q, 14);
    row.strPicPath3 = Text(q, 15);
    row.strScenePicUrl = Text(q, 16);
    row.strFacePicUrl = Text(q, 17);
    row.strPicUrl3 = Text(q, 18);
}

void Read(const Common::SqliteStatement& q, BodyFeatureData& row)
{
    row.strChannelNo = Text(q, 1);
    row.strDeviceId = Text(q, 2);
    row.nEventType = q.Int(3);
    row.strChannelName = Text(q, 4);
    row.strCaptureTime = Text(q, 5);
    row.nAttribute = q.Int(6);
    row.nGender = q.Int(7);
    row.nHat = q.Int(8);
    row.nCoat = q.Int(9);
    row.nTrousers = q.Int(10);
    row.nBag = q.Int(11);
    row.nCoatColor = q.Int(12);
    row.nTrousersColor = q.Int(13);
    row.strScenePicPath = Text(q, 14);
    row.strBodyPicPath = Text(q, 15);
    row.strPicPath3 = Text(q, 16);
    row.strScenePicUrl = Text(q, 17);
    row.strBodyPicUrl = Text(q, 18);
    row.strPicUrl3 = Text(q, 19);
}

void Bind(Common::SqliteStatement& q, const tagBehaviorAnalysisData& r)
{
    q.Bind(r.strDeviceId, r.strChannelNo, r.strChannelName, r.strTime, r.nEventType, r.nSecondType, r.strRemark,
           r.nState, r.nRuleId, r.strPicPath, r.strPicPath2, r.strPicPath3, r.strPicUrl, r.strPicUrl2, r.strPicUrl3);
}

void Bind(Common::SqliteStatement& q, const tagVehicleData& r)
{
    q.Bind(r.strChannelNo, r.strDeviceId, r.strChannelName, r.strTime, r.strPlateNumber, r.nVehicleType,
           r.nVehicleBrand, r.nVehicleColor, r.nPlateColor, r.nAttribute[0], r.nAttribute[1], r.nAttribute[2],
           r.strScenePicPath, r.strVehiclePicPath, r.strPicPath3, r.strScenePicUrl, r.strPicUrl2, r.strPicUrl3);
}

void Bind(Common::SqliteStatement& q, const FaceFeatureData& r)
{
    q.Bind(r.strChannelNo, r.strDeviceId, r.strChannelName, r.strCaptureTime, r.nEventType, r.nSimilarity, r.nAge,
           r.nGender, r.nMask, r.nBeard, r.nGlasses, r.nAttribute, r.strScenePicPath, r.strFacePicPath, r.strPicPath3,
           r.strScenePicUrl, r.strFacePicUrl, r.strPicUrl3);
}

void Bind(Common::SqliteStatement& q, const BodyFeatureData& r)
{
    q.Bind(r.strChannelNo, r.strDeviceId, r.nEventType, r.strChannelName, r.strCaptureTime, r.nAttribute, r.nGender,
           r.nHat, r.nCoat, r.nTrousers, r.nBag, r.nCoatColor, r.nTrousersColor, r.strScenePicPath, r.strBodyPicPath,
           r.strPicPath3, r.strScenePicUrl, r.strBodyPicUrl, r.strPicUrl3);
}

QByteArray Placeholders(const char* columns)
{
    QByteArray marks = "?";
    for (const char* c = columns; *c; ++c)
        if (*c == ',')
            marks += ",?";
    return marks;
}

template <typename Row>
bool Insert(sqlite3* database, const char* table, const char* columns, const std::vector<Row>& rows)
{
    if (rows.empty())
        return true;
    const QByteArray sql =
        "INSERT INTO " + QByteArray(table) + " (" + columns + ") VALUES (" + Placeholders(columns) + ")";
    Common::SqliteStatement insert(database, sql.constData());
    for (const Row& row : rows) {
        Bind(insert, row);
        if (!insert.Execute())
            return false;
    }
    return true;
}

template <typename Condition, typename Row>
int Page(const char* table, const char* columns, const Condition& condition, std::vector<Row>& records, int& total)
{
    records.clear();
    if (condition.nPageSize < 1 || condition.nPageNum < 1)
        return kBadPage;
    if (Count(table, condition, total) != kOk)
        return kFailed;
    sqlite3* database = Database();
    const Filter filter = FilterOf(condition);
    const QByteArray sql = "SELECT id, " + QByteArray(columns) + " FROM " + table + filter.sql + filter.numberSql +
                           " ORDER BY time, id LIMIT ? OFFSET ?";
    Common::SqliteStatement query(database, sql.constData());
    query.Bind();
    BindFilter(query, filter);
    query.Add(condition.nPageSize);
    query.Add(qint64(condition.nPageNum - 1) * condition.nPageSize);
    records.reserve(size_t(condition.nPageSize));
    while (query.Next()) {
        records.emplace_back();
        Read(query, records.back());
    }
    if (query.Failed()) {
        KALP_LOG(Error, "Reading a page of the %s records failed", table);
        records.clear();
        return kFailed;
    }
    return kOk;
}

} // namespace

DataSearchDBManager* DataSearchDBManager::GetInstance()
{
    static DataSearchDBManager instance;
    return &instance;
}

int DataSearchDBManager::SetAlarmLogDateBase(sqlite3* connection)
{
    g_alarmLog = connection;
    return 0;
}

sqlite3* DataSearchDBManager::AlarmLogDateBase() const
{
    return g_alarmLog;
}

int DataSearchDBManager::WriteDataSearchData(const std::vector<tagBehaviorAnalysisData>& behaviours,
                                             const std::vector<tagVehicleData>& vehicles,
                                             const std::vector<FaceFeatureData>& faces,
                                             const std::vector<BodyFeatureData>& bodies)
{
    sqlite3* database = Database();
    if (!database)
        return kFailed;
    Common::SqliteTransaction transaction(database);
    if (!transaction.IsOpen())
        return kFailed;
    const bool written = Insert(database, "behavior", kBehaviorColumns, behaviours) &&
                         Insert(database, "vehicle", kVehicleColumns, vehicles) &&
                         Insert(database, "face", kFaceColumns, faces) &&
                         Insert(database, "body", kBodyColumns, bodies);
    if (!written || !transaction.Commit()) {
        KALP_LOG(Error, "Storing a batch of search records failed");
        return kFailed;
    }
    return kOk;
}

int DataSearchDBManager::QueryBehaviorAnalysisNum(const BehaviorAnalysisParam& condition, int& total)
{
    return Count("behavior", condition, total);
}

int DataSearchDBManager::QueryVehicleNum(const QueryVehicleDataParam& condition, int& total)
{
    return Count("vehicle", condition, total);
}

int DataSearchDBManager::QueryBehaviorAnalysisData(const BehaviorAnalysisParam& condition,
                                                   std::vector<tagBehaviorAnalysisData>& records, int& total)
{
    return Page("behavior", kBehaviorColumns, condition, records, total);
}

int DataSearchDBManager::QueryVehicleData(const QueryVehicleDataParam& condition, std::vector<tagVehicleData>& records,
                                          int& total)
{
    return Page("vehicle", kVehicleColumns, condition, records, total);
}

int DataSearchDBManager::QueryFaceFeatureData(const tagFaceFeatureSearchCondition& condition,
                                              std::vector<FaceFeatureData>& records, int& total)
{
    return Page("face", kFaceColumns, condition, records, total);
}

int DataSearchDBManager::QueryBodyFeatureData(const tagBodyFeatureSearchCondition& condition,
                                              std::vector<BodyFeatureData>& records, int& total)
{
    return Page("body", kBodyColumns, condition, records, total);
}

} // namespace ULVOModel
