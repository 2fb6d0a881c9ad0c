/*
 * Checks that the alarm log loses, repeats and reorders nothing while another connection holds the
 * write lock on its SQLite file, and that the GUI thread keeps running meanwhile. ForeignWriteLock
 * takes the lock on its own thread; the tests hand rows and confirmations to the log against it,
 * wait with WaitUntil until the lock is over, and then judge by counting rows in the file. SdkRows
 * and Storm supply load from another thread and from the GUI thread and count what they handed
 * over. Both must be stopped before their totals are compared with the file, or the expected
 * numbers would still grow.
 */
#include "ForeignLock.h"
#include "AlarmCtrl/Log/AlarmEventDBThread.h"
#include "LogFixture.h"
#include "support/LogCapture.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

class ForeignLock : public LogFixture
{
protected:
    /// Every 10 ms on the GUI thread: block-list alarms and device returns shed from delivery, whose rows the log
    /// writes itself, `rounds` times five alarms; one block-list alarm delivered, which every `confirmEvery`th time
    /// a guard confirms while its row still waits for the writer; and a search.
    class Storm
    {
    public:
        // The handler runs in the event loop of the thread that made the Storm, so ticks come
        // while a test waits in WaitUntil, and plain integers are enough for the counters. It
        // keeps a reference to `test`, which must outlive the Storm.
        Storm(ForeignLock& test, int rounds, int confirmEvery)
        {
            QObject::connect(&m_timer, &QTimer::timeout, [this, &test, rounds, confirmEvery] {
                AlarmEventDBManager& log = test.Log();
                EXPECT_EQ(log.StoreUndelivered(Undelivered(rounds, m_nextId)), 0);
                m_nextId += 5 * rounds;
                // Two of each five shed alarms get a row. With 20 rounds a tick uses up 100 unique
                // ids and adds 40 rows here; the delivered alarm below adds one more, so 41 in
                // all.
                m_ownRows += 2 * rounds;
                // The second of a group of five is the block-list alarm, with the unique id
                // m_nextId + 1. The counter still moves on by the whole five, so that no later
                // tick uses one of these ids again.
                AlarmEvent blocklist = Undelivered(1, m_nextId)[1];
                m_nextId += 5;
                // A confirmation waits for its row only for a limited time, so the alarm is given
                // the present time rather than an old one that could already be past it.
                blocklist.dtAlarmTime = QDateTime::currentDateTime();
                log.OnEventOccur(blocklist);
                ++m_ownRows;
                // The first tick confirms whatever confirmEvery is: with 3 it is ticks 0, 3 and 6,
                // with 1 each tick.
                if (m_ticks++ % confirmEvery == 0) {
                    AlarmEventHandleInfo handling = Handling(blocklist.nUniqueID, blocklist.dtAlarmTime);
                    handling.strSdkChannelID = blocklist.typeInfo.strEventSource;
                    EXPECT_EQ(log.ConfirmAlarmEvent(handling), 0);
                    ++m_confirmed;
                }
                // The search runs on the GUI thread, so a long one would show in StallProbe as
                // well; timing it here tells the two apart.
                QElapsedTimer search;
                search.start();
                int count = -1;
                EXPECT_EQ(log.QueryAlarmLogCount(Day(Noon()), count), 0);
                m_longestSearchMs = std::max(m_longestSearchMs, search.elapsed());
            });
            m_timer.start(kPeriodMs);
        }
        // The handler runs on the calling thread, so once this returns the totals below no longer
        // change.
        void Stop() { m_timer.stop(); }
        int OwnRows() const { return m_ownRows; }
        int Confirmed() const { return m_confirmed; }
        qint64 LongestSearchMs() const { return m_longestSearchMs; }

    private:
        static constexpr int kPeriodMs = 10;
        QTimer m_timer;
        // Far above the ids of SdkRows, which start at 1. The tests count distinct unique ids over
        // both sources, and an id shared by the two would look like a lost row.
        int m_nextId = 1000000;
        int m_ticks = 0;
        int m_ownRows = 0;
        int m_confirmed = 0;
        qint64 m_longestSearchMs = 0;
    };

