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

/// The connection to the search database of the present data root, with its tables; null if it cannot be opened.
sqlite3* Database();

std::string TextAt(const Common::SqliteStatement& query, int column)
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

/// One column of a table and the field of the row that it keeps.
template <typename Row>
struct Column
{
    const char* name;
    std::string Row::*text = nullptr;
    int Row::*number = nullptr;
};

template <typename Row>
constexpr Column<Row> Text(const char* name, std::string Row::*field)
{
    return {name, field, nullptr};
}

template <typename Row>
constexpr Column<Row> Number(const char* name, int Row::*field)
{
    return {name, nullptr, field};
}

using Behaviour = tagBehaviorAnalysisData;
using Vehicle = tagVehicleData;
using Face = FaceFeatureData;
using Body = BodyFeatureData;

// After each table's id, in the order of the row's fields. Every table has `time`, `device_id` and `channel_no`,
// which the conditions filter on.
const Column<Behaviour> kBehaviourColumns[] = {Text("device_id", &Behaviour::strDeviceId),
                                               Text("channel_no", &Behaviour::strChannelNo),
                                               Text("channel_name", &Behaviour::strChannelName),
                                               Text("time", &Behaviour::strTime),
                                               Number("event_type", &Behaviour::nEventType),
                                               Number("second_type", &Behaviour::nSecondType),
                                               Text("remark", &Behaviour::strRemark),
                                               Number("state", &Behaviour::nState),
                                               Number("rule_id", &Behaviour::nRuleId),
                                               Text("pic_path", &Behaviour::strPicPath),
                                               Text("pic_path2", &Behaviour::strPicPath2),
                                               Text("pic_path3", &Behaviour::strPicPath3),
                                               Text("pic_url", &Behaviour::strPicUrl),
                                               Text("pic_url2", &Behaviour::strPicUrl2),
                                               Text("pic_url3", &Behaviour::strPicUrl3)};
const Column<Vehicle> kVehicleColumns[] = {
    Text("channel_no", &Vehicle::strChannelNo),     Text("device_id", &Vehicle::strDeviceId),
    Text("channel_name", &Vehicle::strChannelName), Text("time", &Vehicle::strTime),
    Text("plate", &Vehicle::strPlateNumber),        Number("vehicle_type", &Vehicle::nVehicleType),
    Number("brand", &Vehicle::nVehicleBrand),       Number("vehicle_color", &Vehicle::nVehicleColor),
    Number("plate_color", &Vehicle::nPlateColor),   Number("attribute1", &Vehicle::nAttribute1),
    Number("attribute2", &Vehicle::nAttribute2),    Number("attribute3", &Vehicle::nAttribute3),
    Text("scene_pic", &Vehicle::strScenePicPath),   Text("vehicle_pic", &Vehicle::strVehiclePicPath),
    Text("pic_path3", &Vehicle::strPicPath3),       Text("scene_url", &Vehicle::strScenePicUrl),
    Text("pic_url2", &Vehicle::strPicUrl2),         Text("pic_url3", &Vehicle::strPicUrl3)};
const Column<Face> kFaceColumns[] = {Text("channel_no", &Face::strChannelNo),
                                     Text("device_id", &Face::strDeviceId),
                                     Text("channel_name", &Face::strChannelName),
                                     Text("time", &Face::strCaptureTime),
                                     Number("event_type", &Face::nEventType),
                                     Number("similarity", &Face::nSimilarity),
                                     Number("age", &Face::nAge),
                                     Number("gender", &Face::nGender),
                                     Number("mask", &Face::nMask),
                                     Number("beard", &Face::nBeard),
                                     Number("glasses", &Face::nGlasses),
                                     Number("attribute", &Face::nAttribute),
                                     Text("scene_pic", &Face::strScenePicPath),
                                     Text("face_pic", &Face::strFacePicPath),
                                     Text("pic_path3", &Face::strPicPath3),
                                     Text("scene_url", &Face::strScenePicUrl),
                                     Text("face_url", &Face::strFacePicUrl),
                                     Text("pic_url3", &Face::strPicUrl3)};
