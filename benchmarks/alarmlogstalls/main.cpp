// How long the GUI thread's statements on the alarm log take, and how long the window stands still, while every sync
// of the disk is slow, the GUI thread's own included: confirmations with their steps, batches, renames and searches,
// one kind after the other, while the host's store takes in alarms and the log's own writer writes rows of its own.
// Then how long a delete of a device's alarms takes on the GUI thread, with a log of 100,000 rows and the syncs of
// every thread but the GUI thread's slow.
// Then how long the window stands still when the log opens with rows that the host's store kept at its last end, and
// how long a handling's question to the store waits meanwhile; and with a hostile kept file of 100 MB.
//
// usage: bench_alarmlogstalls [SYNC_MS...] [kept ROWS...]: syncs of 400 and 1500 ms by default, none when only kept
// rows are given; 20,000, 50,000 and 150,000 kept rows by default

#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "Common/FileUtil.h"
#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "JorvSdk/ADSAlarmInfo.h"
#include "support/DiskShim.h"
#include "support/HostFixture.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

/// How long each kind of statement is made, one after the other.
constexpr int kPhaseSeconds = 6;
/// The SDK's alarms a second, each row with a picture path of a kilobyte, so that the write-ahead log passes the
/// length at which it is copied into the file every few seconds.
constexpr int kAlarmsPerSecond = 500;
constexpr int kPathBytes = 1000;
/// Between two statements of the GUI thread, one kind after the other.
constexpr int kStatementEveryMs = 100;
constexpr int kBatch = 5;
constexpr int kStoredAlarms = 2000;
/// In the log before the deletes, and the device deleted, which has none of them.
constexpr int kRowsBeforeDeletes = 100000;
constexpr qint64 kDeletedDevice = 9;

class Log : public HostFixture
{
public:
    void TestBody() override {}
    host::AlarmLogStore& Store() { return m_host.AlarmLog(); }
};

host::AlarmLogRow Row(qint64 device, int uniqueId, const QDateTime& time)
{
    host::AlarmLogRow row;
    row.deviceId = device;
    row.channel = 1;
    row.alarmType = 3;
    row.alarmTime = time;
    row.uniqueId = uniqueId;
    row.alarmCode = "8003";
    return row;
}

AlarmEventHandleInfo Handling(int uniqueId, const QDateTime& alarmTime)
{
    AlarmEventHandleInfo record;
    record.strSdkChannelID = "7$1$0$1";
    record.nUniqueID = uniqueId;
    record.dtAlarmTime = alarmTime;
    record.strHandleUser = "guard";
    record.dtHandleDate = QDateTime::currentDateTime();
    record.strHandleMessage = "checked";
    record.nHandleStat = 2;
    return record;
}

qint64 CountOf(const QString& path, const char* sql)
{
    const Common::SqliteConnection db = Common::OpenSqlite(path);
    Common::SqliteStatement query(db.get(), sql);
    return query.Next() ? query.Int64(0) : -1;
}

qint64 Handled(const QString& path)
{
    return CountOf(path, "SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2");
}

QString FreshLog()
{
    const QString path = QGetDatabaseDirPath() + "adm_log_alarm.db";
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + suffix);
    QFile::remove(host::AlarmLogStore::KeptRowsPath(path));
    return path;
}

