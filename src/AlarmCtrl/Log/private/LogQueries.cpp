/*
 * Runs the searches over the table adm_log_alarm and turns their rows into SDK structs, event
 * records or counts. A search with a condition builds an AlarmFilter from it, puts the filter's
 * Where() text into its SQL, and leaves the binding, stepping and failure check to Run, which
 * hands each row to a callback. The placeholders are positional, so the filter's text must stand
 * before a LIMIT or OFFSET in the SQL. ReadTime stands apart: it reads the table's time text
 * without going through the locale or the database.
 */
#include "AlarmCtrl/Log/private/LogQueries.h"

#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "AlarmCtrl/Log/private/AlarmFilter.h"
#include "Common/ChannelId.h"
#include "Common/Sqlite.h"
#include "Common/TextUtil.h"
#include "JorvSdk/ADSAlarmInfo.h"

#include <QDateTime>

#include <cstring>

namespace Ambrel::AlarmLog::Queries {
namespace {

// The handling's time last: a handled alarm listed again after a restart shows when it was handled.
constexpr char kRecordColumns[] = "DEVICE_CODE, CHANNEL_SEQ, ALARM_TYPE, ALARM_STAT, ALARM_DATE, HANDLE_USER, "
                                  "HANDLE_MESSAGE, HANDLE_STAT, PIC_PATH, REMARK, UNIQUE_ID, HANDLE_DATE";
// Equal times keep one order, so that pages neither repeat nor skip rows.
constexpr char kNewestFirst[] = " ORDER BY ALARM_DATE DESC, ID DESC";
// How many rows EarliestTen takes, bound as the LIMIT of its inner select.
constexpr int kLastCount = 10;

/// Runs the statement and hands each row to `read`. 0, or -1 if it failed at any point.
template <typename Read>
int Run(sqlite3* db, const QString& sql, const AlarmFilter& filter, Read read, std::initializer_list<qint64> extra = {})
{
    // Checked before anything is prepared, so that a malformed list gives -1 and cannot be
    // mistaken for a search that found nothing.
    if (!db || !filter.IsValid())
        return -1;
    // For the whole search: on a connection that writers share, each bind, step and read takes the lock again, and
    // only a thread that waits for this one counts as wanting the connection.
    const Common::SqliteLock lock(db);
    Common::SqliteStatement query(db, sql.toUtf8().constData());
    // The filter's values go first, because its placeholders stand before those of LIMIT and
    // OFFSET in the text; `extra` must then list its values in the order of the remaining
    // placeholders.
    filter.BindTo(query);
    for (const qint64 value : extra)
        query.Add(value);
    while (query.Next())
        read(query);
    // Next() ends the loop both at the last row and on an error, so only Failed() tells a complete
    // result from one that was cut short.
    return query.Failed() ? -1 : 0;
}

// Takes the field as an array and not as a pointer, so that its size N stays known. The text's
// length is passed along with it, so nothing has to search for a terminator.
template <size_t N>
void CopyText(char (&field)[N], const QByteArray& text)
{
    Common::CopyText(field, std::string_view(text.constData(), static_cast<size_t>(text.size())));
}

// Reads a stored time as local time and gives its seconds since the epoch, or 0 for a text that
// ReadTime refuses or a time that mktime cannot express.
qint64 EpochOf(const QByteArray& text)
{
    std::tm time{};
    if (!ReadTime(time, text.constData()))
        return 0;
    // ReadTime leaves this field at 0, which would mean standard time and shift summer times by
    // the daylight saving offset. With -1, mktime works out which of the two applies.
    time.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&time);
    return seconds == static_cast<std::time_t>(-1) ? 0 : static_cast<qint64>(seconds);
}

// Reads the columns by position, in the order of kRecordColumns; a change to that list has to be
// matched by the indexes here.
AlarmEventHandleInfo ReadRecord(const Common::SqliteStatement& row)
{
    AlarmEventHandleInfo record;
    const QString source = ChannelId::Video(row.Text(0).toLongLong(), row.Int(1)).ToText();
    record.typeInfo.strEventSource = source;
    record.strSdkChannelID = source;
    record.typeInfo.AlarmType = row.Int(2);
    record.nAlarmStat = row.Int(3);
    record.dtAlarmTime = QDateTime::fromString(row.Text(4), AlarmEvent::kTimeFormat);
    // An unreadable date leaves dtAlarmTime invalid, and the seconds are then 0.
    record.nAlarmTime = record.dtAlarmTime.isValid() ? record.dtAlarmTime.toSecsSinceEpoch() : 0;
    record.strHandleUser = row.Text(5);
    record.strHandleMessage = row.Text(6);
    record.nHandleStat = row.Int(7);
    record.strPicPath = row.Text(8);
    CopyText(record.szRemark, row.Blob(9));
    record.nUniqueID = row.Int(10);
    // An alarm without a handling time keeps the record's own initial dtHandleDate.
    if (const QString handled = row.Text(11); !handled.isEmpty())
        record.dtHandleDate = QDateTime::fromString(handled, AlarmEvent::kTimeFormat);
    return record;
}

// Shared by StateTotal, Window and EarliestTen, so that for equal arguments the total counts
// exactly the rows that the windows page through.
AlarmFilter StateFilter(const AlarmQueryCondition& condition, int handleState, int type)
{
    AlarmFilter filter;
    filter.Devices(condition.strDeviceList).Equals("ALARM_TYPE", type, -1).Equals("HANDLE_STAT", handleState);
    filter.Range(condition);
    return filter;
}

// Shared by AlarmLog, AlarmLogCount and ExportTypes, so that a page, its total and the types
// offered for export come from the same set of rows.
AlarmFilter SearchFilter(const AlarmQueryCondition& condition)
{
    AlarmFilter filter;
    filter.Devices(condition.strDeviceList).Types(condition.strTypeList).Range(condition);
    filter.Keyword(condition.strKeyword);
    filter.Equals("ALARM_STAT", condition.nAlarmStat, -1).Equals("HANDLE_STAT", condition.nHandleStat, -1);
    return filter;
}

// Writes `count` only on success, so after -1 the caller still has its former value. When nothing
// matches, COUNT still gives one row, which holds 0.
int Count(sqlite3* db, const AlarmFilter& filter, int& count)
{
    int value = 0;
    const int result = Run(db, QStringLiteral("SELECT COUNT(1) FROM adm_log_alarm") + filter.Where(), filter,
                           [&](const Common::SqliteStatement& row) { value = row.Int(0); });
    if (result == 0)
        count = value;
    return result;
}

// Appends to `out` without clearing it. The SQL has to select kRecordColumns, in that order, for
// ReadRecord.
int Records(sqlite3* db, const QString& sql, const AlarmFilter& filter, QList<AlarmEventHandleInfo>& out,
            std::initializer_list<qint64> extra = {})
{
    return Run(
        db, sql, filter, [&](const Common::SqliteStatement& row) { out.append(ReadRecord(row)); }, extra);
}

// Builds the number digit by digit, "2024" passing through 2, 20, 202 and 2024, and gives -1 at
// the first character that is no digit, so signs and blanks are refused too. It does not look for
// the end of the text: the caller must have checked the length.
int Digits(const char* text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

int AlarmLog(sqlite3* db, const AlarmQueryCondition& condition, std::vector<JorvSdk::ADSAlarmInfo>& out)
{
    const AlarmFilter filter = SearchFilter(condition);
    QString sql = QStringLiteral("SELECT DEVICE_CODE, CHANNEL_SEQ, ALARM_TYPE, ALARM_STAT, ALARM_DATE, HANDLE_STAT, "
                                 "ALARM_GRADE, CHANNEL_NAME, HANDLE_MESSAGE, RULE_PATH, PIC_PATH, REMARK, DEV_TYPE, "
                                 "UNIQUE_ID, ALARM_STRUCTURE FROM adm_log_alarm") +
                  filter.Where() + kNewestFirst;
    std::initializer_list<qint64> paging = {};
    const qint64 size = condition.nPageSize;
    // Pages count from 1: page 3 with 50 rows each starts at offset (3 - 1) * 50 = 100. The cast
    // comes before the multiplication, so that a high page number does not overflow an int.
    const qint64 offset = (static_cast<qint64>(condition.nPage) - 1) * size;
    // Named, because an initializer_list only refers to its values: assigned to `paging` straight
    // from braces inside the if, they would be gone by the time Run binds them.
    const std::initializer_list<qint64> page = {size, offset};
    // A page number of 0 or less means no paging: all matching rows are read, and the offset
    // worked out above goes unused.
    if (condition.nPage > 0) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        paging = page;
    }
    return Run(
        db, sql, filter,
        [&](const Common::SqliteStatement& row) {
            JorvSdk::ADSAlarmInfo& info = out.emplace_back();
            // Clears padding and whatever fields no column fills. This is valid only while the
            // struct is plain data; a member with a constructor of its own, such as a QString,
            // would be overwritten.
            std::memset(static_cast<void*>(&info), 0, sizeof info);
            CopyText(info.szDeviceCode, row.Blob(0));
            info.nChannel = row.Int(1);
            info.nAlarmType = row.Int(2);
            info.nAlarmStat = row.Int(3);
            info.nAlarmTime = EpochOf(row.Blob(4));
            info.nHandleStat = row.Int(5);
            info.nAlarmGrade = row.Int(6);
            CopyText(info.szChannelName, row.Blob(7));
            CopyText(info.szHandleMessage, row.Blob(8));
            CopyText(info.szRulePath, row.Blob(9));
            CopyText(info.szPicPath, row.Blob(10));
            CopyText(info.szRemark, row.Blob(11));
            info.nDevType = row.Int(12);
            info.nUniqueID = row.Int(13);
            info.nAlarmStructure = row.Int(14);
        },
        paging);
}

int AlarmLogCount(sqlite3* db, const AlarmQueryCondition& condition, int& count)
{
    return Count(db, SearchFilter(condition), count);
}

// The grouping leaves one row for each type, however many alarms it has.
int ExportTypes(sqlite3* db, const AlarmQueryCondition& condition, QSet<int>& out)
{
    const AlarmFilter filter = SearchFilter(condition);
    return Run(db, QStringLiteral("SELECT ALARM_TYPE FROM adm_log_alarm") + filter.Where() + " GROUP BY ALARM_TYPE",
               filter, [&](const Common::SqliteStatement& row) { out.insert(row.Int(0)); });
}

// For each type, `first` counts the alarms not handled and `second` the handled ones. The rows
// come by type and state: 5 handled, 2 without a state and 1 in another state give (3, 5).
int HandleCounts(sqlite3* db, const AlarmQueryCondition& condition, QMap<int, QPair<int, int>>& out)
{
    AlarmFilter filter;
    filter.Devices(condition.strDeviceList).Range(condition);
    return Run(db,
               QStringLiteral("SELECT ALARM_TYPE, HANDLE_STAT, COUNT(1) FROM adm_log_alarm") + filter.Where() +
                   " GROUP BY ALARM_TYPE, HANDLE_STAT",
               filter, [&](const Common::SqliteStatement& row) {
                   // A type seen for the first time starts at (0, 0). Counts are added to what the
                   // map already holds, so the caller should pass an empty one.
                   QPair<int, int>& counts = out[row.Int(0)];
                   // Every state but "handled" is "not handled", and each adds to it.
                   if (!row.IsNull(1) && row.Int(1) == HandleState::Handled)
                       counts.second += row.Int(2);
                   else
                       counts.first += row.Int(2);
               });
}

// The commonest type comes first; types with equal counts have no fixed order.
int TypeCounts(sqlite3* db, const AlarmQueryCondition& condition, QVector<QPair<int, int>>& out)
{
    AlarmFilter filter;
    filter.Devices(condition.strDeviceList).Range(condition);
    return Run(db,
               QStringLiteral("SELECT ALARM_TYPE, COUNT(1) AS A FROM adm_log_alarm") + filter.Where() +
                   " GROUP BY ALARM_TYPE ORDER BY A DESC",
               filter, [&](const Common::SqliteStatement& row) {
                   out.append({row.Int(0), row.Int(1)});
               });
}

int TypeTotal(sqlite3* db, const AlarmQueryCondition& condition, int type, int& count)
{
    AlarmFilter filter;
    filter.Devices(condition.strDeviceList).Range(condition);
    filter.Equals("ALARM_TYPE", type);
    return Count(db, filter, count);
}

int StateTotal(sqlite3* db, const AlarmQueryCondition& condition, int handleState, int type, int& count)
{
    return Count(db, StateFilter(condition, handleState, type), count);
}

int Window(sqlite3* db, const AlarmQueryCondition& condition, int handleState, int offset, int number, int type,
           QList<AlarmEventHandleInfo>& out)
{
    const AlarmFilter filter = StateFilter(condition, handleState, type);
    // The values are bound as LIMIT and then OFFSET, the reverse of the order in which the
    // parameters `offset` and `number` are declared.
    return Records(db,
                   QStringLiteral("SELECT %1 FROM adm_log_alarm").arg(kRecordColumns) + filter.Where() + kNewestFirst +
                       " LIMIT ? OFFSET ?",
                   filter, out, {number, offset});
}

// The inner select takes the ten oldest matches and the outer one turns them newest first: of 25
// matches numbered from the oldest, it gives 10 down to 1. The inner select also carries ID, which
// kRecordColumns lacks and the outer order needs.
int EarliestTen(sqlite3* db, const AlarmQueryCondition& condition, int handleState, int type,
                QList<AlarmEventHandleInfo>& out)
{
    const AlarmFilter filter = StateFilter(condition, handleState, type);
    return Records(db,
                   QStringLiteral("SELECT %1 FROM (SELECT ID, %1 FROM adm_log_alarm").arg(kRecordColumns) +
                       filter.Where() + " ORDER BY ALARM_DATE ASC, ID ASC LIMIT ?)" + kNewestFirst,
                   filter, out, {kLastCount});
}

int ChannelAlarms(sqlite3* db, const AlarmQueryCondition& condition, int handleState, QList<AlarmEventHandleInfo>& out)
{
    AlarmFilter filter;
    filter.Devices(condition.strDeviceList).Equals("CHANNEL_SEQ", condition.nChannel).Types(condition.strTypeList);
    filter.Equals("HANDLE_STAT", handleState).Range(condition);
    return Records(db,
                   QStringLiteral("SELECT %1 FROM adm_log_alarm").arg(kRecordColumns) + filter.Where() + kNewestFirst,
                   filter, out);
}

// The rarest type comes first, and of equally rare ones the higher number. The filter is empty and
// its text is not used, so the whole table is read.
int AllTypes(sqlite3* db, QVector<int>& out)
{
    return Run(
        db,
        QStringLiteral(
            "SELECT ALARM_TYPE, COUNT(1) AS A FROM adm_log_alarm GROUP BY ALARM_TYPE ORDER BY A ASC, ALARM_TYPE DESC"),
        AlarmFilter(), [&](const Common::SqliteStatement& row) { out.append(row.Int(0)); });
}

bool ReadTime(std::tm& time, const char* text)
{
    time = std::tm{};
    // The length is tested before any character is indexed, so a short text is never read past its
    // end. Looking at up to 20 characters is enough to tell one of exactly 19 from a longer one.
    if (!text || qstrnlen(text, 20) != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return false;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    // The year needs a test of its own, because QDate accepts negative years and would take the -1
    // of a failed Digits for one. In the other fields -1 is out of range and refused.
    const bool valid = year >= 0 && QDate::isValid(year, month, day) && QTime::isValid(hour, minute, second);
    if (!valid)
        return false;
    // std::tm counts years from 1900 and months from 0, so 2024-03-05 becomes 124, 2 and 5. The
    // weekday and the day of the year stay 0.
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return true;
}

} // namespace Ambrel::AlarmLog::Queries
