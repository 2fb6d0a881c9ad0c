// Alarm intake under a storm: 5,000 alarms a second for 20 s from four threads over 1,000 cameras with their schemes,
// each stored and delivered. Then the highest rate that the intake holds, beside bare SQLite inserts of such rows,
// and an overload of 100,000 alarms a second for 30 s: what was shed from delivery, what was stored, and how much
// the resident memory grew. Last, a storm of 100,000 block-list alarms in a second, whose rows the alarm log writes
// itself: the GUI thread's longest stall and longest wait for the log's connection, the rows stored and the memory
// it took.
//
// usage: bench_alarms [RATE [SECONDS]] runs all; bench_alarms blocklist runs the block-list storm alone;
// bench_alarms lock runs, alone, a storm of block-list and motion alarms with device returns and a guard's
// confirmations, during which another program holds the log's write lock for 2 s: the GUI thread's longest stall,
// a search's longest wait, and whether every row and confirmation is stored once.

#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/DeviceLookup.h"
#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "System/qsystem.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "host/Host.h"
#include "support/Files.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kCameras = 1000;
constexpr int kThreads = 4;
constexpr int kMotion = 3;
// Below the bound of undelivered alarms, so that the rate held is one at which none is shed.
constexpr int kMostInFlight = 10000;
constexpr double kOverloadRate = 100000;
constexpr double kOverloadSeconds = 30;
constexpr int kFaceRecognition = 579;
constexpr int kBlocklist = 1001;
constexpr int kBlocklistAlarms = 100000;
constexpr int kDeviceOffline = 28;
constexpr double kLockStormRate = 4000; ///< Half block-list, half motion alarms.
constexpr int kLockStormMs = 8000;
constexpr int kLockAfterMs = 2000;
constexpr int kLockHoldMs = 2000;
constexpr int kConfirmEveryMs = 100;
constexpr int kSearchEveryMs = 100;
constexpr int kDeviceReturnEveryMs = 500;

qint64 NowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long ResidentKiB()
{
    QFile status("/proc/self/statm");
    status.open(QIODevice::ReadOnly);
    return status.readAll().split(' ').value(1).toLong() * 4;
}

/// The GUI thread's longest pause, seen by a 5 ms timer.
class StallProbe
{
public:
    StallProbe()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = NowUs();
            m_longestMs = std::max(m_longestMs, (now - m_lastTick) / 1000.0 - kPeriodMs);
            m_lastTick = now;
        });
        m_timer.start(kPeriodMs);
    }

    /// What the GUI thread did since the last tick is not counted.
    void Restart() { m_lastTick = NowUs(); }
    double LongestMs() const { return m_longestMs; }

private:
    static constexpr int kPeriodMs = 5;
    QTimer m_timer;
    qint64 m_lastTick = NowUs();
    double m_longestMs = 0;
};

host::AlarmModule::Report Report(qint64 camera, qint64 time)
{
    host::AlarmModule::Report report;
    qstrcpy(report.head.szChannelID, qPrintable(QString("%1$1$0$0").arg(camera)));
    report.head.devID = camera;
    report.head.kivAlarmType = kMotion;
    report.head.lSdkAlarmType = kMotion;
    report.head.nAlarmState = 1;
    report.head.nAlarmTime = time;
    qstrcpy(report.head.szRemark, "storm");
    return report;
}

/// Receives on the GUI thread; checks the order per camera. Its tables are made before a run, so that the memory
/// figure is the intake's alone. Unique ids are handed out in sequence, so an id's place is its distance from the
/// first of the run.
struct Receiver : IAlarmEventListener
{
    void Prepare(int firstId, std::size_t expected)
    {
        const std::lock_guard lock(mutex);
        base = firstId;
        at.assign(expected, 0);
        count = 0;
    }

    int OnEventOccur(const AlarmEvent& event) override
    {
        const qint64 now = NowUs();
        const qint64 camera = event.typeInfo.strEventSource.section('$', 0, 0).toLongLong();
        const std::lock_guard lock(mutex);
        int& last = lastId[static_cast<std::size_t>(camera)];
        if (event.nUniqueID <= last)
            ++outOfOrder;
        last = event.nUniqueID;
        const qint64 place = event.nUniqueID - base;
        if (place >= 0 && place < static_cast<qint64>(at.size()) && at[place] == 0) {
            at[place] = now;
            ++count;
        }
        return 0;
    }
    int OnEventDisappear(const AlarmEvent& event) override { return OnEventOccur(event); }

