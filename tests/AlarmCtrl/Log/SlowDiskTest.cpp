#include "ForeignLock.h"
#include "LogFixture.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "support/DiskShim.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace {

/// The longest that a statement of the GUI thread may take, whatever the disk: far below the slow syncs here, so that
/// a loaded machine and the sanitizers do not fail the tests.
constexpr qint64 kMostGuiMs = 200;

/// The alarm log on a disk whose every sync is slow, whichever thread makes it, the GUI thread's included.
class SlowDisk : public LogFixture
{
protected:
    /// Connections through the shim are closed before it goes.
    void TearDown() override { Close(); }

    static sqlite3* Shared() { return ULVOModel::DataSearchDBManager::GetInstance()->AlarmLogDateBase(); }
    /// The write-ahead log as the disk knows it.
    static std::string WriteAheadLog() { return std::string(sqlite3_db_filename(Shared(), "main")) + "-wal"; }

    /// Waits until everything written to the write-ahead log so far is on the disk, as a power cut would find it.
    void ExpectSyncedSoon(const char* what)
    {
        const std::string log = WriteAheadLog();
        const qint64 written = m_disk.Writes(log);
        EXPECT_GT(written, 0) << what;
        EXPECT_TRUE(WaitUntil([&] { return m_disk.SyncedWrites(log) >= written; }, 20000)) << what;
    }

    static QString JournalMode()
    {
        const Common::SqliteConnection db = Inspect();
        Common::SqliteStatement mode(db.get(), "PRAGMA journal_mode");
        return mode.Next() ? mode.Text(0) : QString();
    }

    static int Synchronous()
    {
        Common::SqliteStatement mode(Shared(), "PRAGMA synchronous");
        return mode.Next() ? mode.Int(0) : -1;
    }

    /// Runs the call and keeps the longest time it took as `what`.
    qint64 Timed(const std::string& what, const std::function<void()>& call)
    {
        QElapsedTimer timer;
        timer.start();
        call();
        const qint64 ms = timer.elapsed();
        m_longestMs[what] = std::max(m_longestMs[what], ms);
        return ms;
    }

    void ExpectEachWithinBound()
    {
        for (const auto& [what, ms] : m_longestMs) {
            RecordProperty(what, static_cast<int>(ms));
            EXPECT_LT(ms, kMostGuiMs) << what;
        }
    }

    DiskShim m_disk;
    std::map<std::string, qint64> m_longestMs;
};

class EverySyncSlow : public SlowDisk, public testing::WithParamInterface<int>
{
};

