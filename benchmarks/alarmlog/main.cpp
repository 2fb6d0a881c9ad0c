// How fast a one-day search of a large alarm log shows its first page.

#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "JorvSdk/ADSAlarmInfo.h"
#include "support/HostFixture.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Writes the log file with bare SQLite, then opens it through AlarmEventDBManager and times page,
// count and keyword searches, a large batch of handlings and the host store's inserts. WriteLog
// has to return before the manager is made, since both use the same file. The steps share the
// unique ids: the batch handles ids that WriteLog stored, while the inserts take ranges beyond
// them. Failures gather in one flag that decides the exit code.
constexpr int kRows = 1000000;
constexpr int kDays = 30;
constexpr int kDevices = 100;
constexpr int kPageSize = 20;
constexpr int kRounds = 20;
constexpr double kMostFirstPageMs = 50;
constexpr int kTypes[] = {1, 2, 3, 302, 303};

/// A log as months of alarms leave it, written in one transaction before the client opens it.
bool WriteLog(const QString& path, const QDateTime& end)
{
    const Common::SqliteConnection db = Common::OpenSqlite(path);
    if (!db || !Common::SqliteExecute(db.get(), "CREATE TABLE adm_log_alarm(ID INTEGER PRIMARY KEY AUTOINCREMENT NOT "
                                                "NULL, DEVICE_CODE varchar(50) NOT NULL, UNIT_TYPE number(4), "
                                                "UNIT_SEQ number(6), CHANNEL_SEQ number(6), CHANNEL_NAME varchar(50), "
                                                "ALARM_STAT number(4) NOT NULL, ALARM_TYPE number(6) NOT NULL, "
                                                "ALARM_DATE datatime NOT NULL, ALARM_GRADE number(6) NOT NULL, "
                                                "HANDLE_USER number(20), HANDLE_DATE datatime, HANDLE_MESSAGE "
                                                "varchar(1024), HANDLE_STAT number(6), ALARM_CODE varchar(50) NOT "
                                                "NULL, DEV_TYPE number(6), PIC_PATH varchar(256), RULE_PATH "
                                                "varchar(256), REMARK varchar(256), UNIQUE_ID int default 0, "
                                                "ALARM_STRUCTURE number(6))"))
        return false;
    Common::SqliteTransaction transaction(db.get());
    // The alarm code 8450 in each row contains 845, the keyword that main searches for.
    Common::SqliteStatement insert(db.get(), "INSERT INTO adm_log_alarm (DEVICE_CODE, CHANNEL_SEQ, CHANNEL_NAME, "
                                             "ALARM_STAT, ALARM_TYPE, ALARM_DATE, ALARM_GRADE, HANDLE_MESSAGE, "
                                             "HANDLE_STAT, ALARM_CODE, UNIQUE_ID) VALUES (?, ?, '', 1, ?, ?, 1, '', "
                                             "16, '8450', ?)");
    QRandomGenerator random(7);
    const qint64 span = static_cast<qint64>(kDays) * 86400;
    const qint64 last = end.toSecsSinceEpoch();
    for (int i = 0; i < kRows; ++i) {
        // Multiplying first spreads the rows evenly: 2,592,000 s over 1,000,000 rows is one every
        // 2.592 s, the last 3 s before the end. Dividing first would cut the step to 2 s. The
        // product reaches about 2.6e12, so span has to be 64 bits wide.
        const qint64 time = last - span + span * i / kRows;
        const QString date = QDateTime::fromSecsSinceEpoch(time).toString("yyyy-MM-dd hh:mm:ss");
        const int type = kTypes[random.bounded(static_cast<int>(std::size(kTypes)))];
        // Devices run from 1 to 100 and channels from 0 to 15. The unique ids are 1 to kRows in
        // order of time, which BatchStall relies on to pick the latest alarms.
        if (!insert.Bind(QString::number(1 + random.bounded(kDevices)), random.bounded(16), type, date, i + 1)
                 .Execute())
            return false;
    }
    return transaction.Commit();
}

template <typename Work>
double Milliseconds(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

class Log : public HostFixture
{
public:
    // Empty because main builds the fixture as a plain object and calls its methods itself.
    void TestBody() override {}

    /// Rows a second that the host's SDK stores from four threads: one transaction each, or queued in batches.
    double RowsPerSecond(bool queued, int rowsPerThread, int firstId)
    {
        constexpr int kThreads = 4;
        std::atomic<int> failed = 0;
        const double elapsed = Milliseconds([&] {
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t) {
                threads.emplace_back([&, t] {
                    for (int i = 0; i < rowsPerThread; ++i) {
                        host::AlarmLogRow row;
                        row.deviceId = 1 + t;
                        row.alarmType = 3;
                        row.alarmTime = QDateTime::currentDateTime();
                        // Each thread has a block of ids of its own: with firstId 3,000,000 and
                        // 25,000 rows, thread 2 uses 3,050,000 to 3,074,999.
                        row.uniqueId = firstId + t * rowsPerThread + i;
                        failed += (queued ? m_host.AlarmLog().Enqueue(row) : m_host.AlarmLog().Store(row)) ? 0 : 1;
                    }
                });
            }
            for (std::thread& thread : threads)
                thread.join();
            // Inside the timed work, so that the queued rate includes the time Flush takes, and a
            // failed flush voids the figure.
            failed += m_host.AlarmLog().Flush() ? 0 : 1;
        });
        // The time is in milliseconds, hence the factor: 100,000 rows in 2,000 ms are 50,000 a
        // second. A single failure makes the result 0.
        return failed == 0 ? kThreads * rowsPerThread / elapsed * 1000 : 0;
    }
};

