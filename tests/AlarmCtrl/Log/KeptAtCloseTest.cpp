#include "Common/FileUtil.h"
#include "Common/ModuleManager.h"
#include "ForeignLock.h"
#include "LogFixture.h"
#include "support/ChildRoot.h"
#include "support/LogCapture.h"
#include "support/Wait.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

#ifdef AMBREL_SANITIZED
/// There every allocation takes a full stack, and each row of a kept file takes dozens.
constexpr int kBigKept = 2000;
#else
/// A file that takes a while to read, and its rows a second or two to write.
constexpr int kBigKept = 50000;
#endif

/// A kept file that is a pipe: its reader waits, in the open, until the pipe is given the file's content, which the
/// test does once it has looked at what happens meanwhile. Should the test not take it over within 10 s, as while the
/// open itself waits for the content, the pipe gives it then. The path goes as the content is given, as if the file
/// were removed once read.
class KeptPipe
{
public:
    KeptPipe(const QString& path, QByteArray content)
        : m_path(QFile::encodeName(path))
        , m_content(std::move(content))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait_for(lock, std::chrono::seconds(10), [this] { return m_held; }))
                GiveLocked();
        });
    }
    ~KeptPipe()
    {
        Hold();
        Give();
        m_watchdog.join();
    }
    Q_DISABLE_COPY(KeptPipe)

    bool Made() const { return m_made; }
    /// The test gives the content itself; false if it went already, the reader having waited 10 s for it.
    bool Hold()
    {
        const std::lock_guard lock(m_mutex);
        m_held = true;
        m_wake.notify_all();
        return !m_given;
    }
    /// Once a reader has the pipe open, or after 10 s; whether the content went to a reader.
    bool Give()
    {
        const std::lock_guard lock(m_mutex);
        return GiveLocked();
    }