    /// Rows of the SDK, from unique id 1 on, whose order of storing is not that of queuing.
    static qint64 SdkRowsOutOfOrder()
    {
        // ID gives the order of storing, and each row is compared with the one stored just before
        // it. Stored as 1, 3, 2, the last row has 3 before it and counts as one. The first row has
        // NULL before it, which the comparison does not count. An id stored twice in a row is not
        // seen here; the counts of distinct ids find that.
        return Count("SELECT COUNT(*) FROM (SELECT UNIQUE_ID, LAG(UNIQUE_ID) OVER (ORDER BY ID) AS before FROM "
                     "adm_log_alarm WHERE DEVICE_CODE = '8') WHERE before > UNIQUE_ID");
    }

    /// Waits until the rows of the SDK (device 8) and of the log itself (device 7) and the confirmations are all in
    /// the file, by a plain count of each.
    /// The counts are the test's own work on the GUI thread: the probe does not count them.
    static void ExpectStored(qint64 sdkRows, qint64 ownRows, qint64 confirmed, StallProbe* stall = nullptr)
    {
        const auto sdk = [] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = '8'"); };
        const auto own = [] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = '7'"); };
        const auto handled = [] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2"); };
        // All three counts must fit in the same turn. A count that overshoots does not end the
        // wait either, so rows written twice fail here too.
        EXPECT_TRUE(WaitUntil([&] {
            const bool stored = sdk() == sdkRows && own() == ownRows && handled() == confirmed;
            if (stall)
                stall->Restart();
            return stored;
        }));
        // Counted again one by one, so that a wait that ran out of time shows which number is
        // wrong and by how much.
        EXPECT_EQ(sdk(), sdkRows);
        EXPECT_EQ(own(), ownRows);
        EXPECT_EQ(handled(), confirmed);
    }

    // Who handled the alarm according to the file, empty if there is no such row. The statement is
    // declared after the connection and so is finalized before the connection closes.
    static QString HandleUser(int uniqueId)
    {
        const Common::SqliteConnection db = Inspect();
        Common::SqliteStatement query(db.get(), "SELECT HANDLE_USER FROM adm_log_alarm WHERE UNIQUE_ID = ?");
        return query.Bind(uniqueId).Next() ? query.Text(0) : QString();
    }
};

TEST_F(ForeignLock, ConfirmationsWaitForAnotherProgramsLockInOrderWithoutStoppingTheWindow)
{
    Open();
    const QDateTime now = QDateTime::currentDateTime();
    for (int id = 1; id <= 4; ++id)
        ASSERT_TRUE(Store(7, 1, 3, now, id));
    // Started only after the rows are stored, so that the setup does not count as a stall.
    const StallProbe stall;
    {
        // The block ends the lock's life: its destructor releases the lock and joins the thread,
        // even when an assertion leaves the test early.
        const ForeignWriteLock lock(kHoldMs);
        // Without the lock really taken the test would pass without having tested any waiting.
        ASSERT_TRUE(lock.Held());
        // A guard who changes his mind, a batch behind a confirmation of the same alarm, and one alone.
        ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(1, now, "first")), 0);
        ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(1, now, "second")), 0);
        ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(2, now, "queued")), 0);
        Log().BatchHandleAlarmInfoFinished({Handling(2, now, "batch"), Handling(3, now, "batch")});
        ASSERT_TRUE(WaitUntil([&] { return lock.IsOver(); }));
    }
    // Five handlings went in for three alarms: two each for 1 and 2, one for 3. Alarm 4 is still
    // unhandled here.
    ASSERT_TRUE(WaitUntil([] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2") == 3; }));
    ExpectWithinStall("gui_stall_ms", stall.LongestMs());
    EXPECT_EQ(HandleUser(1), "second");
    EXPECT_EQ(HandleUser(2), "batch");
    EXPECT_EQ(HandleUser(3), "batch");

    // Without a lock, a batch written at once is not undone by an earlier confirmation still queued.
    ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(4, now, "queued")), 0);
    Log().BatchHandleAlarmInfoFinished({Handling(4, now, "batch")});
    // Runs the turn of the confirmation timer by hand rather than waiting for it. If the batch had
    // left the earlier confirmation in the queue, this would write "queued" over "batch".
    Log().OnConfirAlarmEventTimer();
    EXPECT_EQ(HandleUser(4), "batch");
}

