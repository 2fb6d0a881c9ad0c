#include "ForeignLock.h"
#include "LogFixture.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "support/LogCapture.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>

#include <atomic>
#include <memory>
#include <thread>

namespace {

/// Deleting a device's alarms while the host's store and the log's own writer still hold rows of it.
class DeviceDelete : public LogFixture
{
protected:
    void SetUp() override { Open(); }

    host::AlarmLogStore& Store() { return m_host.AlarmLog(); }
    static sqlite3* Shared() { return ULVOModel::DataSearchDBManager::GetInstance()->AlarmLogDateBase(); }

    /// `count` rows of the SDK for the device, queued in the host's store.
    void Queue(qint64 device, int count) { Queue(Store(), device, count); }
    void Queue(host::AlarmLogStore& store, qint64 device, int count)
    {
        for (int i = 0; i < count; ++i) {
            host::AlarmLogRow row;
            row.deviceId = device;
            row.channel = 1;
            row.alarmType = 3;
            row.alarmTime = Noon().addSecs(m_nextId % 3600);
            row.uniqueId = m_nextId++;
            ASSERT_TRUE(store.Enqueue(row));
        }
    }

    /// `count` block-list alarms of the device that were not delivered, whose rows the log's writer stores.
    void Own(qint64 device, int count)
    {
        QList<AlarmEvent> alarms;
        for (int i = 0; i < count; ++i) {
            AlarmEvent event;
            event.typeInfo = AlarmTypeInfo(QString("%1$1$0$0").arg(device), 1001);
            event.nAlarmStat = AlarmState::Occurring;
            event.dtAlarmTime = Noon();
            event.nUniqueID = m_nextId++;
            alarms << event;
        }
        ASSERT_EQ(Log().StoreUndelivered(alarms), 0);
    }

    static qint64 Rows(qint64 device)
    {
        const Common::SqliteConnection db = Inspect();
        Common::SqliteStatement query(db.get(), "SELECT COUNT(*) FROM adm_log_alarm WHERE DEVICE_CODE = ?");
        return query.Bind(QString::number(device)).Next() ? query.Int64(0) : -1;
    }

    static QSet<int> Ids(qint64 device)
    {
        const Common::SqliteConnection db = Inspect();
        Common::SqliteStatement query(db.get(), "SELECT UNIQUE_ID FROM adm_log_alarm WHERE DEVICE_CODE = ?");
        QSet<int> ids;
        for (query.Bind(QString::number(device)); query.Next();)
            ids << query.Int(0);
        return ids;
    }

