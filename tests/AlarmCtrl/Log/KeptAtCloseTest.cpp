#include "Common/FileUtil.h"
#include "Common/ModuleManager.h"
#include "ForeignLock.h"
#include "LogFixture.h"
#include "support/LogCapture.h"
#include "support/Wait.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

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

TEST_F(KeptAtClose, AKeptFileThatCannotBeReadIsSetAsideAndTheLogStarts)
{
    ASSERT_TRUE(Common::SaveAtomically(KeptRows(), "[{\"uniqueId\": \"x\"}"));
    ASSERT_TRUE(Common::SaveAtomically(KeptHandlings(), "not json"));
    Open();
    ASSERT_TRUE(Store(7, 1, 3, Noon(), 5));
    EXPECT_EQ(m_log.Count("cannot be read; the file is set aside"), 2);
    EXPECT_FALSE(Common::FileExists(KeptRows()));
    EXPECT_FALSE(Common::FileExists(KeptHandlings()));
    EXPECT_TRUE(Common::FileExists(KeptRows() + ".damaged"));
    EXPECT_TRUE(Common::FileExists(KeptHandlings() + ".damaged"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 5"), 1);
}

} // namespace