TEST_F(ForeignLock, ABatchThatFindsTheFileLockedIsWrittenWithItsRemarkAndAnnouncedOnceWritten)
{
    Open();
    const QDateTime now = QDateTime::currentDateTime();
    ASSERT_TRUE(Store(7, 1, 302, now, 1));
    ASSERT_TRUE(Store(7, 1, 302, now, 2));
    // Watches from before the batch, so that an announcement made too early, while the file is
    // still locked, is counted.
    QSignalSpy announced(&Log(), &AlarmEventDBManager::SignalConfirmedEvent);
    AlarmEventHandleInfo batch = Handling(1, now, "batch");
    qstrncpy(batch.szRemark, "plate AB 123", sizeof batch.szRemark);
    {
        const ForeignWriteLock lock(kHoldMs);
        ASSERT_TRUE(lock.Held());
        Log().BatchHandleAlarmInfoFinished({batch});
        EXPECT_EQ(announced.count(), 0);
        // A confirmation of another alarm meanwhile is announced at once, as ever, and once.
        ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(2, now)), 0);
        ASSERT_TRUE(WaitUntil([&] { return lock.IsOver(); }));
    }
    ASSERT_TRUE(WaitUntil([] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2") == 2; }));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 1 AND REMARK = 'plate AB 123' AND "
                    "HANDLE_USER = 'batch'"),
              1);
    // The remark belongs to the batch alone and must not spread to a confirmation that waited
    // beside it.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 2 AND REMARK = ''"), 1);
    ASSERT_EQ(announced.count(), 2);
    // The order of announcing is the reverse of the order of handling: alarm 2 was announced while
    // the lock was held, alarm 1 only after its batch was written.
    EXPECT_EQ(announced.at(0).at(0).value<AlarmEventHandleInfo>().nUniqueID, 2);
    EXPECT_EQ(announced.at(1).at(0).value<AlarmEventHandleInfo>().nUniqueID, 1);
}