    int m_nextId = 1;
};

TEST_F(DeviceDelete, RowsThatTheWritersStillHoldAtTheDeleteNeverAppearAndLaterOnesStay)
{
    LogCapture log;
    QSignalSpy removed(&Log(), &AlarmEventDBManager::SignalRemoveAlarmFinish);
    // The host's store has no log to write to; the log's writer found the file locked and waits to try again.
    Store().SetAlarmLogDatabase(nullptr);
    Queue(7, 3);
    Queue(8, 1);
    {
        const ForeignWriteLock lock(24 * 3600 * 1000);
        ASSERT_TRUE(lock.Held());
        Own(7, 2);
        Own(8, 1);
        ASSERT_TRUE(WaitUntil([&] { return log.Count("wait for their rows") > 0; }));
    }
    ASSERT_EQ(Log().DeleteAlarmInfo(7), 0);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(Store().HoldsAlarmRow(1));

    // Raised after the delete: these stay.
    const int afterHost = m_nextId;
    Queue(7, 1);
    const int afterOwn = m_nextId;
    Own(7, 1);
    Store().SetAlarmLogDatabase(Shared());
    EXPECT_TRUE(WaitUntil([] { return Rows(8) == 2 && Rows(7) >= 2; }));
    // Whatever still waits is written at the close.
    Close();
    EXPECT_EQ(Ids(7), QSet<int>({afterHost, afterOwn}));
    EXPECT_EQ(Rows(8), 2);
}

TEST_F(DeviceDelete, ADeleteWhileTheHostsStoreWritesABacklogOfTheDeviceLeavesOnlyTheRowsRaisedAfterIt)
{
    Queue(7, 20000);
    Queue(8, 10);
    // The store's steps are under way: some rows are in the file, others in the step in hand or still queued.
    ASSERT_TRUE(WaitUntil([] { return Rows(7) > 0; }));
    ASSERT_EQ(Log().DeleteAlarmInfo(7), 0);
    Queue(7, 5);
    ASSERT_TRUE(WaitUntil([&] { return Store().QueuedCount() == 0 && Rows(8) == 10; }));
    Close();
    EXPECT_EQ(Rows(7), 5);
    EXPECT_EQ(Rows(8), 10);
}

TEST_F(DeviceDelete, ADeleteWhoseCommitFailsDropsNothingThatTheWritersHold)
{
    // Another program kept the log from its write-ahead log, and reads it: the delete's commit cannot take the file.
    Close();
    const Common::SqliteConnection reader = Inspect();
    ASSERT_TRUE(Common::SqliteExecute(reader.get(), "PRAGMA journal_mode = DELETE"));
    ASSERT_TRUE(Common::SqliteExecute(reader.get(), "BEGIN"));
    Common::SqliteStatement reading(reader.get(), "SELECT 1 FROM adm_log_alarm UNION ALL SELECT 1");
    ASSERT_TRUE(reading.Next());
    Open();
    {
        const HeldWriter held(Store());
        Queue(7, 1);
        QSignalSpy removed(&Log(), &AlarmEventDBManager::SignalRemoveAlarmFinish);
        EXPECT_EQ(Log().DeleteAlarmInfo(7), -2);
        ASSERT_EQ(removed.count(), 1);
        EXPECT_NE(removed.at(0).at(0).toInt(), SQLITE_OK);
        EXPECT_TRUE(Store().HoldsAlarmRow(1));
        reading.Finish();
        ASSERT_TRUE(Common::SqliteExecute(reader.get(), "ROLLBACK"));
    }
    // The row queued before the failed delete is stored; a delete tried again takes it.
    EXPECT_TRUE(WaitUntil([] { return Rows(7) == 1; }));
    EXPECT_EQ(Log().DeleteAlarmInfo(7), 0);
    EXPECT_EQ(Rows(7), 0);
}

TEST_F(DeviceDelete, AStepWhoseRowsADeleteDroppedIsNoFailure)
{
    // The store's own log, so that the test can hold its connection as a delete's transaction does.
    Close();
    const Common::SqliteConnection connection = Inspect();
    host::AlarmLogStore store;
    store.HoldWriter(true);
    store.SetAlarmLogDatabase(connection.get());
    Queue(store, 7, 1);
    std::atomic<int> flushed = -1;
    std::thread flusher;
    {
        const Common::SqliteLock deleting(connection.get());
        flusher = std::thread([&] { flushed = store.Flush() ? 1 : 0; });
        // The step holds the row, and waits for the connection.
        ASSERT_TRUE(WaitUntil([&] { return store.QueuedCount() == 0; }));
        ASSERT_TRUE(WaitUntil([&] { return Common::SqliteIsWanted(connection.get()); }));
        store.ForgetDeviceRows(7);
    }
    flusher.join();
    EXPECT_EQ(flushed, 1);
    EXPECT_FALSE(store.HoldsAlarmRow(1));
    EXPECT_EQ(Rows(7), 0);
    // Nothing failed: the next row is written at once, not after a pause for retries.
    Queue(store, 8, 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(Rows(8), 1);
    store.SetAlarmLogDatabase(nullptr);
}

TEST_F(DeviceDelete, RandomRowsLocksAndDeletesLeaveExactlyTheRowsRaisedAfterEachDevicesLastDelete)
{
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    constexpr qint64 kFirstDevice = 7;
    constexpr int kDevices = 3;
    QHash<qint64, qint64> expected; ///< The oracle: rows raised since each device's last successful delete.
    std::unique_ptr<ForeignWriteLock> lock;
    int deletes = 0;
    for (int step = 0; step < 80; ++step) {
        const qint64 device = kFirstDevice + random.bounded(kDevices);
        switch (random.bounded(6)) {
        case 0:
        case 1: {
            // Sometimes a storm, so that the delete meets one of the host's steps under way.
            const int count = random.bounded(10) == 0 ? 5000 : random.bounded(1, 200);
            Queue(device, count);
            expected[device] += count;
            break;
        }
        case 2: {
            const int count = random.bounded(1, 50);
            Own(device, count);
            expected[device] += count;
            break;
        }
        case 3:
            if (lock)
                lock.reset();
            else
                lock = std::make_unique<ForeignWriteLock>(random.bounded(50, 600));
            break;
        case 4: {
            const int result = Log().DeleteAlarmInfo(device);
            // Refused only while another program holds the file; then nothing is gone.
            ASSERT_TRUE(result == 0 || result == -2) << result;
            if (result == 0) {
                expected[device] = 0;
                ++deletes;
            }
            break;
        }
        default:
            QCoreApplication::processEvents();
            break;
        }
    }
    lock.reset();
    // And one delete at least that surely finds the file free.
    const qint64 last = kFirstDevice + random.bounded(kDevices);
    ASSERT_EQ(Log().DeleteAlarmInfo(last), 0);
    expected[last] = 0;
    const auto stored = [&] {
        for (qint64 device = kFirstDevice; device < kFirstDevice + kDevices; ++device)
            if (Rows(device) != expected.value(device))
                return false;
        return Store().QueuedCount() == 0;
    };
    EXPECT_TRUE(WaitUntil(stored));
    Close();
    for (qint64 device = kFirstDevice; device < kFirstDevice + kDevices; ++device)
        EXPECT_EQ(Rows(device), expected.value(device)) << "device " << device;
    RecordProperty("deletes", deletes + 1);
}

} // namespace
