/*
 * Checks the read side of the alarm log: searches, counts and record lists run through the manager
 * against a real database file. The host's store writes the alarms and the fixture opens the
 * manager before the first of them. Most tests then narrow the same day's window by device, type,
 * keyword, state or channel and compare ids or totals, so the expected numbers all depend on the
 * rows the constructor stores. The last test builds a fixture of its own, because the time zone
 * has to change before one exists.
 */
#include "JorvSdk/ADSAlarmInfo.h"
#include "LogFixture.h"

#include <ctime>

namespace {

/// 25 alarms of device 7 a minute apart from 08:00, then some of device 8 and one of another day.
class LogQuery : public LogFixture
{
protected:
    LogQuery()
    {
        Open();
        const QDateTime eight(QDate(2024, 5, 1), QTime(8, 0));
        // Ids 100 to 124 run from 08:00 to 08:24. The first five are of type 1 and the other
        // twenty of type 3, and the first alone has a channel name for the keyword search to find.
        for (int i = 0; i < 25; ++i)
            EXPECT_TRUE(Store(7, 1, i < 5 ? 1 : 3, eight.addSecs(60 * i), 100 + i, 1, i == 0 ? "North Gate" : ""));
        EXPECT_TRUE(Store(8, 2, 2, eight.addSecs(3600), 200, 2));
        EXPECT_TRUE(Store(8, 2, 302, eight.addSecs(3700), 201));
        // Three days earlier, so outside the window of Day(Noon()): that day holds 25 + 2 = 27
        // alarms, not 28.
        EXPECT_TRUE(Store(7, 1, 3, eight.addDays(-3), 300));
    }

    static QStringList Ids(const QList<AlarmEventHandleInfo>& rows)
    {
        QStringList ids;
        for (const AlarmEventHandleInfo& row : rows)
            ids << QString::number(row.nUniqueID);
        return ids;
    }