private:
    bool GiveLocked()
    {
        if (std::exchange(m_given, true))
            return m_read;
        int pipe = -1;
        for (QDeadlineTimer until(10000); pipe < 0 && !until.hasExpired();) {
            pipe = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (pipe < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::unlink(m_path.constData());
        if (pipe < 0)
            return false;
        ::fcntl(pipe, F_SETFL, ::fcntl(pipe, F_GETFL) & ~O_NONBLOCK);
        qint64 done = 0;
        while (done < m_content.size()) {
            const ssize_t wrote = ::write(pipe, m_content.constData() + done, size_t(m_content.size() - done));
            if (wrote <= 0)
                break;
            done += wrote;
        }
        ::close(pipe);
        m_read = done == m_content.size();
        return m_read;
    }

    QByteArray m_path;
    QByteArray m_content;
    bool m_made = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_held = false;
    bool m_given = false;
    bool m_read = false;
    std::thread m_watchdog; ///< Last, so that it starts once all else exists.
};

/// What the log cannot store as it closes, while another program holds the file: the host's rows and the guard's
/// handlings of them, kept beside the log for the next start.
class KeptAtClose : public LogFixture
{
protected:
    struct Handled
    {
        QString user;
        int stat = HandleState::NotHandled;
        QByteArray remark;
    };

    /// The host's store that the library hands the log to: one of the test's own, which can end as at an exit.
    void UseStore(host::AlarmLogStore* store) { g_ModuleManager.pAlarmDataModule = store; }
    void TearDown() override
    {
        Close();
        UseStore(&m_host.AlarmLog());
    }

    static QString KeptRows() { return host::AlarmLogStore::KeptRowsPath(Path()); }
    static QString KeptHandlings() { return AlarmEventDBManager::KeptHandlingsPath(); }

    static host::AlarmLogRow Row(int uniqueId)
    {
        host::AlarmLogRow row;
        row.deviceId = 7;
        row.channel = 1;
        row.alarmType = 302;
        row.alarmTime = Noon().addSecs(uniqueId);
        row.uniqueId = uniqueId;
        row.remark = "original " + QByteArray::number(uniqueId);
        return row;
    }

    /// The two alarms of a guard's night: one confirmed, one handled in a batch with a new remark.
    void HandleBoth()
    {
        ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(1, Row(1).alarmTime, "guard")), 0);
        AlarmEventHandleInfo batch = Handling(2, Row(2).alarmTime, "batch");
        qstrncpy(batch.szRemark, "plate AB 123", sizeof batch.szRemark);
        Log().BatchHandleAlarmInfoFinished({batch});
    }

    /// Closes while another program holds the file's lock, so that the host's rows and the handlings are kept.
    void CloseWhileLocked(host::AlarmLogStore& store)
    {
        const ForeignWriteLock lock(24 * 3600 * 1000);
        ASSERT_TRUE(lock.Held());
        ASSERT_TRUE(store.Enqueue(Row(1)));
        ASSERT_TRUE(store.Enqueue(Row(2)));
        HandleBoth();
        ExpectClosingLogs(1, "guard");
    }

    /// Closes, and the log says once that the two alarms and their handlings are kept, and nothing of loss.
    void ExpectClosingLogs(int rowsKept, const QString& firstUser)
    {
        const QByteArray rows = "2 alarms are kept for the next start of the alarm log";
        const QByteArray handlings =
            "2 handlings are kept for the next start of the alarm log: 1 (" + firstUser.toUtf8() + "), 2 (batch)";
        const int rowsBefore = m_log.Count(rows);
        const int handlingsBefore = m_log.Count(handlings);
        Close();
        EXPECT_EQ(m_log.Count(rows), rowsBefore + rowsKept);
        EXPECT_EQ(m_log.Count(handlings), handlingsBefore + 1);
        EXPECT_EQ(m_log.Count("are dropped"), 0);
        EXPECT_EQ(m_log.Count("not stored"), 0);
        EXPECT_EQ(m_log.Count("could not be stored"), 0);
    }

    static std::optional<Handled> Stored(int uniqueId)
    {
        const Common::SqliteConnection db = Inspect();
        Common::SqliteStatement query(db.get(),
                                      "SELECT HANDLE_USER, HANDLE_STAT, REMARK FROM adm_log_alarm WHERE UNIQUE_ID = ?");
        if (!query.Bind(uniqueId).Next())
            return std::nullopt;
        return Handled{query.Text(0), query.Int(1), query.Blob(2)};
    }

    /// The kept file that a host's store leaves when it ends while the log is closed, with these rows; its content.
    QByteArray KeepRows(int firstId, int lastId, qint64 device = 7)
    {
        auto store = std::make_unique<host::AlarmLogStore>();
        UseStore(store.get());
        Open();
        Close();
        UseStore(&m_host.AlarmLog());
        for (int id = firstId; id <= lastId; ++id) {
            host::AlarmLogRow row = Row(id);
            row.deviceId = device;
            EXPECT_TRUE(store->Enqueue(row));
        }
        store.reset();
        return Common::ReadWholeFile(KeptRows()).value_or(QByteArray());
    }

    /// Another client's store on the same log ends while the log is closed there, with this alarm: it adds it to the
    /// kept file.
    static void AnotherClientKeeps(const host::AlarmLogRow& row)
    {
        const Common::SqliteConnection connection = Inspect();
        host::AlarmLogStore other;
        // So that it reads nothing of the file, and keeps the row beside what is there.
        other.HoldWriter(true);
        other.SetAlarmLogDatabase(connection.get());
        other.SetAlarmLogDatabase(nullptr);
        EXPECT_TRUE(other.Enqueue(row));
    }

    /// While another program holds the log's lock: opens the log, and waits until the store has read its two kept
    /// rows, which wait for the lock.
    void OpenAndReadTheKeptRows(host::AlarmLogStore& store)
    {
        Open();
        ASSERT_TRUE(WaitUntil([&] { return !store.HoldsAlarmRow(99) && store.QueuedCount() == 2; }));
    }

    /// Rows in all, each once, in the order of their unique ids.
    static bool StoredOnceInOrder(qint64 rows)
    {
        return Count("SELECT COUNT(*) FROM adm_log_alarm") == rows &&
               Count("SELECT COUNT(DISTINCT UNIQUE_ID) FROM adm_log_alarm") == rows &&
               Count("SELECT COUNT(*) FROM (SELECT UNIQUE_ID, LAG(UNIQUE_ID) OVER (ORDER BY ID) AS before FROM "
                     "adm_log_alarm) WHERE before > UNIQUE_ID") == 0;
    }

    LogCapture m_log;

    /// Both rows, once each, with their handlings, among `rows` in all; the kept files gone.
    static void ExpectBothHandled(int rows = 2, const QString& firstUser = "guard")
    {
        const auto done = [&] {
            const std::optional<Handled> first = Stored(1);
            const std::optional<Handled> second = Stored(2);
            return Count("SELECT COUNT(*) FROM adm_log_alarm") == rows && first && first->user == firstUser && second &&
                   second->user == "batch" && !Common::FileExists(KeptRows()) && !Common::FileExists(KeptHandlings());
        };
        EXPECT_TRUE(WaitUntil(done));
        const std::optional<Handled> first = Stored(1);
        const std::optional<Handled> second = Stored(2);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->user, firstUser);
        EXPECT_EQ(first->stat, HandleState::Handled);
        EXPECT_EQ(first->remark, "original 1");
        EXPECT_EQ(second->stat, HandleState::Handled);
        EXPECT_EQ(second->remark, "plate AB 123");
        EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), rows);
        EXPECT_FALSE(Common::FileExists(KeptRows()));
        EXPECT_FALSE(Common::FileExists(KeptHandlings()));
    }
};

TEST_F(KeptAtClose, RowsAndHandlingsLeftAtACloseAreStoredHandledAtTheNextStartAfterACloseOrAnExit)
{
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "exit" : "close");
        auto store = std::make_unique<host::AlarmLogStore>();
        UseStore(store.get());
        Open();
        CloseWhileLocked(*store);
        if (exit) {
            // One more alarm comes in while the log is closed, just before the host ends.
            ASSERT_TRUE(store->Enqueue(Row(3)));
            store = std::make_unique<host::AlarmLogStore>();
            UseStore(store.get());
            EXPECT_EQ(m_log.Count("could not be stored"), 0);
        }
        EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 0);
        EXPECT_TRUE(Common::FileExists(KeptRows()));
        EXPECT_TRUE(Common::FileExists(KeptHandlings()));

        Open();
        ExpectBothHandled(exit ? 3 : 2);
        if (exit) {
            EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 3 AND REMARK = 'original 3'"), 1);
        }
        Close();
        ASSERT_TRUE(Common::SqliteExecute(Inspect().get(), "DELETE FROM adm_log_alarm"));
    }
}