/// The SDK's alarms of device 8, kAlarmsPerSecond of them, each with a picture path of kPathBytes, on a thread of
/// their own until Stop.
class Sdk
{
public:
    explicit Sdk(host::AlarmLogStore& store)
        : m_thread([this, &store] {
            const QString picture(kPathBytes, QLatin1Char('p'));
            QElapsedTimer since;
            since.start();
            for (int sent = 0; !m_stop; ++sent) {
                host::AlarmLogRow row = Row(8, 1000000 + sent, QDateTime::currentDateTime());
                row.picPath = picture;
                m_refused += store.Enqueue(std::move(row)) ? 0 : 1;
                const qint64 due = qint64(sent + 1) * 1000 / kAlarmsPerSecond;
                if (due > since.elapsed())
                    std::this_thread::sleep_for(std::chrono::milliseconds(due - since.elapsed()));
            }
        })
    {}
    ~Sdk() { Stop(); }
    Q_DISABLE_COPY(Sdk)

    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int Refused() const { return m_refused; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_refused = 0;
    std::thread m_thread; ///< Last, so that it starts once all else exists.
};

/// Block-list alarms of device 7 shed from delivery, whose rows the log's own writer writes.
void StoreShed(AlarmEventDBManager& manager, int& ownRows)
{
    QList<AlarmEvent> shed;
    for (int i = 0; i < 20; ++i) {
        AlarmEvent event;
        event.typeInfo = AlarmTypeInfo("7$1$0$0", 1001);
        event.nAlarmStat = 1;
        event.dtAlarmTime = QDateTime::currentDateTime();
        event.nUniqueID = ownRows++;
        shed << event;
    }
    manager.StoreUndelivered(shed);
}

/// Makes `call` every kStatementEveryMs for kPhaseSeconds, block-list alarms shed from delivery beside every fourth,
/// while it measures the longest call and the window's longest stall; the stalls go on being measured until it ends.
class Phase
{
public:
    Phase(AlarmEventDBManager& manager, int& tick, int& ownRows, const std::function<void()>& call)
    {
        QTimer statements;
        QObject::connect(&statements, &QTimer::timeout, [&] {
            QElapsedTimer timer;
            timer.start();
            call();
            m_callMs = std::max(m_callMs, timer.elapsed());
            if (tick++ % 4 == 0)
                StoreShed(manager, ownRows);
        });
        QObject::connect(&m_ticks, &QTimer::timeout,
                         [this] { m_stallMs = std::max(m_stallMs, m_sinceTick.restart()); });
        QEventLoop loop;
        QTimer::singleShot(kPhaseSeconds * 1000, &loop, &QEventLoop::quit);
        m_sinceTick.start();
        m_ticks.start(5);
        statements.start(kStatementEveryMs);
        loop.exec();
    }
    Q_DISABLE_COPY(Phase)

    qint64 CallMs() const { return m_callMs; }
    qint64 StallMs() const { return m_stallMs; }
    /// The measuring's own work, done after SinceTickMs, is not a stall.
    qint64 SinceTickMs() const { return m_sinceTick.elapsed(); }
    void Measured(qint64 sinceTickMs)
    {
        m_sinceTick.restart();
        m_stallMs = std::max(m_stallMs, sinceTickMs);
    }

private:
    qint64 m_callMs = 0;
    qint64 m_stallMs = 0;
    QElapsedTimer m_sinceTick;
    QTimer m_ticks;
};

/// One run with syncs of `syncMs`: the longest time of each kind of statement, the window's longest stall, and the
/// handlings made and not stored within a minute of the end.
bool Run(Log& host, int syncMs)
{
    const QString path = FreshLog();
    DiskShim disk;
    auto manager = std::make_unique<AlarmEventDBManager>();
    const QDateTime now = QDateTime::currentDateTime();
    for (int id = 1; id <= kStoredAlarms; ++id)
        host.Store().Enqueue(Row(7, id, now));
    bool passed = host.Store().Flush();
    disk.SlowSyncs(syncMs);

    Sdk sdk(host.Store());

    int next = 1;
    int handlings = 0;
    int tick = 0;
    int ownRows = 2000000;
    int renameFailed = 0;
    AlarmQueryCondition day;
    day.strDeviceList = "(7,8)";
    day.strTypeList = "(3,28,1001)";
    day.nStartTime = now.addSecs(-3600).toSecsSinceEpoch();
    day.nEndTime = now.addSecs(3600).toSecsSinceEpoch();
    day.nPage = 1;
    day.nPageSize = 20;
    // One kind of statement at a time, each with the confirmation timer's steps that write what it left, so that the
    // window's stalls of a phase are those of its kind.
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"confirmation",
         [&] {
             manager->ConfirmAlarmEvent(Handling(next++, now));
             ++handlings;
             manager->OnConfirAlarmEventTimer();
         }},
        {"batch",
         [&] {
             QList<AlarmEventHandleInfo> batch;
             for (int i = 0; i < kBatch; ++i)
                 batch << Handling(next++, now);
             handlings += kBatch;
             manager->BatchHandleAlarmInfoFinished(batch);
         }},
        {"rename", [&] { renameFailed += manager->ModifyAlarmName(3, QString("Motion %1").arg(tick)) != 0; }},
        {"search",
         [&] {
             std::vector<JorvSdk::ADSAlarmInfo> page;
             int count = 0;
             manager->QueryAlarmLog(day, page);
             manager->QueryAlarmLogCount(day, count);
         }},
    };
    std::map<std::string, std::pair<qint64, qint64>> longest; ///< Of each kind: its calls, the window's stalls.
    qint64 stored = 0;
    for (const auto& [kind, call] : kinds) {
        Phase phase(*manager, tick, ownRows, call);
        // Until the phase's handlings are in the file, or half a minute has passed; the counting is not a stall.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            const qint64 elapsed = phase.SinceTickMs();
            stored = Handled(path);
            phase.Measured(elapsed);
            if (stored >= handlings)
                break;
            QEventLoop pass;
            QTimer::singleShot(50, &pass, &QEventLoop::quit);
            pass.exec();
        }
        longest[kind] = {phase.CallMs(), phase.StallMs()};
    }
    sdk.Stop();
    manager.reset();
    disk.SlowSyncs(0);

    const std::string prefix = "sync_" + std::to_string(syncMs) + "_";
    for (const auto& [what, ms] : longest)
        std::printf("%s%s_call_max_ms=%lld\n%s%s_gui_stall_max_ms=%lld\n", prefix.c_str(), what.c_str(),
                    static_cast<long long>(ms.first), prefix.c_str(), what.c_str(), static_cast<long long>(ms.second));
    std::printf("%shandlings=%d\n%snot_stored=%lld\n%srefused=%d\n%srename_failed=%d\n", prefix.c_str(), handlings,
                prefix.c_str(), static_cast<long long>(handlings - stored), prefix.c_str(), sdk.Refused(),
                prefix.c_str(), renameFailed);
    return passed && stored == handlings && sdk.Refused() == 0;
}