/// A guard's batch of kBatch handlings of the latest alarms, made on the GUI thread: the longest the window stood still
/// until all were announced, and how long that took; negative if they were not all announced within a minute.
std::pair<double, double> BatchStall(AlarmEventDBManager& manager)
{
    // The names batch_50000_... that main prints spell this number out and have to change with it.
    constexpr int kBatch = 50000;
    QList<AlarmEventHandleInfo> records;
    // The latest alarms: the oldest of the log have expired at its opening.
    for (int id = kRows - kBatch + 1; id <= kRows; ++id) {
        AlarmEventHandleInfo record;
        record.strSdkChannelID = "1$1$0$0";
        // Ids 950,001 to 1,000,000, which WriteLog gave to its last rows.
        record.nUniqueID = id;
        record.dtAlarmTime = QDateTime::currentDateTime();
        record.strHandleUser = "guard";
        record.dtHandleDate = record.dtAlarmTime;
        record.strHandleMessage = "checked";
        record.nHandleStat = 2;
        qstrncpy(record.szRemark, "false alarm", sizeof record.szRemark);
        records << record;
    }
    int announced = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&manager, &AlarmEventDBManager::SignalConfirmedEvent, [&] { ++announced; });
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticks;
    // restart returns the time since the previous tick, so a blocked event loop shows as one long
    // gap. The 5 ms period is not subtracted, so even an idle loop reports about that much.
    QObject::connect(&ticks, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    ticks.start(5);
    QElapsedTimer all;
    QEventLoop loop;
    QTimer check;
    // Polls instead of quitting from the signal, so that the wait also ends when announcements
    // stay away.
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (announced >= kBatch || all.elapsed() > 60000)
            loop.quit();
    });
    check.start(5);
    // Started only now, so that building the records does not count as a stall.
    sinceTick.start();
    all.start();
    // Runs before the loop starts, so the time that the call itself blocks falls into the first
    // gap between ticks.
    manager.BatchHandleAlarmInfoFinished(records);
    loop.exec();
    // The lambda refers to the local counter, and the manager outlives this function.
    QObject::disconnect(counting);
    const double elapsed = static_cast<double>(all.elapsed());
    return {static_cast<double>(longest), announced >= kBatch ? elapsed : -1};
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox;
    const QApplication application(argc, argv);
    Log host;

    // Taken once for both the log and the search, so that the searched day still matches the rows
    // however long the writing takes.
    const QDateTime end = QDateTime::currentDateTime();
    const QString path = QGetDatabaseDirPath() + "adm_log_alarm.db";
    if (!WriteLog(path, end)) {
        std::fprintf(stderr, "The log could not be written\n");
        return 1;
    }
    double openMs = 0;
    std::unique_ptr<AlarmEventDBManager> manager;
    openMs = Milliseconds([&] { manager = std::make_unique<AlarmEventDBManager>(); });

    QStringList devices;
    for (int device = 1; device <= kDevices; ++device)
        devices << QString::number(device);
    AlarmQueryCondition condition;
    condition.strDeviceList = ("(" + devices.join(',') + ")").toStdString();
    // This list and the device list name every type and device that WriteLog uses, so of these
    // conditions only the time range leaves rows out.
    condition.strTypeList = "(1,2,3,302,303)";
    condition.nStartTime = end.addDays(-1).toSecsSinceEpoch();
    condition.nEndTime = end.toSecsSinceEpoch();
    condition.nPage = 1;
    condition.nPageSize = kPageSize;

    // The best of the rounds is kept; infinity lets the first round replace it.
    double firstPage = qInf();
    double count = qInf();
    double keyword = qInf();
    bool passed = true;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<JorvSdk::ADSAlarmInfo> page;
        firstPage = std::min(firstPage, Milliseconds([&] { passed &= manager->QueryAlarmLog(condition, page) == 0; }));
        passed &= page.size() == kPageSize;
        int rows = 0;
        count = std::min(count, Milliseconds([&] { passed &= manager->QueryAlarmLogCount(condition, rows) == 0; }));
        // An even spread puts about 33,333 rows in one day; more than half of that, 16,666, is
        // asked for.
        passed &= rows > kRows / kDays / 2;
        // A copy, so that the keyword does not reach the next round's plain searches.
        AlarmQueryCondition search = condition;
        search.strKeyword = "845";
        page.clear();
        keyword = std::min(keyword, Milliseconds([&] { passed &= manager->QueryAlarmLog(search, page) == 0; }));
    }
    const auto [batchStall, batchMs] = BatchStall(*manager);
    // BatchStall returns -1 when the batch was not announced in time.
    passed &= batchMs >= 0;
    // 1,000 single rows against 100,000 queued ones. The first ids, 2,000,000 and 3,000,000, keep
    // both runs clear of the log's ids and of each other.
    const double single = host.RowsPerSecond(false, 250, 2 * kRows);
    const double queued = host.RowsPerSecond(true, 25000, 3 * kRows);
    manager.reset();
    std::printf("host_single_rows_per_s=%.0f\nhost_queued_rows_per_s=%.0f\n", single, queued);
    std::printf("rows=%d\nopen_ms=%.1f\nfirst_page_ms=%.2f\ncount_ms=%.1f\nkeyword_first_page_ms=%.2f\n", kRows, openMs,
                firstPage, count, keyword);
    std::printf("batch_50000_gui_stall_max_ms=%.0f\nbatch_50000_announced_ms=%.0f\n", batchStall, batchMs);
    // The best first page is the one duration held to a limit here; the open, count, keyword and
    // stall times are only printed.
    passed &= firstPage <= kMostFirstPageMs;
    return passed ? 0 : 1;
}