TEST_F(KeptAtClose, AnEndBetweenStoringAndRemovingTheKeptFilesNeitherRepeatsNorUndoes)
{
    host::AlarmLogStore& store = m_host.AlarmLog();
    Open();
    CloseWhileLocked(store);
    const std::optional<QByteArray> rows = Common::ReadWholeFile(KeptRows());
    const std::optional<QByteArray> handlings = Common::ReadWholeFile(KeptHandlings());
    ASSERT_TRUE(rows && handlings);
    Open();
    ExpectBothHandled();
    Close();

    // The process ended right after both were stored, before either file was removed.
    ASSERT_TRUE(Common::SaveAtomically(KeptRows(), *rows));
    ASSERT_TRUE(Common::SaveAtomically(KeptHandlings(), *handlings));
    Open();
    ExpectBothHandled();

    // The host's store ended between its commit and the file's removal, and the guard changed his mind meanwhile.
    ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(1, Row(1).alarmTime, "later")), 0);
    ASSERT_TRUE(WaitUntil([] { return Stored(1) && Stored(1)->user == "later"; }));
    Close();
    ASSERT_TRUE(Common::SaveAtomically(KeptRows(), *rows));
    Open();
    ExpectBothHandled(2, "later");
}

TEST_F(KeptAtClose, AHandlingOfAKeptAlarmIsKeptAsItNowStandsBeforeItIsWritten)
{
    host::AlarmLogStore& store = m_host.AlarmLog();
    Open();
    CloseWhileLocked(store);
    {
        const ForeignWriteLock lock(24 * 3600 * 1000);
        ASSERT_TRUE(lock.Held());
        Open();
        // Should the process end now, the next start writes the later handling, not the kept one.
        ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(1, Row(1).alarmTime, "later")), 0);
        EXPECT_TRUE(WaitUntil([] {
            const std::optional<QByteArray> kept = Common::ReadWholeFile(KeptHandlings());
            return kept && kept->contains("later") && !kept->contains("guard");
        }));
        // A second close while the lock still holds keeps them again.
        ExpectClosingLogs(1, "later");
    }
    Open();
    ExpectBothHandled(2, "later");
}

TEST_F(KeptAtClose, AStormThatGoesOnThroughALockedCloseIsStoredOnceEachInOrderWithItsHandlingsAtTheNextStart)
{
    host::AlarmLogStore& store = m_host.AlarmLog();
    Open();
    constexpr int kFirstId = 1000;
    constexpr int kConfirmed = 10;
    std::atomic<bool> stop = false;
    std::atomic<int> queued = 0;
    std::thread sdk;
    {
        const ForeignWriteLock lock(24 * 3600 * 1000);
        ASSERT_TRUE(lock.Held());
        sdk = std::thread([&] {
            for (int id = kFirstId; !stop; ++id) {
                if (!store.Enqueue(Row(id)))
                    return;
                ++queued;
                // A few hundred a second: the kept file of the close holds thousands, which the sanitizers' slow
                // allocations still read back and store within the test's wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        ASSERT_TRUE(WaitUntil([&] { return queued >= kConfirmed; }));
        for (int id = kFirstId; id < kFirstId + kConfirmed; ++id)
            ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(id, Row(id).alarmTime, "storm")), 0);
        Close();
    }
    // The storm goes on while the log is closed, and after it opens again.
    const int queuedWhileClosed = queued;
    Open();
    ASSERT_TRUE(WaitUntil([&] { return queued > queuedWhileClosed; }));
    stop = true;
    sdk.join();
    const auto stored = [&] {
        return Count("SELECT COUNT(*) FROM adm_log_alarm") == queued &&
               Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_USER = 'storm' AND HANDLE_STAT = 2") ==
                   kConfirmed &&
               !Common::FileExists(KeptRows()) && !Common::FileExists(KeptHandlings());
    };
    EXPECT_TRUE(WaitUntil(stored));
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT UNIQUE_ID) FROM adm_log_alarm"), queued.load());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_USER = 'storm' AND HANDLE_STAT = 2"), kConfirmed);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM (SELECT UNIQUE_ID, LAG(UNIQUE_ID) OVER (ORDER BY ID) AS before FROM "
                    "adm_log_alarm) WHERE before > UNIQUE_ID"),
              0);
}