TEST_F(ForeignLock, AConfirmationWaitsForARowThatTheLockHeldUpEvenPastHalfAMinute)
{
    Open();
    const QDateTime now = QDateTime::currentDateTime();
    // Block-list alarms, whose rows the log's writer stores: one confirmed during the lock, just short of the time
    // that a confirmation waits for its row; one older, confirmed as the lock ends while its row still waits.
    AlarmEvent during = Undelivered(1, 10)[1];
    // 29 seconds old when it is confirmed and about 31 when the lock of 2 seconds ends, so the
    // limit of 30 passes while the row cannot be written.
    during.dtAlarmTime = now.addSecs(1 - kRowWaitSeconds);
    AlarmEvent after = Undelivered(1, 20)[1];
    // A minute old, so already past the limit before it is confirmed.
    after.dtAlarmTime = now.addSecs(-2 * kRowWaitSeconds);
    const auto confirm = [this](const AlarmEvent& alarm) {
        AlarmEventHandleInfo handling = Handling(alarm.nUniqueID, alarm.dtAlarmTime);
        handling.strSdkChannelID = alarm.typeInfo.strEventSource;
        return Log().ConfirmAlarmEvent(handling);
    };
    {
        const ForeignWriteLock lock(kHoldMs);
        ASSERT_TRUE(lock.Held());
        Log().OnEventOccur(during);
        Log().OnEventOccur(after);
        ASSERT_EQ(confirm(during), 0);
        ASSERT_TRUE(WaitUntil([&] { return lock.IsOver(); }));
        ASSERT_EQ(confirm(after), 0);
    }
    // The rows are waited for first, so that a failure tells a missing row from a missing
    // confirmation.
    ASSERT_TRUE(WaitUntil([] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = '7'") == 2; }));
    EXPECT_TRUE(WaitUntil([] {
        return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2 AND UNIQUE_ID IN (11, 21)") == 2;
    }));
}

TEST_F(ForeignLock, AStormOfConfirmationsHeldUpByTheLockIsWrittenWithoutStoppingTheWindow)
{
    Open();
    constexpr int kAlarms = 20000;
    const QDateTime now = QDateTime::currentDateTime();
    QList<AlarmEventHandleInfo> all;
    for (int id = 1; id <= kAlarms; ++id) {
        host::AlarmLogRow row;
        row.deviceId = 7;
        row.alarmType = 3;
        row.alarmTime = now;
        row.uniqueId = id;
        ASSERT_TRUE(m_host.AlarmLog().Enqueue(row));
        all << Handling(id, now, "all");
    }
    // Puts all rows into the file before the lock is taken, so that only the handlings have to
    // wait for it.
    ASSERT_TRUE(m_host.AlarmLog().Flush());
    const StallProbe stall;
    {
        const ForeignWriteLock lock(kHoldMs);
        ASSERT_TRUE(lock.Held());
        // A guard confirms all at once, and then some of them one by one.
        Log().BatchHandleAlarmInfoFinished(all);
        // Alarms 1, 101, 201 and so on up to 19901: 200 handlings, each behind one for the same
        // alarm from the batch.
        for (int id = 1; id <= kAlarms; id += 100)
            ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(id, now, "one")), 0);
        ASSERT_TRUE(WaitUntil([&] { return lock.IsOver(); }));
    }
    ASSERT_TRUE(WaitUntil([] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2") == kAlarms; }));
    // A wait of its own, as the batch alone already sets HANDLE_STAT to 2: the first wait can end
    // before the later handlings are written over it.
    ASSERT_TRUE(WaitUntil(
        [] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_USER = 'one'") == kAlarms / 100; }));
    ExpectWithinStall("gui_stall_ms", stall.LongestMs());
}

TEST_F(ForeignLock, AStormWhileAnotherProgramHoldsTheLockIsStoredOnceEachInOrderWithoutStoppingTheWindow)
{
    Open();
    SdkRows sdk(m_host.AlarmLog(), 1);
    StallProbe stall;
    Storm storm(*this, 20, 1);
    {
        const ForeignWriteLock lock(kHoldMs);
        ASSERT_TRUE(lock.Held());
        ASSERT_TRUE(WaitUntil([&] { return lock.IsOver(); }));
    }
    // Both sources stop before the comparison, and Stop() of SdkRows joins its thread, so the
    // number it returns is final.
    storm.Stop();
    const int queued = sdk.Stop();
    ExpectStored(queued, storm.OwnRows(), storm.Confirmed(), &stall);
    // SdkRows counts a refused row as queued too, so the totals can only match if the queue
    // refused none.
    EXPECT_EQ(sdk.Refused(), 0);
    ExpectWithinStall("gui_stall_ms", stall.LongestMs());
    ExpectWithinStall("search_wait_ms", storm.LongestSearchMs());
    // ExpectStored has compared the number of rows; as many distinct ids as rows means that none
    // was written twice in place of another.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT UNIQUE_ID) FROM adm_log_alarm"), queued + storm.OwnRows());
    EXPECT_EQ(SdkRowsOutOfOrder(), 0);
}

TEST_F(ForeignLock, LocksOfRandomLengthsLoseNothingAndRepeatNothing)
{
    Open();
    SdkRows sdk(m_host.AlarmLog(), 1);
    // The seed differs from run to run and is printed with a failure, so that the same lengths can
    // be tried again.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    StallProbe stall;
    Storm storm(*this, 5, 3);
    for (int round = 0; round < 8; ++round) {
        // Some end within a writer's wait for them, some outlast several tries.
        const ForeignWriteLock lock(random.bounded(600));
        // Lets the lock run its full length of 0 to 599 ms; leaving the block at once would
        // release it early through its destructor.
        ASSERT_TRUE(WaitUntil([&] { return lock.IsOver(); }));
    }
    storm.Stop();
    const int queued = sdk.Stop();
    ExpectStored(queued, storm.OwnRows(), storm.Confirmed(), &stall);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT UNIQUE_ID) FROM adm_log_alarm"), queued + storm.OwnRows());
    EXPECT_EQ(SdkRowsOutOfOrder(), 0);
    ExpectWithinStall("gui_stall_ms", stall.LongestMs());
    ExpectWithinStall("search_wait_ms", storm.LongestSearchMs());
}

TEST_F(ForeignLock, ClosingWhileAnotherProgramHoldsTheLockStoresEverythingOnceItIsReleased)
{
    Open();
    SdkRows sdk(m_host.AlarmLog(), 1);
    const QDateTime now = QDateTime::currentDateTime();
    // Alarm 1 is the first that SdkRows queues and is confirmed below, so its row has to be in the
    // file before the lock is taken.
    ASSERT_TRUE(WaitUntil([] { return Count("SELECT COUNT(*) FROM adm_log_alarm") > 0; }));
    // Nobody releases this lock before Close(): it ends by itself after kHoldMs on its own thread,
    // so Close() may block the GUI thread meanwhile.
    const ForeignWriteLock lock(kHoldMs);
    ASSERT_TRUE(lock.Held());
    const int queued = sdk.Stop();
    EXPECT_EQ(Log().StoreUndelivered(Undelivered(100, 1000000)), 0);
    AlarmEvent blocklist = Undelivered(1, 2000000)[1];
    blocklist.dtAlarmTime = now;
    Log().OnEventOccur(blocklist);
    AlarmEventHandleInfo handling = Handling(blocklist.nUniqueID, now);
    handling.strSdkChannelID = blocklist.typeInfo.strEventSource;
    ASSERT_EQ(Log().ConfirmAlarmEvent(handling), 0);
    ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(1, now)), 0);
    LogCapture log;
    Close();
    // Shows that Close() waited for the lock rather than giving up, as the rows could not be
    // written before it ended.
    EXPECT_TRUE(lock.IsOver());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = '8'"), queued);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = '7'"), 2 * 100 + 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2 AND UNIQUE_ID IN (1, 2000001)"), 2);
    EXPECT_EQ(SdkRowsOutOfOrder(), 0);
    EXPECT_EQ(log.Count("not stored"), 0);
    EXPECT_EQ(log.Count("are dropped"), 0);
}