    // The record carries noon as its alarm time, although alarms 100 and 101 are stored at 08:00
    // and 08:01, so the handling has to reach its row by the unique id. The counts are read
    // straight afterwards without a wait.
    void Handle(int uniqueId, int state)
    {
        AlarmEventHandleInfo record = Handling(uniqueId, Noon());
        record.nHandleStat = state;
        Log().BatchHandleAlarmInfoFinished({record});
    }
};

// Pages count from 1. Of 27 rows, newest first, page 1 holds 201, 200 and 124 to 117, page 2 holds
// 116 to 107, and page 3 the remaining seven, 106 to 100.
TEST_F(LogQuery, SearchPagesNewestFirst)
{
    AlarmQueryCondition condition = Day(Noon());
    condition.nPage = 3;
    condition.nPageSize = 10;
    std::vector<JorvSdk::ADSAlarmInfo> page;
    ASSERT_EQ(Log().QueryAlarmLog(condition, page), 0);
    ASSERT_EQ(page.size(), 7u);
    EXPECT_EQ(page.front().nUniqueID, 106);
    EXPECT_EQ(page.back().nUniqueID, 100);
    EXPECT_STREQ(page.back().szChannelName, "North Gate");
    EXPECT_STREQ(page.back().szDeviceCode, "7");
    EXPECT_EQ(page.back().nAlarmTime, QDateTime(QDate(2024, 5, 1), QTime(8, 0)).toSecsSinceEpoch());

    // Page 0 turns paging off: all 27 rows come back although the page size is still 10.
    condition.nPage = 0;
    page.clear();
    ASSERT_EQ(Log().QueryAlarmLog(condition, page), 0);
    EXPECT_EQ(page.size(), 27u);
    int count = 0;
    EXPECT_EQ(Log().QueryAlarmLogCount(condition, count), 0);
    EXPECT_EQ(count, 27);
}

// An alarm state of -1 leaves the state open. The keyword ignores case and matches the channel
// name or the alarm code, which Store() makes from 8000 plus the type, so "8003" finds the twenty
// of type 3. A keyword with quotes is plain text that matches nothing. An empty list in brackets
// is valid and finds nothing, while a missing or malformed list is refused.
TEST_F(LogQuery, ConditionsNarrowTheSearch)
{
    const struct
    {
        const char* devices;
        const char* types;
        std::string keyword;
        int alarmState;
        int count; ///< -1 for a refused condition.
    } cases[] = {
        {"(7,'8')", "(1,2,3,302)", "", -1, 27},
        {"(8)", "(1,2,3,302)", "", -1, 2},
        {"(7,'8')", "(302)", "", -1, 1},
        {"(7,'8')", "(1,2,3,302)", "", 2, 1},
        {"(7,'8')", "(1,2,3,302)", "north", -1, 1},
        {"(7,'8')", "(1,2,3,302)", "8003", -1, 20},
        {"(7,'8')", "(1,2,3,302)", "x' OR '1'='1", -1, 0},
        {"()", "(1,2,3,302)", "", -1, 0},
        {"(7,'8')", "", "", -1, -1},
        {"(7) OR 1=1", "(1,2,3,302)", "", -1, -1},
        {"(7,8", "(1,2,3,302)", "", -1, -1},
    };
    for (const auto& c : cases) {
        AlarmQueryCondition condition = Day(Noon());
        condition.strDeviceList = c.devices;
        condition.strTypeList = c.types;
        condition.strKeyword = c.keyword;
        condition.nAlarmStat = c.alarmState;
        // No query can yield -7, so a call that reports success without setting the count fails
        // the comparison.
        int count = -7;
        const int result = Log().QueryAlarmLogCount(condition, count);
        EXPECT_EQ(result, c.count < 0 ? -1 : 0) << c.devices << " " << c.types << " " << c.keyword;
        if (c.count >= 0) {
            EXPECT_EQ(count, c.count) << c.devices << " " << c.types << " " << c.keyword;
        }
    }
    // Types 28 and 1001 are asked for too but have no alarms that day, so they are left out.
    EXPECT_EQ(Log().GetExportAlarmType(Day(Noon())), (QSet<int>{1, 2, 3, 302}));
}

TEST_F(LogQuery, CountsPerTypeAndState)
{
    Handle(100, HandleState::Handled);
    Handle(101, 0); // Any state but "handled" counts as not handled.
    QMap<int, QPair<int, int>> perType;
    ASSERT_EQ(Log().QueryAlarmHandleInfo(Day(Noon()), perType), 0);
    // The pair is not handled, then handled: of the five alarms of type 1, only 100 counts as
    // handled.
    EXPECT_EQ(perType.value(1), qMakePair(4, 1));
    EXPECT_EQ(perType.value(3), qMakePair(20, 0));

    QVector<QPair<int, int>> top;
    ASSERT_EQ(Log().QueryTopFiveAlarmInfo(Day(Noon()), top), 0);
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top.first(), qMakePair(3, 20));

    QVector<int> types;
    ASSERT_EQ(Log().QueryAllAlarmType(types), 0);
    EXPECT_EQ(types, (QVector<int>{302, 2, 1, 3}));

    int count = 0;
    EXPECT_EQ(Log().QueryAlarmTodayTotalNum(Day(Noon()), 3, count), 0);
    EXPECT_EQ(count, 20);
    // Here the state has to match exactly, unlike in the counts per type: 100 and 101 both drop
    // out, which leaves 27 - 2 = 25.
    EXPECT_EQ(Log().QueryAlarmDateNum(Day(Noon()), HandleState::NotHandled, count, -1), 0);
    EXPECT_EQ(count, 25);
}