TEST_F(KeptAtClose, TwoClientsOnOneLogThatCloseWhileItIsLockedKeepEachTheirOwnBesideTheOthers)
{
    // Two clients share the database folder, each with its host's store: one alarm and its handling of each.
    auto firstStore = std::make_unique<host::AlarmLogStore>();
    auto secondStore = std::make_unique<host::AlarmLogStore>();
    UseStore(firstStore.get());
    Open();
    UseStore(secondStore.get());
    auto second = std::make_unique<Manager>();
    {
        const ForeignWriteLock lock(24 * 3600 * 1000);
        ASSERT_TRUE(lock.Held());
        ASSERT_TRUE(firstStore->Enqueue(Row(1)));
        ASSERT_TRUE(secondStore->Enqueue(Row(2)));
        ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(1, Row(1).alarmTime, "guard")), 0);
        AlarmEventHandleInfo batch = Handling(2, Row(2).alarmTime, "batch");
        qstrncpy(batch.szRemark, "plate AB 123", sizeof batch.szRemark);
        second->BatchHandleAlarmInfoFinished({batch});
        // The first closes and its host ends, then the second, the file still locked.
        UseStore(firstStore.get());
        Close();
        firstStore.reset();
        UseStore(secondStore.get());
        second.reset();
        secondStore.reset();
    }
    EXPECT_EQ(m_log.Count("could not be stored"), 0);
    EXPECT_EQ(m_log.Count("not stored"), 0);
    UseStore(&m_host.AlarmLog());
    Open();
    ExpectBothHandled();
}