TEST_P(EverySyncSlow, NoStatementOfTheGuiThreadWaitsForASyncAndWhatItReportsStoredIsSyncedSoon)
{
    const int syncMs = GetParam();
    Open();
    const QDateTime now = QDateTime::currentDateTime();
    constexpr int kRounds = 3;
    for (int id = 1; id <= 4 * kRounds; ++id)
        ASSERT_TRUE(Store(7, 1, 3, now, id));
    QSignalSpy announced(&Log(), &AlarmEventDBManager::SignalConfirmedEvent);
    const auto handled = [] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2"); };

    m_disk.SlowSyncs(syncMs);
    {
        // The host's store commits the alarms that come in, and the log's writer the rows it writes itself, each
        // commit with the disk's syncs; the GUI thread's statements come while one of them syncs.
        SdkRows sdk(m_host.AlarmLog(), 100000, std::chrono::milliseconds(5));
        for (int round = 0; round < kRounds; ++round) {
            EXPECT_EQ(Log().StoreUndelivered(Undelivered(2, 200000 + 10 * round)), 0);
            const int id = 1 + 4 * round;
            ASSERT_TRUE(WaitUntil([&] { return m_disk.Syncing(); }));
            Timed("confirmation_ms", [&] { ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(id, now, "one")), 0); });
            Timed("confirmation_step_ms", [&] { Log().OnConfirAlarmEventTimer(); });
            ASSERT_TRUE(WaitUntil([&] { return m_disk.Syncing(); }));
            Timed("batch_ms", [&] {
                Log().BatchHandleAlarmInfoFinished({Handling(id + 1, now, "batch"), Handling(id + 2, now, "batch")});
            });
            ASSERT_TRUE(WaitUntil([&] { return m_disk.Syncing(); }));
            Timed("rename_ms", [&] { ASSERT_EQ(Log().ModifyAlarmName(3, QString("Motion %1").arg(round)), 0); });
            ASSERT_TRUE(WaitUntil([&] { return m_disk.Syncing(); }));
            Timed("delete_ms", [&] { ASSERT_EQ(Log().DeleteAlarmInfo(9), 0); });
            ASSERT_TRUE(WaitUntil([&] { return m_disk.Syncing(); }));
            Timed("search_ms", [&] {
                int count = -1;
                ASSERT_EQ(Log().QueryAlarmLogCount(Day(Noon()), count), 0);
                AlarmQueryCondition firstPage = Day(now);
                firstPage.nPage = 1;
                firstPage.nPageSize = 20;
                std::vector<JorvSdk::ADSAlarmInfo> page;
                ASSERT_EQ(Log().QueryAlarmLog(firstPage, page), 0);
                EXPECT_EQ(int(page.size()), 4 * kRounds);
            });
            // The confirmations and batches that found the connection held are written by the timer, a step at a
            // time, each step timed here.
            ASSERT_TRUE(WaitUntil([&] {
                Timed("confirmation_step_ms", [&] { Log().OnConfirAlarmEventTimer(); });
                return handled() == 3 * (round + 1);
            }));
        }
        EXPECT_EQ(sdk.Refused(), 0);
    }
    ExpectEachWithinBound();
    EXPECT_EQ(announced.count(), 3 * kRounds);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM alarm_name_table WHERE ALARM_NAME = 'Motion 2'"), 1);

    // Once the others are quiet, what the GUI thread wrote reaches the disk soon, off the GUI thread: the window goes
    // on meanwhile.
    ASSERT_TRUE(m_host.AlarmLog().Flush());
    ASSERT_TRUE(
        WaitUntil([] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = '7'") == 8 * kRounds; }));
    ASSERT_TRUE(WaitUntil([&] { return !m_disk.Syncing(); }));
    m_longestMs.clear();
    const StallProbe stall;
    Timed("rename_ms", [&] { ASSERT_EQ(Log().ModifyAlarmName(3, QStringLiteral("Gate")), 0); });
    ExpectSyncedSoon("renamed");
    Timed("batch_ms", [&] { Log().BatchHandleAlarmInfoFinished({Handling(4, now, "batch")}); });
    ASSERT_EQ(announced.count(), 3 * kRounds + 1);
    ExpectSyncedSoon("batch announced");
    Timed("confirmation_ms", [&] { ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(8, now, "one")), 0); });
    Timed("confirmation_step_ms", [&] { Log().OnConfirAlarmEventTimer(); });
    ASSERT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 8 AND HANDLE_USER = 'one'"), 1);
    ExpectSyncedSoon("confirmation written");
    ExpectEachWithinBound();
    RecordProperty("gui_stall_ms", static_cast<int>(stall.LongestMs()));
    EXPECT_LT(stall.LongestMs(), kMostGuiMs);
}

INSTANTIATE_TEST_SUITE_P(Syncs, EverySyncSlow, testing::Values(400, 1500),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "ms"; });

TEST_F(SlowDisk, ALogInRollbackModeLockedAtTheStartIsReadBesideItsWritersOnceTheLockGoes)
{
    // A log written before it was kept in write-ahead-log mode, which another program has locked as it opens.
    Open();
    Close();
    ASSERT_TRUE(Common::SqliteExecute(Inspect().get(), "PRAGMA journal_mode = DELETE"));
    ASSERT_EQ(JournalMode(), "delete");
    {
        const ForeignWriteLock lock(1000);
        ASSERT_TRUE(lock.Held());
        Open();
        // Until the file is read so, each commit syncs as before.
        EXPECT_EQ(Synchronous(), 2);
        ASSERT_TRUE(WaitUntil([&] { return lock.IsOver(); }));
    }
    EXPECT_TRUE(WaitUntil([] { return JournalMode() == "wal"; }, 10000));
    EXPECT_TRUE(WaitUntil([] { return Synchronous() == 1; }, 10000));

    // The searches no longer wait for the host's commits.
    const QDateTime now = QDateTime::currentDateTime();
    ASSERT_TRUE(Store(7, 1, 3, now, 1));
    m_disk.SlowSyncs(1500);
    host::AlarmLogRow row;
    row.deviceId = 7;
    row.alarmType = 3;
    row.alarmTime = now;
    row.uniqueId = 2;
    ASSERT_TRUE(m_host.AlarmLog().Enqueue(row));
    for (int search = 0; search < 3; ++search) {
        ASSERT_TRUE(WaitUntil([&] { return m_disk.Syncing(); }));
        Timed("search_ms", [&] {
            int count = -1;
            ASSERT_EQ(Log().QueryAlarmLogCount(Day(now), count), 0);
            EXPECT_GE(count, 1);
        });
        row.uniqueId = 3 + search;
        ASSERT_TRUE(m_host.AlarmLog().Enqueue(row));
    }
    ExpectEachWithinBound();
    m_disk.SlowSyncs(0);
}