    /// When the alarm arrived; 0 if it did not.
    qint64 ArrivalOf(int id) const
    {
        const qint64 place = id - base;
        return place >= 0 && place < static_cast<qint64>(at.size()) ? at[place] : 0;
    }

    std::mutex mutex;
    int base = 0;
    std::vector<qint64> at;
    std::atomic<int> count = 0;
    std::vector<int> lastId = std::vector<int>(kCameras + 1, 0);
    int outOfOrder = 0;
};

struct Run
{
    int sent = 0;
    int delivered = 0;
    int duplicates = 0;
    double seconds = 0;
    double p99Ms = 0;
    double maxStallMs = 0;
    long memoryGrowthKiB = 0; ///< From a quarter of the run to its end.
};

/// Injects at `rate` alarms a second (0: as fast as the threads can) for `seconds`, then waits for the rest.
Run Storm(host::Host& host, Receiver& receiver, double rate, double seconds)
{
    // The bookkeeping is made large enough first, so that the memory figure is the intake's.
    const std::size_t expected = rate > 0 ? static_cast<std::size_t>(rate * seconds * 1.2) : 1000000;
    receiver.Prepare(host.Sdk().Alarm().GetNewUniqueId() + 1, expected);
    std::vector<std::vector<std::pair<int, qint64>>> sent(kThreads);
    for (auto& each : sent) {
        each.resize(expected / kThreads);
        each.clear();
    }
    std::atomic<bool> stop = false;
    std::atomic<int> injected = 0;
    // Read without the receiver's lock, so that four injecting threads do not contend with the delivery for it.
    const auto inFlight = [&] { return injected - receiver.count; };
    std::vector<std::thread> threads;
    const qint64 start = NowUs();
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const double perThread = rate / kThreads;
            for (qint64 n = 0; !stop; ++n) {
                if (rate > 0) {
                    const qint64 due = start + static_cast<qint64>(n * 1e6 / perThread);
                    while (NowUs() < due && !stop)
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                } else {
                    // As fast as the intake takes them: a bounded backlog.
                    while (inFlight() > kMostInFlight && !stop)
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                ++injected;
                // Each thread has cameras of its own, so that the order per source is that of injection.
                const qint64 camera = 1 + t + (n % (kCameras / kThreads)) * kThreads;
                const qint64 at = NowUs();
                sent[t].emplace_back(host.Sdk().Alarm().Inject(Report(camera, QDateTime::currentSecsSinceEpoch())), at);
            }
        });
    }
    const StallProbe stall;
    QElapsedTimer clock;
    clock.start();
    long memoryAtQuarter = 0;
    while (clock.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (memoryAtQuarter == 0 && clock.elapsed() > seconds * 250)
            memoryAtQuarter = ResidentKiB();
    }
    const long memoryAtEnd = ResidentKiB();
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    int total = 0;
    for (const auto& each : sent)
        total += static_cast<int>(each.size());
    const auto delivered = [&] { return receiver.count.load(); };
    // The backlog drains; a rate that cannot be held shows in the time it takes. Alarms shed from delivery never
    // arrive, so the wait ends once nothing more has come for a second.
    QElapsedTimer drain;
    drain.start();
    QElapsedTimer quiet;
    quiet.start();
    for (int last = delivered(); delivered() < total && drain.elapsed() < 60000 && quiet.elapsed() < 1000;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (const int now = delivered(); now != last) {
            last = now;
            quiet.restart();
        }
    }
    Run run;
    run.sent = total;
    run.seconds = (NowUs() - start) / 1e6;
    run.maxStallMs = stall.LongestMs();
    run.memoryGrowthKiB = memoryAtEnd - memoryAtQuarter;
    std::vector<double> latencies;
    const std::lock_guard lock(receiver.mutex);
    run.delivered = receiver.count;
    latencies.reserve(static_cast<std::size_t>(total));
    for (const auto& each : sent) {
        for (const auto& [id, at] : each) {
            if (const qint64 arrived = receiver.ArrivalOf(id))
                latencies.push_back((arrived - at) / 1000.0);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    run.p99Ms = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100];
    return run;
}