/// One run of deletes of a device's alarms every kStatementEveryMs for kPhaseSeconds, with syncs of `syncMs` on every
/// thread but this one, while the host's store takes in alarms and the log's own writer writes rows of its own: the
/// longest delete, the window's longest stall, the deletes refused and those that failed otherwise.
bool RunDeletes(Log& host, int syncMs)
{
    const QString path = FreshLog();
    DiskShim disk;
    auto manager = std::make_unique<AlarmEventDBManager>();
    const QDateTime now = QDateTime::currentDateTime();
    for (int id = 1; id <= kRowsBeforeDeletes; ++id)
        host.Store().Enqueue(Row(7, id, now.addSecs(-id)));
    bool passed = host.Store().Flush();
    disk.SlowSyncs(syncMs, std::this_thread::get_id());

    Sdk sdk(host.Store());

    int tick = 0;
    int ownRows = 2000000;
    int deletes = 0;
    int refused = 0;
    int failed = 0;
    const Phase phase(*manager, tick, ownRows, [&] {
        const int result = manager->DeleteAlarmInfo(kDeletedDevice);
        refused += result == -2;
        failed += result != 0 && result != -2;
        ++deletes;
    });
    const qint64 callMs = phase.CallMs();
    const qint64 stall = phase.StallMs();
    sdk.Stop();
    manager.reset();
    disk.SlowSyncs(0);

    const std::string prefix = "sync_" + std::to_string(syncMs) + "_delete_";
    std::printf("%scall_max_ms=%lld\n%sgui_stall_max_ms=%lld\n%scalls=%d\n%srefused=%d\n%sfailed=%d\n", prefix.c_str(),
                static_cast<long long>(callMs), prefix.c_str(), static_cast<long long>(stall), prefix.c_str(), deletes,
                prefix.c_str(), refused, prefix.c_str(), failed);
    return passed && failed == 0;
}

/// Of an open of the log: how long the open took, the window's longest stall from the open until `done`, and when
/// that was (-1 if not within a minute).
struct OpenFigures
{
    qint64 openMs = 0;
    qint64 stallMs = 0;
    qint64 doneMs = -1;
};

OpenFigures Open(const std::function<bool()>& done)
{
    OpenFigures figures;
    std::unique_ptr<AlarmEventDBManager> manager;
    QElapsedTimer sinceOpen;
    QElapsedTimer sinceTick;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout,
                     [&] { figures.stallMs = std::max(figures.stallMs, sinceTick.restart()); });
    QEventLoop loop;
    QTimer::singleShot(20, &loop, [&] {
        sinceOpen.start();
        manager = std::make_unique<AlarmEventDBManager>();
        figures.openMs = sinceOpen.elapsed();
    });
    // The looking is not a stall.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!manager)
            return;
        const qint64 elapsed = sinceTick.elapsed();
        const bool over = done();
        sinceTick.restart();
        figures.stallMs = std::max(figures.stallMs, elapsed);
        if (over || sinceOpen.elapsed() > 60000) {
            figures.doneMs = over ? sinceOpen.elapsed() : -1;
            loop.quit();
        }
    });
    sinceTick.start();
    ticks.start(5);
    look.start(50);
    loop.exec();
    manager.reset();
    return figures;
}

