/*
 * Keeps the card records of simulated devices in maps and the client's tables in an in-memory
 * SQLite database, all behind one mutex. Records arrive per device, either directly or through a
 * sub-controller's offline list that a synchronisation moves over, and are read back by time
 * window. Extracted rows are inserted in one transaction per call and read back sorted. Each
 * public method but the constructor holds the mutex for its whole run, so none may call another:
 * the mutex is not recursive.
 */
#include "host/devices/AccessRecordStore.h"

#include <algorithm>
#include <cstdlib>

namespace host {
namespace {

// One day, 86,400,000 ms: the margin that RecordsAround adds on either side of the window.
constexpr qint64 kDayMs = 24LL * 3600 * 1000;

// The attendance and access tables of the client. A row that a device gave twice, in overlapping windows, is the
// same row.
constexpr const char* kSchema = R"(
CREATE TABLE attendance (person INTEGER, time INTEGER, device INTEGER, door INTEGER, door_id INTEGER,
    record_value INTEGER, open_method INTEGER, picture TEXT, UNIQUE (person, time, device, door));
CREATE TABLE access (device INTEGER, door INTEGER, door_id INTEGER, time TEXT, card TEXT, user TEXT,
    alarm_type INTEGER, direction INTEGER, person_type INTEGER, channel TEXT, picture TEXT,
    UNIQUE (channel, time, card, user, alarm_type));
)";

} // namespace

AccessRecordStore::AccessRecordStore()
{
    sqlite3* db = nullptr;
    // An in-memory database lives and dies with its connection, so each store starts with empty
    // tables and needs the schema anew.
    sqlite3_open(":memory:", &db);
    m_db.reset(db);
    Common::SqliteExecute(m_db.get(), kSchema);
}

void AccessRecordStore::AddRecords(qint64 deviceId, std::vector<ULVOLogic::tagAccessCardRec> records)
{
    const std::lock_guard lock(m_mutex);
    auto& kept = m_records[deviceId];
    kept.insert(kept.end(), records.begin(), records.end());
}

void AccessRecordStore::AddSubControlRecords(qint64 deviceId, int subIndex,
                                             std::vector<ULVOLogic::tagAccessCardRec> records)
{
    const std::lock_guard lock(m_mutex);
    // The first mention of a sub-controller creates it, reachable by default. Its records stay out
    // of m_records, and so out of RecordsAround, until SyncSubControl moves them.
    auto& offline = m_subControls[{deviceId, subIndex}].offline;
    offline.insert(offline.end(), records.begin(), records.end());
}

void AccessRecordStore::SetSubControlReachable(qint64 deviceId, int subIndex, bool reachable)
{
    const std::lock_guard lock(m_mutex);
    // May come before any records are added: the entry is then created here with an empty offline
    // list.
    m_subControls[{deviceId, subIndex}].reachable = reachable;
}

bool AccessRecordStore::SyncSubControl(qint64 deviceId, int subIndex)
{
    const std::lock_guard lock(m_mutex);
    // A sub-controller not mentioned before is created here, reachable and with nothing offline,
    // so its synchronisation succeeds and moves nothing.
    SubControl& sub = m_subControls[{deviceId, subIndex}];
    if (!sub.reachable)
        return false;
    auto& kept = m_records[deviceId];
    kept.insert(kept.end(), sub.offline.begin(), sub.offline.end());
    // Emptied so that a second synchronisation does not add the same records to the controller
    // again.
    sub.offline.clear();
    return true;
}

void AccessRecordStore::SetBehaviour(qint64 deviceId, const Behaviour& behaviour)
{
    const std::lock_guard lock(m_mutex);
    m_behaviours[deviceId] = behaviour;
}

AccessRecordStore::Behaviour AccessRecordStore::BehaviourOf(qint64 deviceId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_behaviours.find(deviceId);
    // A device without a behaviour of its own answers in batches of 8 and without failures.
    return found == m_behaviours.end() ? Behaviour{} : found->second;
}

std::vector<ULVOLogic::tagAccessCardRec> AccessRecordStore::RecordsAround(qint64 deviceId, qint64 begin,
                                                                          qint64 end) const
{
    const std::lock_guard lock(m_mutex);
    // Matches keep the order in which they were added, not that of their times; an unknown device
    // gives an empty list.
    std::vector<ULVOLogic::tagAccessCardRec> found;
    const auto records = m_records.find(deviceId);
    if (records == m_records.end())
        return found;
    // The device knows nothing of the client's time zone, so it gives a little more than asked.
    std::copy_if(records->second.begin(), records->second.end(), std::back_inserter(found),
                 [&](const ULVOLogic::tagAccessCardRec& record) {
                     // Both ends are inclusive. A window from 100,000,000 to 200,000,000 takes
                     // records from 13,600,000 to 286,400,000, so the caller has to narrow the
                     // result itself.
                     return record.time >= begin - kDayMs && record.time <= end + kDayMs;
                 });
    return found;
}