int StoredRows()
{
    const Common::SqliteConnection log = Common::OpenSqlite(QGetDatabaseDirPath() + "adm_log_alarm.db");
    Common::SqliteStatement count(log.get(), "SELECT COUNT(*) FROM adm_log_alarm");
    return count.Next() ? count.Int(0) : -1;
}

/// Rows a second that SQLite alone takes, in transactions of `batch` rows, into a table of the alarm log's form.
double BareInserts(int rows, int batch)
{
    QFile::remove(TempPath("bare.db"));
    const Common::SqliteConnection db = Common::OpenSqlite(TempPath("bare.db"));
    Common::SqliteExecute(db.get(), "CREATE TABLE adm_log_alarm(ID INTEGER PRIMARY KEY AUTOINCREMENT, DEVICE_CODE "
                                    "varchar(50) NOT NULL, UNIT_TYPE, UNIT_SEQ, CHANNEL_SEQ, CHANNEL_NAME, ALARM_STAT "
                                    "NOT NULL, ALARM_TYPE NOT NULL, ALARM_DATE NOT NULL, ALARM_GRADE, HANDLE_MESSAGE, "
                                    "HANDLE_STAT, ALARM_CODE, DEV_TYPE, PIC_PATH, RULE_PATH, REMARK, UNIQUE_ID int);"
                                    "CREATE UNIQUE INDEX u ON adm_log_alarm(UNIQUE_ID);"
                                    "CREATE INDEX d ON adm_log_alarm(ALARM_DATE)");
    Common::SqliteStatement insert(db.get(),
                                   "REPLACE INTO adm_log_alarm (DEVICE_CODE, UNIT_TYPE, UNIT_SEQ, "
                                   "CHANNEL_SEQ, CHANNEL_NAME, ALARM_STAT, ALARM_TYPE, ALARM_DATE, "
                                   "ALARM_GRADE, HANDLE_MESSAGE, HANDLE_STAT, ALARM_CODE, DEV_TYPE, PIC_PATH, "
                                   "RULE_PATH, REMARK, UNIQUE_ID) VALUES (?, 1, 0, 0, '', 1, 3, ?, 1, '', 16, "
                                   "'3', 0, '', '', 'storm', ?)");
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rows; i += batch) {
        Common::SqliteTransaction transaction(db.get());
        for (int row = i; row < std::min(rows, i + batch); ++row)
            insert
                .Bind(QString::number(1 + row % kCameras), QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                      row)
                .Execute();
        if (!transaction.Commit())
            return -1;
    }
    return rows / (clock.nsecsElapsed() / 1e9);
}

int BlocklistRows()
{
    const Common::SqliteConnection log = Common::OpenSqlite(QGetDatabaseDirPath() + "adm_log_alarm.db");
    Common::SqliteStatement count(log.get(), "SELECT COUNT(*) FROM adm_log_alarm WHERE ALARM_TYPE = 1001");
    return count.Next() ? count.Int(0) : -1;
}