TEST_F(KeptAtClose, TheOpenDoesNotWaitForTheKeptRowsWhichAreStoredFirstAndCountAsHeldUntilRead)
{
    const QByteArray kept = KeepRows(1, 2);
    ASSERT_FALSE(kept.isEmpty());
    ASSERT_TRUE(Common::RemoveFile(KeptRows()));
    KeptPipe pipe(KeptRows(), kept);
    ASSERT_TRUE(pipe.Made());
    host::AlarmLogStore& store = m_host.AlarmLog();
    Open();
    ASSERT_TRUE(pipe.Hold()) << "the open waited for the kept file";

    // While the file is read, any alarm may be among the kept: a handling of one waits for its row.
    EXPECT_TRUE(store.HoldsAlarmRow(1));
    EXPECT_TRUE(store.HoldsAlarmRow(99));
    ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(1, Row(1).alarmTime, "guard")), 0);
    // A later alarm waits for the kept ones, and a search answers with what is stored.
    ASSERT_TRUE(store.Enqueue(Row(3)));
    QTest::qWait(3 * host::AlarmLogStore::kBatchMs);
    int counted = -1;
    EXPECT_EQ(Log().QueryAlarmLogCount(Day(Noon()), counted), 0);
    EXPECT_EQ(counted, 0);
    EXPECT_TRUE(store.RecentIvs({{7, 1}}, 10, -1).empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 0);

    ASSERT_TRUE(pipe.Give());
    EXPECT_TRUE(WaitUntil([] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_USER = 'guard'") == 1; }));
    EXPECT_TRUE(StoredOnceInOrder(3));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 1 AND HANDLE_STAT = 2"), 1);
    EXPECT_FALSE(store.HoldsAlarmRow(99));
}

TEST_F(KeptAtClose, AHandlingOfAKeptAlarmMadeBeforeTheKeptFileIsReadOutlivesACloseBeforeTheRead)
{
    const QByteArray kept = KeepRows(1, 2);
    ASSERT_TRUE(Common::RemoveFile(KeptRows()));
    {
        KeptPipe pipe(KeptRows(), kept);
        ASSERT_TRUE(pipe.Made());
        Open();
        ASSERT_TRUE(pipe.Hold()) << "the open waited for the kept file";
        ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(1, Row(1).alarmTime, "guard")), 0);
        // The log closes before its kept file is read, which stays for the next start: so does the handling.
        Close();
        ASSERT_TRUE(pipe.Give());
    }
    ASSERT_TRUE(Common::SaveAtomically(KeptRows(), kept));
    EXPECT_EQ(m_log.Count("is not stored"), 0);
    Open();
    EXPECT_TRUE(WaitUntil(
        [] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 1 AND HANDLE_USER = 'guard'") == 1; }));
    EXPECT_TRUE(WaitUntil([] { return !Common::FileExists(KeptRows()) && !Common::FileExists(KeptHandlings()); }));
    EXPECT_TRUE(StoredOnceInOrder(2));
}

TEST_F(KeptAtClose, ADeleteOfADevicesAlarmsWhileTheKeptFileIsReadCoversItsKeptRows)
{
    const QByteArray kept = KeepRows(1, 2);
    ASSERT_TRUE(Common::RemoveFile(KeptRows()));
    KeptPipe pipe(KeptRows(), kept);
    ASSERT_TRUE(pipe.Made());
    Open();
    ASSERT_TRUE(pipe.Hold()) << "the open waited for the kept file";
    ASSERT_EQ(Log().DeleteAlarmInfo(7), 0);
    // Raised after the delete: it stays.
    ASSERT_TRUE(m_host.AlarmLog().Enqueue(Row(3)));
    ASSERT_TRUE(pipe.Give());
    EXPECT_TRUE(WaitUntil([] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 3") == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return m_host.AlarmLog().QueuedCount() == 0; }));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 1);
}

TEST_F(KeptAtClose, ClosesAndOpensWhileABigKeptFileIsReadLoseNothingAndStoreNothingTwice)
{
    constexpr int kKept = kBigKept;
    ASSERT_FALSE(KeepRows(1, kKept).isEmpty());
    host::AlarmLogStore& store = m_host.AlarmLog();
    int next = kKept + 1;
    // Each round closes at another moment of the read or of the writes that follow it, with alarms coming between.
    for (const int afterMs : {0, 1, 5, 20, 60, 150, 400}) {
        SCOPED_TRACE(afterMs);
        Open();
        ASSERT_TRUE(store.Enqueue(Row(next++)));
        QTest::qWait(afterMs);
        ASSERT_TRUE(store.Enqueue(Row(next++)));
        Close();
        ASSERT_TRUE(store.Enqueue(Row(next++)));
    }
    Open();
    EXPECT_TRUE(WaitUntil([&] { return StoredOnceInOrder(next - 1) && !Common::FileExists(KeptRows()); }, 120000));
    EXPECT_TRUE(StoredOnceInOrder(next - 1));
    EXPECT_FALSE(Common::FileExists(KeptRows()));
    EXPECT_EQ(m_log.Count("could not be stored"), 0);
}

TEST_F(KeptAtClose, RowsThatAnotherClientKeepsAfterTheKeptFileWasReadAreStoredToo)
{
    ASSERT_FALSE(KeepRows(1, 2).isEmpty());
    host::AlarmLogStore& store = m_host.AlarmLog();
    {
        const ForeignWriteLock lock(24 * 3600 * 1000);
        ASSERT_TRUE(lock.Held());
        OpenAndReadTheKeptRows(store);
        AnotherClientKeeps(Row(3));
        ASSERT_TRUE(Common::FileExists(KeptRows()));
    }
    EXPECT_TRUE(WaitUntil([] { return StoredOnceInOrder(3) && !Common::FileExists(KeptRows()); }));
    EXPECT_TRUE(StoredOnceInOrder(3));
    EXPECT_FALSE(Common::FileExists(KeptRows()));
}

TEST_F(KeptAtClose, ADeleteOfADevicesAlarmsCoversItsKeptRowsWhenTheFileIsReadAgainForAnotherClientsRows)
{
    ASSERT_FALSE(KeepRows(1, 2).isEmpty());
    host::AlarmLogStore& store = m_host.AlarmLog();
    {
        const ForeignWriteLock lock(24 * 3600 * 1000);
        ASSERT_TRUE(lock.Held());
        OpenAndReadTheKeptRows(store);
        // Of another device, beside the two read here.
        host::AlarmLogRow theirs = Row(3);
        theirs.deviceId = 8;
        AnotherClientKeeps(theirs);
        // The device's alarms are deleted, as the library does within its delete's transaction, before the kept
        // rows could be written.
        store.ForgetDeviceRows(7);
        EXPECT_EQ(store.QueuedCount(), 0);
        host::AlarmLogRow row = Row(4);
        row.deviceId = 8;
        ASSERT_TRUE(store.Enqueue(row));
    }
    EXPECT_TRUE(WaitUntil([] { return !Common::FileExists(KeptRows()); }));
    EXPECT_TRUE(WaitUntil([&] { return store.QueuedCount() == 0 && !store.HoldsAlarmRow(99); }));
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = '7'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = '8' AND UNIQUE_ID IN (3, 4)"), 2);
}

TEST_F(KeptAtClose, WhatCountsAsHeldAndWhereQueuedRowsGoFollowTheKeptFileOnDiskInEveryOrderOfTheirMoves)
{
    // H: the log is handed over; R: taken back; E: an alarm comes; O: another client keeps one of its own in the
    // file; r: the writer reads the kept file but cannot write, another program holding the log's lock; W: the
    // writer runs until nothing is left. The writer is held between the steps.
    struct Order
    {
        const char* steps;
        bool keptBefore; ///< Rows 1 and 2 kept at an earlier close.
        bool holdsAny;   ///< After the steps, an alarm that no file or queue holds counts as held.
        qint64 stored;   ///< Rows in the log after the steps.
        bool keptAfter;  ///< A kept file is there after the steps.
    };
    const Order orders[] = {
        {"HER", false, false, 1, false},  {"EHR", false, false, 1, false},    {"HR", true, true, 0, true},
        {"HER", true, false, 0, true},    {"HWR", true, false, 2, false},     {"HWER", true, false, 3, false},
        {"HOR", false, true, 0, true},    {"HOER", false, true, 1, true},     {"HWOR", true, true, 2, true},
        {"HOR", true, true, 0, true},     {"HOWR", true, false, 3, false},    {"HrOR", true, true, 2, true},
        {"HrER", true, false, 3, false},  {"HrOER", true, true, 3, true},     {"HrR", true, false, 2, false},
        {"HRHR", false, false, 0, false}, {"HOEREHR", false, false, 1, true}, {"HrOEWR", true, false, 4, false},
    };
    // The log's tables, made at its first start.
    Open();
    Close();
    for (const Order& order : orders) {
        SCOPED_TRACE(testing::Message() << order.steps << (order.keptBefore ? " after a close that kept rows" : ""));
        ASSERT_TRUE(Common::SqliteExecute(Inspect().get(), "DELETE FROM adm_log_alarm"));
        ASSERT_TRUE(Common::RemoveFile(KeptRows()));
        qint64 rows = 0;
        if (order.keptBefore) {
            ASSERT_FALSE(KeepRows(1, 2).isEmpty());
            rows = 2;
        }
        auto store = std::make_unique<host::AlarmLogStore>();
        UseStore(store.get());
        int next = 100;
        int others = 200;
        {
            const HeldWriter held(*store);
            for (const char* step = order.steps; *step; ++step) {
                switch (*step) {
                case 'H':
                    Open();
                    break;
                case 'R':
                    Close();
                    break;
                case 'E':
                    ASSERT_TRUE(store->Enqueue(Row(next++)));
                    ++rows;
                    break;
                case 'O':
                    AnotherClientKeeps(Row(others++));
                    ++rows;
                    break;
                case 'r': {
                    const ForeignWriteLock lock(24 * 3600 * 1000);
                    ASSERT_TRUE(lock.Held());
                    store->HoldWriter(false);
                    ASSERT_TRUE(WaitUntil([&] { return !store->HoldsAlarmRow(99) && store->QueuedCount() > 0; }));
                    store->HoldWriter(true);
                    break;
                }
                case 'W':
                    store->HoldWriter(false);
                    ASSERT_TRUE(WaitUntil([&] { return store->QueuedCount() == 0 && !store->HoldsAlarmRow(99); }));
                    ASSERT_TRUE(store->Flush());
                    store->HoldWriter(true);
                    break;
                }
            }
            EXPECT_EQ(store->HoldsAlarmRow(99), order.holdsAny);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), order.stored);
            EXPECT_EQ(Common::FileExists(KeptRows()), order.keptAfter);
        }
        // Whatever the order, the next start stores every row once. Not in the order of their ids, which are raised
        // by two clients.
        Close();
        Open();
        const auto storedOnce = [&] {
            return Count("SELECT COUNT(*) FROM adm_log_alarm") == rows &&
                   Count("SELECT COUNT(DISTINCT UNIQUE_ID) FROM adm_log_alarm") == rows;
        };
        EXPECT_TRUE(WaitUntil([&] { return storedOnce() && !Common::FileExists(KeptRows()); }));
        EXPECT_TRUE(storedOnce());
        Close();
        UseStore(&m_host.AlarmLog());
        store.reset();
    }
    EXPECT_EQ(m_log.Count("could not be stored"), 0);
}

TEST_F(KeptAtClose, AStoreThatEndsWithItsLogOpenWritesWhatIsQueuedUnlessAKeptFileIsUnreadWhenItKeepsThemAfterIt)
{
    for (const bool keptBefore : {false, true}) {
        SCOPED_TRACE(keptBefore ? "a kept file unread" : "no kept file");
        if (keptBefore) {
            ASSERT_FALSE(KeepRows(1, 2).isEmpty());
        }
        auto store = std::make_unique<host::AlarmLogStore>();
        UseStore(store.get());
        store->HoldWriter(true);
        Open();
        ASSERT_TRUE(store->Enqueue(Row(3)));
        // The host ends before the library closes its log.
        UseStore(&m_host.AlarmLog());
        store.reset();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), keptBefore ? 0 : 1);
        EXPECT_EQ(Common::FileExists(KeptRows()), keptBefore);
        Close();
        Open();
        EXPECT_TRUE(
            WaitUntil([&] { return StoredOnceInOrder(keptBefore ? 3 : 1) && !Common::FileExists(KeptRows()); }));
        Close();
        ASSERT_TRUE(Common::SqliteExecute(Inspect().get(), "DELETE FROM adm_log_alarm"));
    }
    EXPECT_EQ(m_log.Count("could not be stored"), 0);
}