const Column<Body> kBodyColumns[] = {Text("channel_no", &Body::strChannelNo),
                                     Text("device_id", &Body::strDeviceId),
                                     Number("event_type", &Body::nEventType),
                                     Text("channel_name", &Body::strChannelName),
                                     Text("time", &Body::strCaptureTime),
                                     Number("attribute", &Body::nAttribute),
                                     Number("gender", &Body::nGender),
                                     Number("hat", &Body::nHat),
                                     Number("coat", &Body::nCoat),
                                     Number("trousers", &Body::nTrousers),
                                     Number("bag", &Body::nBag),
                                     Number("coat_color", &Body::nCoatColor),
                                     Number("trousers_color", &Body::nTrousersColor),
                                     Text("scene_pic", &Body::strScenePicPath),
                                     Text("body_pic", &Body::strBodyPicPath),
                                     Text("pic_path3", &Body::strPicPath3),
                                     Text("scene_url", &Body::strScenePicUrl),
                                     Text("body_url", &Body::strBodyPicUrl),
                                     Text("pic_url3", &Body::strPicUrl3)};

template <typename Row, size_t N>
QByteArray ColumnList(const Column<Row> (&columns)[N], const char* suffix = "")
{
    QByteArray list;
    for (const Column<Row>& column : columns)
        list += (list.isEmpty() ? "" : ", ") + QByteArray(column.name) + suffix;
    return list;
}

template <typename Row, size_t N>
QByteArray Schema(const char* table, const Column<Row> (&columns)[N])
{
    QByteArray typed;
    for (const Column<Row>& column : columns)
        typed += ", " + QByteArray(column.name) + (column.text ? " TEXT" : " INTEGER");
    return "CREATE TABLE IF NOT EXISTS " + QByteArray(table) + " (id INTEGER PRIMARY KEY AUTOINCREMENT" + typed +
           ");\nCREATE INDEX IF NOT EXISTS " + table + "_time ON " + table + " (time, id);\n";
}

template <typename Row, size_t N>
void Read(const Common::SqliteStatement& query, const Column<Row> (&columns)[N], Row& row)
{
    // Column 0 is the id.
    for (size_t i = 0; i < N; ++i) {
        const int at = int(i) + 1;
        if (columns[i].text)
            row.*columns[i].text = TextAt(query, at);
        else
            row.*columns[i].number = query.Int(at);
    }
}

void ReadId(const Common::SqliteStatement& query, tagBehaviorAnalysisData& row)
{
    row.nId = query.Int64(0);
}

void ReadId(const Common::SqliteStatement& query, tagVehicleData& row)
{
    row.nId = query.Int64(0);
}

template <typename Row>
void ReadId(const Common::SqliteStatement&, Row&)
{}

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
    const QByteArray schema = Schema("behavior", kBehaviourColumns) + Schema("vehicle", kVehicleColumns) +
                              Schema("face", kFaceColumns) + Schema("body", kBodyColumns);
    if (opened && Common::SqliteExecute(opened.get(), schema.constData()))
        connection = std::move(opened);
    return connection.get();
}

template <typename Row, size_t N>
bool Insert(sqlite3* database, const char* table, const Column<Row> (&columns)[N], const std::vector<Row>& rows)
{
    if (rows.empty())
        return true;
    QByteArray marks = "?";
    for (size_t i = 1; i < N; ++i)
        marks += ",?";
    const QByteArray sql = "INSERT INTO " + QByteArray(table) + " (" + ColumnList(columns) + ") VALUES (" + marks + ")";
    Common::SqliteStatement insert(database, sql.constData());
    for (const Row& row : rows) {
        insert.Bind();
        for (const Column<Row>& column : columns) {
            if (column.text)
                insert.Add(row.*column.text);
            else
                insert.Add(row.*column.number);
        }
        if (!insert.Execute())
            return false;
    }
    return true;
}

template <typename Condition, typename Row, size_t N>
int Page(const char* table, const Column<Row> (&columns)[N], const Condition& condition, std::vector<Row>& records,
         int& total)
{
    records.clear();
    if (condition.nPageSize < 1 || condition.nPageNum < 1)
        return kBadPage;
    if (Count(table, condition, total) != kOk)
        return kFailed;
    sqlite3* database = Database();
    const Filter filter = FilterOf(condition);
    const QByteArray sql = "SELECT id, " + ColumnList(columns) + " FROM " + table + filter.sql + filter.numberSql +
                           " ORDER BY time, id LIMIT ? OFFSET ?";
    Common::SqliteStatement query(database, sql.constData());
    query.Bind();
    BindFilter(query, filter);
    query.Add(condition.nPageSize);
    query.Add(qint64(condition.nPageNum - 1) * condition.nPageSize);
    records.reserve(size_t(condition.nPageSize));
    while (query.Next()) {
        records.emplace_back();
        ReadId(query, records.back());
        Read(query, columns, records.back());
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
    const bool written = Insert(database, "behavior", kBehaviourColumns, behaviours) &&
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
    return Page("behavior", kBehaviourColumns, condition, records, total);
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