/// 100,000 faces of the block list in a second from four threads, each raising a block-list alarm; then until the
/// alarm log holds a row for each, or a minute has passed. The memory figure is the highest resident size, sampled
/// every 100 ms, over the one before.
void BlocklistStorm(host::Host& host)
{
    const int rowsBefore = BlocklistRows();
    const long memoryBefore = ResidentKiB();
    long memoryMost = memoryBefore;
    std::atomic<int> sent = 0;
    std::vector<std::thread> threads;
    const qint64 start = NowUs();
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const double perThread = double(kBlocklistAlarms) / kThreads;
            for (int n = 0; n < kBlocklistAlarms / kThreads; ++n) {
                const qint64 due = start + static_cast<qint64>(n * 1e6 / perThread);
                while (NowUs() < due)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                const qint64 camera = 1 + t + (n % (kCameras / kThreads)) * kThreads;
                host::AlarmModule::Report report = Report(camera, QDateTime::currentSecsSinceEpoch());
                report.head.kivAlarmType = kFaceRecognition;
                report.head.lSdkAlarmType = kFaceRecognition;
                qstrcpy(report.head.szMatchClass, "blocklist-library");
                host.Sdk().Alarm().Inject(report);
                ++sent;
            }
        });
    }
    StallProbe stall;
    std::atomic<bool> injecting = true;
    std::thread joiner([&] {
        for (std::thread& thread : threads)
            thread.join();
        injecting = false;
    });
    double injectSeconds = 0;
    int stored = 0;
    double logWaitMs = 0;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceCount;
    sinceCount.start();
    while (clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (sinceCount.elapsed() < 100)
            continue;
        memoryMost = std::max(memoryMost, ResidentKiB());
        sinceCount.restart();
        // A statement on the log's own connection, as the GUI thread's searches and confirmations make: it waits
        // for whatever holds the connection.
        const qint64 asked = NowUs();
        Common::SqliteStatement touch(ULVOModel::DataSearchDBManager::GetInstance()->AlarmLogDateBase(), "SELECT 1");
        touch.Next();
        logWaitMs = std::max(logWaitMs, (NowUs() - asked) / 1000.0);
        if (injecting)
            continue;
        if (injectSeconds == 0)
            injectSeconds = (NowUs() - start) / 1e6;
        // Counted over a connection of its own, which waits for the writers as any reader would; the stall that
        // this causes is not the log's, so the probe starts afresh.
        stored = BlocklistRows() - rowsBefore;
        stall.Restart();
        if (stored >= sent)
            break;
    }
    joiner.join();
    const double storeSeconds = (NowUs() - start) / 1e6;
    std::printf("blocklist_sent=%d\n", sent.load());
    std::printf("blocklist_inject_s=%.2f\n", injectSeconds);
    std::printf("blocklist_gui_stall_max_ms=%.1f\n", stall.LongestMs());
    std::printf("blocklist_log_wait_max_ms=%.1f\n", logWaitMs);
    std::printf("blocklist_rows_stored=%d\n", stored);
    std::printf("blocklist_not_stored=%d\n", sent - stored);
    std::printf("blocklist_stored_within_s=%.2f\n", storeSeconds);
    std::printf("blocklist_memory_growth_kib=%ld\n", memoryMost - memoryBefore);
}

int RowsOfType(int type)
{
    const Common::SqliteConnection log = Common::OpenSqlite(QGetDatabaseDirPath() + "adm_log_alarm.db");
    Common::SqliteStatement count(log.get(), "SELECT COUNT(*) FROM adm_log_alarm WHERE ALARM_TYPE = ?");
    return count.Bind(type).Next() ? count.Int(0) : -1;
}

/// Another program that writes to the log: a connection of its own takes the file's write lock and holds it.
std::thread HoldLogLock(int afterMs, int holdMs, std::atomic<qint64>& heldUs)
{
    return std::thread([afterMs, holdMs, &heldUs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        const Common::SqliteConnection other = Common::OpenSqlite(QGetDatabaseDirPath() + "adm_log_alarm.db");
        const qint64 start = NowUs();
        if (!Common::SqliteExecute(other.get(), "BEGIN IMMEDIATE"))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        Common::SqliteExecute(other.get(), "ROLLBACK");
        heldUs = NowUs() - start;
    });
}

/// The last motion alarm delivered, for a guard to confirm.
struct LastMotion : IAlarmEventListener
{
    int OnEventOccur(const AlarmEvent& event) override
    {
        if (event.typeInfo.AlarmType == kMotion)
            last = event;
        return 0;
    }
    int OnEventDisappear(const AlarmEvent&) override { return 0; }
    AlarmEvent last;
};