TEST_F(KeptAtClose, AHandlingOfAnAlarmThatAnotherClientKeptAfterTheFileWasReadHereIsKeptAtTheClose)
{
    ASSERT_FALSE(KeepRows(1, 2).isEmpty());
    host::AlarmLogStore& store = m_host.AlarmLog();
    {
        const ForeignWriteLock lock(24 * 3600 * 1000);
        ASSERT_TRUE(lock.Held());
        OpenAndReadTheKeptRows(store);
        store.HoldWriter(true);
        AnotherClientKeeps(Row(3));
        ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(3, Row(3).alarmTime, "guard")), 0);
    }
    // The close writes rows 1 and 2, and finds the other client's row on disk, unread.
    Close();
    store.HoldWriter(false);
    EXPECT_EQ(m_log.Count("is not stored"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 2);
    EXPECT_TRUE(Common::FileExists(KeptHandlings()));
    Open();
    EXPECT_TRUE(WaitUntil(
        [] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 3 AND HANDLE_USER = 'guard'") == 1; }));
    EXPECT_TRUE(WaitUntil([] { return !Common::FileExists(KeptRows()) && !Common::FileExists(KeptHandlings()); }));
    EXPECT_TRUE(StoredOnceInOrder(3));
}

TEST_F(KeptAtClose, AKeepingOfTheQueueAfterTheFileWasReadKeepsWhatAnotherClientKeptThereSince)
{
    ASSERT_FALSE(KeepRows(1, 2).isEmpty());
    host::AlarmLogStore& store = m_host.AlarmLog();
    {
        const ForeignWriteLock lock(24 * 3600 * 1000);
        ASSERT_TRUE(lock.Held());
        OpenAndReadTheKeptRows(store);
        AnotherClientKeeps(Row(3));
        ASSERT_TRUE(store.Enqueue(Row(4)));
        Close();
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 0);
    // Still coming, all of them: a handling of any waits for its row.
    for (const int id : {1, 2, 3, 4}) {
        EXPECT_TRUE(store.HoldsAlarmRow(id)) << id;
    }
    EXPECT_FALSE(store.HoldsAlarmRow(99));
    Open();
    EXPECT_TRUE(WaitUntil([] { return StoredOnceInOrder(4) && !Common::FileExists(KeptRows()); }));
    EXPECT_TRUE(StoredOnceInOrder(4));
}

TEST_F(KeptAtClose, ADeleteCoversTheDevicesKeptRowsOfEveryVersionOnDiskHoweverLateTheyAreRead)
{
    // The rows of device 7 on disk at a delete of its alarms, read only later.
    enum class Moment
    {
        AnotherClientsNewerVersion, ///< Kept by another client after this store read the file.
        NextHandover,               ///< The log taken back before the file was read, and handed over again.
        AfterAnExit,                ///< The same, the host ending between.
        AnotherClientsFileAndAnExit ///< Kept by another client after a handover that found no file; the host ends.
    };
    for (const Moment moment : {Moment::AnotherClientsNewerVersion, Moment::NextHandover, Moment::AfterAnExit,
                                Moment::AnotherClientsFileAndAnExit}) {
        SCOPED_TRACE(int(moment));
        if (moment != Moment::AnotherClientsFileAndAnExit) {
            ASSERT_FALSE(KeepRows(1, 2).isEmpty());
        }
        auto store = std::make_unique<host::AlarmLogStore>();
        UseStore(store.get());
        const auto exit = [&] {
            UseStore(&m_host.AlarmLog());
            store = std::make_unique<host::AlarmLogStore>();
            UseStore(store.get());
        };
        host::AlarmLogRow later = Row(5);
        later.deviceId = 8;
        switch (moment) {
        case Moment::AnotherClientsNewerVersion: {
            const ForeignWriteLock lock(24 * 3600 * 1000);
            ASSERT_TRUE(lock.Held());
            OpenAndReadTheKeptRows(*store);
            AnotherClientKeeps(Row(3));
            // As the library does within its delete's transaction, which the other program's lock keeps from
            // committing here.
            store->ForgetDeviceRows(7);
            ASSERT_TRUE(store->Enqueue(later));
            break;
        }
        case Moment::NextHandover:
        case Moment::AfterAnExit: {
            const HeldWriter held(*store);
            Open();
            ASSERT_EQ(Log().DeleteAlarmInfo(7), 0);
            Close();
        }
            if (moment == Moment::AfterAnExit)
                exit();
            Open();
            ASSERT_TRUE(store->Enqueue(later));
            break;
        case Moment::AnotherClientsFileAndAnExit:
            Open();
            AnotherClientKeeps(Row(3));
            ASSERT_EQ(Log().DeleteAlarmInfo(7), 0);
            Close();
            exit();
            Open();
            ASSERT_TRUE(store->Enqueue(later));
            break;
        }
        EXPECT_TRUE(WaitUntil([&] {
            return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 5") == 1 && store->QueuedCount() == 0 &&
                   !Common::FileExists(KeptRows());
        }));
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = '7'"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 1);
        Close();
        UseStore(&m_host.AlarmLog());
        store.reset();
        ASSERT_TRUE(Common::SqliteExecute(Inspect().get(), "DELETE FROM adm_log_alarm"));
    }
}

TEST_F(KeptAtClose, ADeletesRowsLeaveTheKeptFileOnDiskAtOnceHoweverBusyTheWriterIs)
{
    // Of device 7 and of device 8; the writer is held, as while it reads a big file or writes a backlog, and the
    // process could be killed at any moment.
    ASSERT_FALSE(KeepRows(1, 2).isEmpty());
    host::AlarmLogRow other = Row(3);
    other.deviceId = 8;
    AnotherClientKeeps(other);
    host::AlarmLogStore& store = m_host.AlarmLog();
    const HeldWriter held(store);
    Open();
    ASSERT_EQ(Log().DeleteAlarmInfo(7), 0);
    const auto rows = [] {
        const std::optional<QByteArray> kept = Common::ReadWholeFile(KeptRows());
        return kept ? QJsonDocument::fromJson(*kept).array().size() : -1;
    };
    EXPECT_TRUE(WaitUntil([&] { return rows() == 1; }));
    const std::optional<QByteArray> kept = Common::ReadWholeFile(KeptRows());
    ASSERT_TRUE(kept);
    EXPECT_EQ(QJsonDocument::fromJson(*kept).array().at(0).toObject().value("deviceId").toString(), "8");
}

TEST_F(KeptAtClose, KeptRowsOlderThanTheHoldTimeGoAsTheExpiredRowsOfTheLogDo)
{
    // Of 2024, kept at a close; the log keeps a day.
    ASSERT_FALSE(KeepRows(1, 2).isEmpty());
    Settings().m_iLogHoldTime = 1;
    host::AlarmLogRow recent = Row(3);
    recent.alarmTime = QDateTime::currentDateTime();
    Open();
    ASSERT_TRUE(m_host.AlarmLog().Enqueue(recent));
    EXPECT_TRUE(WaitUntil([&] { return !Common::FileExists(KeptRows()) && m_host.AlarmLog().QueuedCount() == 0; }));
    ASSERT_TRUE(m_host.AlarmLog().Flush());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 3"), 1);
}

TEST_F(KeptAtClose, AFlushReadsWhatAnotherClientKeptWhileTheRowsReadWereWrittenAndStoresThemToo)
{
    ASSERT_FALSE(KeepRows(1, 2).isEmpty());
    host::AlarmLogStore& store = m_host.AlarmLog();
    {
        const ForeignWriteLock lock(24 * 3600 * 1000);
        ASSERT_TRUE(lock.Held());
        OpenAndReadTheKeptRows(store);
        store.HoldWriter(true);
        AnotherClientKeeps(Row(3));
    }
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(StoredOnceInOrder(3));
    EXPECT_FALSE(Common::FileExists(KeptRows()));
    EXPECT_FALSE(store.HoldsAlarmRow(99));
    store.HoldWriter(false);
}

constexpr char kChildRootVariable[] = "AMBREL_KEPT_ROOT";

class KeptChild : public ChildRoot, public KeptAtClose
{
public:
    KeptChild()
        : ChildRoot(kChildRootVariable)
    {}
};

// The body of the child process that the test below starts and kills; CTest does not run it on its own.
TEST_F(KeptChild, OpensTheLogUntilKilled)
{
    if (!qEnvironmentVariableIsSet(kChildRootVariable))
        GTEST_SKIP() << "runs only as the child of the kill test, which names its folder";
    Open();
    QTest::qWait(120000);
}

TEST_F(KeptAtClose, KillsWhileTheKeptRowsAreReadOrWrittenLoseNothingAndStoreNothingTwice)
{
    constexpr int kKept = kBigKept;
    ASSERT_FALSE(KeepRows(1, kKept).isEmpty());
    QDir root(QGetDatabaseDirPath());
    ASSERT_TRUE(root.cdUp());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildRootVariable, root.absolutePath());
    // Killed as it reads the file, and then at three moments of its writes.
    for (const int storedBefore : {0, kKept / 10, kKept * 2 / 5, kKept * 4 / 5}) {
        SCOPED_TRACE(storedBefore);
        const qint64 before = Count("SELECT COUNT(*) FROM adm_log_alarm");
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KeptChild.OpensTheLogUntilKilled"});
        ASSERT_TRUE(child.waitForStarted());
        if (storedBefore == 0)
            QTest::qWait(300);
        else
            ASSERT_TRUE(WaitUntil([&] { return Count("SELECT COUNT(*) FROM adm_log_alarm") >= storedBefore; }, 60000));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished());
        const qint64 stored = Count("SELECT COUNT(*) FROM adm_log_alarm");
        EXPECT_GE(stored, before);
        EXPECT_TRUE(StoredOnceInOrder(stored));
        if (stored < kKept) {
            EXPECT_TRUE(Common::FileExists(KeptRows()));
        }
    }
    Open();
    EXPECT_TRUE(WaitUntil([] { return StoredOnceInOrder(kKept) && !Common::FileExists(KeptRows()); }, 60000));
    EXPECT_TRUE(StoredOnceInOrder(kKept));
    EXPECT_FALSE(Common::FileExists(KeptRows()));
}

TEST_F(KeptAtClose, AKeptFileThatCannotBeReadIsSetAsideAndTheLogStarts)
{
    ASSERT_TRUE(Common::SaveAtomically(KeptRows(), "[{\"uniqueId\": \"x\"}"));
    ASSERT_TRUE(Common::SaveAtomically(KeptHandlings(), "not json"));
    Open();
    ASSERT_TRUE(Store(7, 1, 3, Noon(), 5));
    // The host's store reads its kept file on its writer thread.
    EXPECT_TRUE(WaitUntil([&] { return m_log.Count("cannot be read; the file is set aside") == 2; }));
    EXPECT_EQ(m_log.Count("cannot be read; the file is set aside"), 2);
    EXPECT_FALSE(Common::FileExists(KeptRows()));
    EXPECT_FALSE(Common::FileExists(KeptHandlings()));
    EXPECT_TRUE(Common::FileExists(KeptRows() + ".damaged"));
    EXPECT_TRUE(Common::FileExists(KeptHandlings() + ".damaged"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 5"), 1);
}

} // namespace