void AccessRecordStore::SetAttendancePoints(std::vector<ULVOLogic::AttendancePoint> points)
{
    const std::lock_guard lock(m_mutex);
    m_points = std::move(points);
}

std::vector<ULVOLogic::AttendancePoint> AccessRecordStore::AttendancePoints() const
{
    const std::lock_guard lock(m_mutex);
    return m_points;
}

qint64 AccessRecordStore::LastExtractTime(qint64 deviceId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_lastTimes.find(deviceId);
    // 0 stands for a device for which no time was set yet.
    return found == m_lastTimes.end() ? 0 : found->second;
}

void AccessRecordStore::SetLastExtractTime(qint64 deviceId, qint64 seconds)
{
    const std::lock_guard lock(m_mutex);
    m_lastTimes[deviceId] = seconds;
}

void AccessRecordStore::SetWritesFail(bool fail)
{
    const std::lock_guard lock(m_mutex);
    // Holds for both tables until it is called again with false; rows already stored stay
    // readable.
    m_writesFail = fail;
}

int AccessRecordStore::InsertAttendance(const std::vector<ULVOLogic::tagAccessAttendanceData>& rows)
{
    const std::lock_guard lock(m_mutex);
    // Checked before the transaction opens, so a simulated failure leaves the table as it was.
    if (m_writesFail)
        return -1;
    Common::SqliteTransaction transaction(m_db.get());
    if (!transaction.IsOpen())
        return -1;
    // A row that repeats person, time, device and door is skipped without an error, so a repeated
    // extraction still returns 0. The row stored first wins, even if the later one has another
    // picture or open method.
    Common::SqliteStatement insert(m_db.get(), "INSERT OR IGNORE INTO attendance VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ULVOLogic::tagAccessAttendanceData& row : rows) {
        if (!insert
                 .Bind(row.personId, row.time, row.deviceId, row.door, row.doorUniqueId, row.recordValue,
                       row.openMethod, row.pictureName)
                 .Execute())
            return -1;
    }
    // Reached only when every row was accepted. An empty list commits an empty transaction and
    // returns 0.
    return transaction.Commit() ? 0 : -1;
}

int AccessRecordStore::InsertAccess(const std::vector<ULVOLogic::tagAccessEventRecord>& rows)
{
    const std::lock_guard lock(m_mutex);
    if (m_writesFail)
        return -1;
    Common::SqliteTransaction transaction(m_db.get());
    if (!transaction.IsOpen())
        return -1;
    // Here channel, time, card, user and alarm type make a row the same; device and door are not
    // part of that key. The bound values below must follow the column order of the table.
    Common::SqliteStatement insert(m_db.get(), "INSERT OR IGNORE INTO access VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ULVOLogic::tagAccessEventRecord& row : rows) {
        // The device column is filled from the leading digits of the channel id, where strtoll
        // stops at the first other character: "12_3" gives 12, and a text without leading digits
        // gives 0.
        const qint64 device = std::strtoll(row.channelId.c_str(), nullptr, 10);
        if (!insert
                 .Bind(device, row.door, row.doorUniqueId, row.time, row.cardNo, row.personText, row.alarmType,
                       row.direction, row.personType, row.channelId, row.pictureName)
                 .Execute())
            return -1;
    }
    return transaction.Commit() ? 0 : -1;
}

std::vector<AccessRecordStore::Row> AccessRecordStore::AttendanceRows() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<Row> rows;
    // The column numbers read below follow this list, so both have to change together. Row fields
    // that are not selected keep their defaults.
    Common::SqliteStatement query(m_db.get(), "SELECT device, door, time, person, door_id FROM attendance "
                                              "ORDER BY device, time, person");
    for (query.Bind(); query.Next();) {
        Row row;
        row.deviceId = query.Int64(0);
        row.door = query.Int(1);
        row.time = query.Int64(2);
        // SQLite integers are signed with 64 bits, so the id is read as one and cast back.
        row.personId = static_cast<quint64>(query.Int64(3));
        row.doorUniqueId = query.Int64(4);
        rows.push_back(row);
    }
    return rows;
}

std::vector<AccessRecordStore::Row> AccessRecordStore::AccessRows() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<Row> rows;
    // The time is text in this table and sorts character by character, which is chronological only
    // if its format has a fixed width and starts with the year.
    Common::SqliteStatement query(m_db.get(), "SELECT device, door, time, card, alarm_type, direction, door_id "
                                              "FROM access ORDER BY device, time, card");
    for (query.Bind(); query.Next();) {
        // Row::time stays 0 here; the time is in timeText.
        Row row;
        row.deviceId = query.Int64(0);
        row.door = query.Int(1);
        row.timeText = query.Text(2).toStdString();
        row.cardNo = query.Text(3).toStdString();
        row.alarmType = query.Int(4);
        row.direction = query.Int(5);
        row.doorUniqueId = query.Int64(6);
        rows.push_back(row);
    }
    return rows;
}

} // namespace host