/// The log opens with `rows` that a host's store kept when it ended while the log was closed: the open's figures until
/// every kept row is stored, and the longest wait of a handling's question to the store of `host` meanwhile.
bool OpenWithKept(Log& host, int rows)
{
    const QString path = FreshLog();
    const QDateTime now = QDateTime::currentDateTime();
    {
        const Common::SqliteConnection db = Common::OpenSqlite(path);
        host::AlarmLogStore store;
        store.SetAlarmLogDatabase(db.get());
        store.SetAlarmLogDatabase(nullptr);
        for (int id = 1; id <= rows; ++id)
            store.Enqueue(Row(9, id, now.addSecs(-id)));
    }
    const bool keptAll = Common::FileExists(host::AlarmLogStore::KeptRowsPath(path));
    const char* const storedRows = "SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = '9'";
    // As the GUI thread asks while a guard's handling of an alarm waits for its row, a few thousand times a second.
    std::atomic<bool> asking = true;
    std::atomic<qint64> questionUs = 0;
    std::thread questions([&] {
        while (asking) {
            QElapsedTimer question;
            question.start();
            host.Store().HoldsAlarmRow(rows + 1);
            questionUs = std::max<qint64>(questionUs, question.nsecsElapsed() / 1000);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const OpenFigures figures = Open([&] { return CountOf(path, storedRows) >= rows; });
    asking = false;
    questions.join();

    const qint64 stored = CountOf(path, storedRows);
    const qint64 distinct =
        CountOf(path, "SELECT COUNT(DISTINCT UNIQUE_ID) FROM adm_log_alarm WHERE DEVICE_CODE = '9'");
    const qint64 outOfOrder = CountOf(path, "SELECT COUNT(*) FROM (SELECT UNIQUE_ID, LAG(UNIQUE_ID) OVER (ORDER BY ID) "
                                            "AS before FROM adm_log_alarm) WHERE before > UNIQUE_ID");
    const std::string prefix = "kept_" + std::to_string(rows) + "_";
    std::printf("%sopen_ms=%lld\n%sgui_stall_max_ms=%lld\n%sheld_question_max_ms=%.1f\n%sstored_ms=%lld\n"
                "%snot_stored=%lld\n%sstored_twice=%lld\n%sout_of_order=%lld\n",
                prefix.c_str(), static_cast<long long>(figures.openMs), prefix.c_str(),
                static_cast<long long>(figures.stallMs), prefix.c_str(), double(questionUs) / 1000, prefix.c_str(),
                static_cast<long long>(figures.doneMs), prefix.c_str(), static_cast<long long>(rows - distinct),
                prefix.c_str(), static_cast<long long>(stored - distinct), prefix.c_str(),
                static_cast<long long>(outOfOrder));
    return keptAll && stored == rows && distinct == rows && outOfOrder == 0;
}

/// The log opens with a hostile kept file of 100 MB, an array of one row whose channel name is the rest and whose
/// unique id is not a number: the open's figures until the file is set aside.
bool OpenWithHostileKept()
{
    const QString path = FreshLog();
    const QString kept = host::AlarmLogStore::KeptRowsPath(path);
    QFile::remove(kept + ".damaged");
    const QByteArray content = "[{\"deviceId\": \"9\", \"alarmTime\": \"0\", \"uniqueId\": \"x\", \"alarmType\": 3, "
                               "\"channelName\": \"" +
                               QByteArray(100 * 1024 * 1024, 'h') + "\"}]";
    const bool saved = Common::SaveAtomically(kept, content);
    const OpenFigures figures = Open([&] { return !Common::FileExists(kept); });
    std::printf("hostile_100mb_open_ms=%lld\nhostile_100mb_gui_stall_max_ms=%lld\nhostile_100mb_set_aside_ms=%lld\n",
                static_cast<long long>(figures.openMs), static_cast<long long>(figures.stallMs),
                static_cast<long long>(figures.doneMs));
    const bool setAside = Common::FileExists(kept + ".damaged");
    QFile::remove(kept + ".damaged");
    return saved && figures.doneMs >= 0 && setAside;
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox;
    const QApplication application(argc, argv);
    std::vector<int> syncs;
    std::vector<int> kept;
    bool keptGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "kept")
            keptGiven = true;
        else
            (keptGiven ? kept : syncs).push_back(std::atoi(argv[i]));
    }
    if (syncs.empty() && !keptGiven)
        syncs = {400, 1500};
    if (kept.empty())
        kept = {20000, 50000, 150000};
    Log host;
    bool passed = true;
    for (const int syncMs : syncs)
        passed &= Run(host, syncMs);
    for (const int syncMs : syncs)
        passed &= RunDeletes(host, syncMs);
    for (const int rows : kept)
        passed &= OpenWithKept(host, rows);
    passed &= OpenWithHostileKept();
    return passed ? 0 : 1;
}