TEST_F(LogQuery, RecordListsOfAHandlingState)
{
    QList<AlarmEventHandleInfo> rows;
    // The last arguments are the rows to skip, the rows to return and the type: type 3 starts 124,
    // 123, and after these two come 122, 121 and 120.
    ASSERT_EQ(Log().QueryAlarmCurDayDate(Day(Noon()), HandleState::NotHandled, rows, 2, 3, 3), 0);
    EXPECT_EQ(Ids(rows), QStringList({"122", "121", "120"}));
    EXPECT_EQ(rows[0].strSdkChannelID, CameraId(7, 1));
    EXPECT_EQ(rows[0].typeInfo.strEventSource, CameraId(7, 1));
    EXPECT_EQ(rows[0].nHandleStat, HandleState::NotHandled);
    ASSERT_FALSE(rows[0].pixThumbnail.isNull());
    // expandedTo takes the larger of each dimension, so the result stays 112 x 82 only if the
    // thumbnail exceeds neither.
    EXPECT_TRUE(QSize(112, 82).expandedTo(rows[0].pixThumbnail.size()) == QSize(112, 82));

    rows.clear();
    ASSERT_EQ(Log().QueryLastTenAlarmData(Day(Noon()), HandleState::NotHandled, rows, -1), 0);
    // The ten earliest alarms of the day, listed newest first.
    EXPECT_EQ(Ids(rows), QStringList({"109", "108", "107", "106", "105", "104", "103", "102", "101", "100"}));

    AlarmQueryCondition channel = Day(Noon());
    channel.strDeviceList = "(8)";
    channel.nChannel = 2;
    rows.clear();
    ASSERT_EQ(Log().QueryAlarmCurDayDate(channel, HandleState::NotHandled, rows), 0);
    EXPECT_EQ(Ids(rows), QStringList({"201", "200"}));
}

// Start and end are the same second, that of alarm 124, so it is found only if both bounds are
// inclusive.
TEST_F(LogQuery, TheEndOfTheRangeIsInside)
{
    AlarmQueryCondition condition = Day(Noon());
    condition.nStartTime = QDateTime(QDate(2024, 5, 1), QTime(8, 24)).toSecsSinceEpoch();
    condition.nEndTime = QDateTime(QDate(2024, 5, 1), QTime(8, 24)).toSecsSinceEpoch();
    int count = 0;
    ASSERT_EQ(Log().QueryAlarmLogCount(condition, count), 0);
    EXPECT_EQ(count, 1);
}

TEST(LogTimes, AlarmsOnBothSidesOfASummerTimeChangeKeepTheirInstant)
{
    // Before the fixture, so that the whole process lives in that zone.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // The test body is pure virtual in the test base class, so it needs an override before the
    // fixture can be a local object, and the using lines make its protected helpers callable from
    // outside.
    class Berlin : public LogFixture
    {
    public:
        void TestBody() override {}
        using LogFixture::Day;
        using LogFixture::Log;
        using LogFixture::Open;
        using LogFixture::Store;
    } log;
    log.Open();
    // The two instants are one hour apart but two hours apart on the wall clock, so a wrong offset
    // on either side shows as a shifted time.
    const qint64 winter = 1711845000; // 01:30 CET, 00:30 UTC
    const qint64 summer = 1711848600; // 03:30 CEST, 01:30 UTC
    ASSERT_TRUE(log.Store(7, 1, 3, QDateTime::fromSecsSinceEpoch(winter), 1));
    ASSERT_TRUE(log.Store(7, 1, 3, QDateTime::fromSecsSinceEpoch(summer), 2));

    AlarmQueryCondition condition = log.Day(QDateTime::fromSecsSinceEpoch(winter));
    std::vector<JorvSdk::ADSAlarmInfo> found;
    ASSERT_EQ(log.Log().QueryAlarmLog(condition, found), 0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].nAlarmTime, summer);
    EXPECT_EQ(found[1].nAlarmTime, winter);
    QList<AlarmEventHandleInfo> rows;
    ASSERT_EQ(log.Log().QueryAlarmCurDayDate(condition, HandleState::NotHandled, rows, 0, 10, -1), 0);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].nAlarmTime, summer);
    EXPECT_EQ(rows[1].nAlarmTime, winter);
    // The local time has to agree with the instant as well: 00:30 UTC reads 01:30 before the
    // change.
    EXPECT_EQ(rows[1].dtAlarmTime.time(), QTime(1, 30));
}

} // namespace