TEST_F(ForeignLock, ClosingWhileTheLockIsHeldForeverEndsAndKeepsOrNamesWhatIsNotStored)
{
    Open();
    ASSERT_TRUE(Store(7, 1, 3, Noon(), 1));
    LogCapture log;
    QElapsedTimer closing;
    {
        // A day, which stands for forever here: the end of the block releases it.
        const ForeignWriteLock lock(24 * 3600 * 1000);
        ASSERT_TRUE(lock.Held());
        for (int id = 10; id < 20; ++id) {
            host::AlarmLogRow row;
            row.deviceId = 8;
            row.alarmType = 3;
            row.alarmTime = Noon();
            row.uniqueId = id;
            ASSERT_TRUE(m_host.AlarmLog().Enqueue(row));
        }
        EXPECT_EQ(Log().StoreUndelivered(Undelivered(5, 100)), 0);
        ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(1, QDateTime::currentDateTime())), 0);
        closing.start();
        Close();
        // Close() came back while the file was still locked, so it gave up by its own limit.
        EXPECT_FALSE(lock.IsOver());
    }
    EXPECT_LT(closing.elapsed(), 4 * AlarmEventDBThread::kGiveUpAfterStopMs);
    // The log's own rows are named; the host's rows and the confirmation wait beside the log for its next start.
    EXPECT_EQ(log.Count("10 alarms are not stored: the alarm log closed before their rows could be written: 100, 101, "
                        "105, 106, 110, 111, 115, 116, 120, 121"),
              1);
    EXPECT_EQ(log.Count("10 alarms are kept for the next start of the alarm log"), 1);
    EXPECT_EQ(log.Count("1 handlings are kept for the next start of the alarm log: 1 (admin)"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 1);
    // The rows have left the queue in memory, yet the log still answers for alarm 10, because the
    // row is kept for the next start.
    EXPECT_EQ(m_host.AlarmLog().QueuedCount(), 0);
    EXPECT_TRUE(m_host.AlarmLog().HoldsAlarmRow(10));
    // With the lock gone, the second start must bring in the ten kept rows and the kept
    // confirmation.
    Open();
    EXPECT_TRUE(WaitUntil([] {
        return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = '8'") == 10 &&
               Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 1 AND HANDLE_STAT = 2") == 1;
    }));
}

} // namespace