TEST_F(SlowDisk, TheFirstCommitIntoTheLogOnceCopiedWholeIsNotTheGuiThreads)
{
    // A backlog of the host's that makes its write-ahead log long enough to be copied into the file in one step: the
    // first commit into a log begun again syncs the disk before it writes.
    Open();
    const QDateTime now = QDateTime::currentDateTime();
    ASSERT_TRUE(Store(7, 1, 3, now, 1));
    ASSERT_TRUE(Store(7, 1, 3, now, 2));
    const int copyAt = Common::SqliteAutoCheckpointPages(Shared());
    ASSERT_GT(copyAt, 0);
    const int rows = copyAt * 5;
    for (int id = 10; id < 10 + rows; ++id) {
        host::AlarmLogRow row;
        row.deviceId = 8;
        row.alarmType = 3;
        row.alarmTime = now;
        row.uniqueId = id;
        row.picPath = QString(1000, QLatin1Char('p'));
        ASSERT_TRUE(m_host.AlarmLog().Enqueue(row));
    }
    ASSERT_TRUE(m_host.AlarmLog().Flush());
    ASSERT_TRUE(WaitUntil([&] { return !m_disk.Syncing(); }));
    m_disk.SlowSyncs(400);
    Timed("rename_ms", [&] { ASSERT_EQ(Log().ModifyAlarmName(3, QStringLiteral("Motion")), 0); });
    Timed("batch_ms", [&] { Log().BatchHandleAlarmInfoFinished({Handling(1, now, "batch")}); });
    ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(2, now)), 0);
    Timed("confirmation_step_ms", [&] { Log().OnConfirAlarmEventTimer(); });
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2"), 2);
    ExpectEachWithinBound();
    m_disk.SlowSyncs(0);
}

TEST_F(SlowDisk, ADeleteOfADevicesAlarmsIsRefusedRatherThanWaitForAWriterThatTheDiskHoldsUpWithTheConnection)
{
    Open();
    const QDateTime now = QDateTime::currentDateTime();
    ASSERT_TRUE(Store(7, 1, 3, now, 1));
    ASSERT_TRUE(WaitUntil([&] { return !m_disk.Syncing(); }));
    // Another program copies the write-ahead log into the file and empties it: the next commit into the log, the
    // host's, syncs the disk before it writes, with the shared connection held.
    {
        const Common::SqliteConnection other = Inspect();
        Common::SqliteStatement copy(other.get(), "PRAGMA wal_checkpoint(TRUNCATE)");
        ASSERT_TRUE(copy.Next());
        ASSERT_EQ(copy.Int(0), 0) << "the log was not emptied";
    }
    m_disk.SlowSyncs(1500, std::this_thread::get_id());
    const auto queue = [&](qint64 device, int uniqueId) {
        host::AlarmLogRow row;
        row.deviceId = device;
        row.alarmType = 3;
        row.alarmTime = now;
        row.uniqueId = uniqueId;
        return m_host.AlarmLog().Enqueue(row);
    };
    ASSERT_TRUE(queue(8, 2));
    ASSERT_TRUE(WaitUntil([&] { return m_disk.Syncing(); }));
    ASSERT_TRUE(queue(7, 3));
    QSignalSpy removed(&Log(), &AlarmEventDBManager::SignalRemoveAlarmFinish);
    Timed("delete_ms", [&] { EXPECT_EQ(Log().DeleteAlarmInfo(7), -2); });
    ExpectEachWithinBound();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), SQLITE_BUSY);

    // Refused, it deleted nothing and dropped nothing that the host's store held; tried again, it deletes them all.
    const auto rows = [](qint64 device) {
        const QByteArray sql =
            "SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = '" + QByteArray::number(device) + "'";
        return Count(sql.constData());
    };
    EXPECT_TRUE(WaitUntil([&] { return rows(7) == 2 && rows(8) == 1; }, 20000));
    m_disk.SlowSyncs(0);
    ASSERT_TRUE(WaitUntil([&] { return !m_disk.Syncing(); }));
    EXPECT_EQ(Log().DeleteAlarmInfo(7), 0);
    ASSERT_EQ(removed.count(), 2);
    EXPECT_EQ(removed.at(1).at(0).toInt(), SQLITE_OK);
    EXPECT_EQ(rows(7), 0);
    EXPECT_EQ(rows(8), 1);
}

} // namespace