/// Block-list faces and motion alarms at kLockStormRate from four threads over the 1,000 cameras for kLockStormMs,
/// a camera that goes offline and comes back every kDeviceReturnEveryMs, a guard who confirms the latest motion
/// alarm every kConfirmEveryMs and a search every kSearchEveryMs; kLockAfterMs into it, another program holds the
/// log's write lock for kLockHoldMs. Then until every row and confirmation is in the log, or a minute has passed.
void LockedStorm(host::Host& host)
{
    LastMotion motion;
    AlarmEventManager::Instance()->AddListener(&motion);
    AlarmEventDBManager* log = AlarmEventManager::Instance()->GetEventDBManager();
    std::atomic<int> faces = 0;
    std::atomic<int> motions = 0;
    std::atomic<bool> stop = false;
    std::vector<std::thread> threads;
    const qint64 start = NowUs();
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const double perThread = kLockStormRate / kThreads;
            for (qint64 n = 0; !stop; ++n) {
                const qint64 due = start + static_cast<qint64>(n * 1e6 / perThread);
                while (NowUs() < due && !stop)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                const qint64 camera = 1 + t + (n % (kCameras / kThreads)) * kThreads;
                host::AlarmModule::Report report = Report(camera, QDateTime::currentSecsSinceEpoch());
                if (n % 2 == 0) {
                    report.head.kivAlarmType = kFaceRecognition;
                    report.head.lSdkAlarmType = kFaceRecognition;
                    qstrcpy(report.head.szMatchClass, "blocklist-library");
                    ++faces;
                } else {
                    ++motions;
                }
                host.Sdk().Alarm().Inject(report);
            }
        });
    }
    std::atomic<qint64> heldUs = 0;
    std::thread other = HoldLogLock(kLockAfterMs, kLockHoldMs, heldUs);

    StallProbe stall;
    QSet<int> confirmed;
    int returns = 0;
    double searchWaitMs = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 lastConfirm = 0, lastSearch = 0, lastReturn = 0;
    AlarmQueryCondition condition;
    condition.strDeviceList = "(1,2,3,4,5,6,7,8,9,10)";
    condition.strTypeList = "(3,28,1001)";
    condition.nStartTime = QDateTime::currentSecsSinceEpoch() - 3600;
    condition.nEndTime = QDateTime::currentSecsSinceEpoch() + 3600;
    while (clock.elapsed() < kLockStormMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = clock.elapsed();
        if (now - lastConfirm >= kConfirmEveryMs && motion.last.nUniqueID != 0 &&
            !confirmed.contains(motion.last.nUniqueID)) {
            lastConfirm = now;
            AlarmEventHandleInfo handling;
            static_cast<AlarmEvent&>(handling) = motion.last;
            handling.strHandleUser = "guard";
            handling.dtHandleDate = QDateTime::currentDateTime();
            handling.strHandleMessage = "checked";
            handling.nHandleStat = HandleState::Handled;
            if (log && log->ConfirmAlarmEvent(handling) == 0)
                confirmed.insert(handling.nUniqueID);
        }
        if (now - lastReturn >= kDeviceReturnEveryMs) {
            lastReturn = now;
            const qint64 device = 1 + returns % 10;
            host.Devices().SetOnline(device, false);
            host.Devices().SetOnline(device, true);
            ++returns;
        }
        if (now - lastSearch >= kSearchEveryMs && log) {
            lastSearch = now;
            const qint64 asked = NowUs();
            int count = 0;
            log->QueryAlarmLogCount(condition, count);
            searchWaitMs = std::max(searchWaitMs, (NowUs() - asked) / 1000.0);
        }
    }
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    other.join();
    const double stallMs = stall.LongestMs();
    host.Sdk().Alarm().Flush();
    const auto handled = [] {
        const Common::SqliteConnection db = Common::OpenSqlite(QGetDatabaseDirPath() + "adm_log_alarm.db");
        Common::SqliteStatement count(db.get(), "SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_USER = 'guard'");
        return count.Next() ? count.Int(0) : -1;
    };
    const auto missing = [&] {
        return std::max(0, faces - RowsOfType(kBlocklist)) + std::max(0, motions - RowsOfType(kMotion)) +
               std::max(0, int(confirmed.size()) - handled());
    };
    QElapsedTimer waited;
    waited.start();
    while (missing() > 0 && waited.elapsed() < 60000) {
        const QDeadlineTimer pass(100);
        while (!pass.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const Common::SqliteConnection db = Common::OpenSqlite(QGetDatabaseDirPath() + "adm_log_alarm.db");
    Common::SqliteStatement twice(db.get(), "SELECT COUNT(*) - COUNT(DISTINCT UNIQUE_ID) FROM adm_log_alarm");
    std::printf("lock_held_ms=%.0f\n", heldUs / 1000.0);
    std::printf("lock_gui_stall_max_ms=%.1f\n", stallMs);
    std::printf("lock_search_wait_max_ms=%.1f\n", searchWaitMs);
    std::printf("lock_blocklist_sent=%d\n", faces.load());
    std::printf("lock_motion_sent=%d\n", motions.load());
    std::printf("lock_device_returns=%d\n", returns);
    std::printf("lock_return_rows=%d\n", RowsOfType(kDeviceOffline));
    std::printf("lock_confirmations=%d\n", int(confirmed.size()));
    std::printf("lock_not_stored=%d\n", missing());
    std::printf("lock_stored_twice=%d\n", twice.Next() ? twice.Int(0) : -1);
    std::printf("lock_stored_within_s=%.2f\n", (NowUs() - start) / 1e6);
    AlarmEventManager::Instance()->DelListener(&motion);
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox;
    const QApplication application(argc, argv);
    host::Host host;
    host.Users().LogIn(host::UserStore::kAdministrator);
    QSystem::GetInstance()->InitAmbrel(host.Modules());

    AlarmSchemeMap schemes;
    for (int i = 1; i <= kCameras; ++i) {
        host::Device camera = host::Device::Camera("Camera");
        camera.id = i;
        host.Devices().Add(camera);
        AlarmInfo scheme;
        scheme.bOpen = true;
        schemes.insert(AlarmTypeInfo(Ambrel::MakeChannelId(i, UnitType::Video, 0, 0), kMotion), scheme);
        schemes.insert(AlarmTypeInfo(Ambrel::MakeChannelId(i, UnitType::Video, 0, 0), kBlocklist), scheme);
        schemes.insert(AlarmTypeInfo(Ambrel::MakeChannelId(i, UnitType::Video, 0, 0), kDeviceOffline), scheme);
    }
    host.Devices().Flush();
    AlarmSchemeManager::Instance()->ModifyAlarmScheme(schemes, true);
    AlarmEventManager::Instance()->Init(&host.Sdk());
    Receiver receiver;
    AlarmEventManager::Instance()->AddListener(&receiver);

    if (argc > 1 && (qstrcmp(argv[1], "blocklist") == 0 || qstrcmp(argv[1], "lock") == 0)) {
        if (qstrcmp(argv[1], "lock") == 0)
            LockedStorm(host);
        else
            BlocklistStorm(host);
        AlarmEventManager::FreeInstance();
        AlarmSchemeManager::FreeInstance();
        QSystem::DelInstance();
        return 0;
    }
    const double rate = argc > 1 ? std::atof(argv[1]) : 5000;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 20;
    Storm(host, receiver, rate, 2); // warm-up
    host.Sdk().Alarm().Flush();
    host.AlarmLog().Flush();
    const int storedBefore = StoredRows();
    const Run storm = Storm(host, receiver, rate, seconds);
    host.Sdk().Alarm().Flush();
    host.AlarmLog().Flush();
    const int stored = StoredRows() - storedBefore;
    std::printf("alarms_sent=%d\n", storm.sent);
    std::printf("alarms_per_s=%.0f\n", storm.delivered / storm.seconds);
    std::printf("lost=%d\n", storm.sent - storm.delivered);
    std::printf("not_stored=%d\n", storm.sent - stored);
    std::printf("out_of_order=%d\n", receiver.outOfOrder);
    std::printf("p99_ms=%.1f\n", storm.p99Ms);
    std::printf("gui_stall_max_ms=%.1f\n", storm.maxStallMs);
    std::printf("memory_growth_kib=%ld\n", storm.memoryGrowthKiB);

    const Run flat = Storm(host, receiver, 0, 5);
    std::printf("highest_rate_held_per_s=%.0f\n", flat.delivered / flat.seconds);
    std::printf("bare_sqlite_inserts_per_s=%.0f\n", BareInserts(5000, 1));
    std::printf("batched_sqlite_inserts_per_s=%.0f\n", BareInserts(200000, 1000));

    // Far beyond what the listeners keep up with: every alarm is stored, delivery sheds the oldest, memory stays.
    host.Sdk().Alarm().Flush();
    host.AlarmLog().Flush();
    const int storedBeforeOverload = StoredRows();
    const Run overload = Storm(host, receiver, kOverloadRate, kOverloadSeconds);
    host.Sdk().Alarm().Flush();
    host.AlarmLog().Flush();
    std::printf("overload_sent=%d\n", overload.sent);
    std::printf("overload_shed=%d\n", overload.sent - overload.delivered);
    std::printf("overload_not_stored=%d\n", overload.sent - (StoredRows() - storedBeforeOverload));
    std::printf("overload_memory_growth_kib=%ld\n", overload.memoryGrowthKiB);
    std::printf("overload_p99_ms=%.1f\n", overload.p99Ms);

    host.Sdk().Alarm().Flush();
    host.AlarmLog().Flush();
    BlocklistStorm(host);

    AlarmEventManager::FreeInstance();
    AlarmSchemeManager::FreeInstance();
    QSystem::DelInstance();
    return 0;
}
