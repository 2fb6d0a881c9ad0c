#include "ForeignLock.h"
#include "LogFixture.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "support/DiskShim.h"
#include "support/LogCapture.h"
#include "support/RandomDays.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <iostream>
#include <optional>

namespace {

/// Handlings of alarms whose rows the host's store still holds, as it does a moment after each alarm reaches the
/// panel, longer while the log is not handed to it or another program holds the file.
class QueuedRows : public LogFixture
{
protected:
    /// One handling as a guard makes it: a confirmation, or a batch record with a remark.
    struct Act
    {
        int uniqueId;
        bool batch;
        QString user; ///< Each handling's own, so that its announcement can be told apart.
        QString message;
        QByteArray remark;
    };

    /// What a row's handling columns hold.
    struct State
    {
        QString user;
        QString message;
        int stat = HandleState::NotHandled;
        QByteArray remark;
        bool operator==(const State& other) const
        {
            return user == other.user && message == other.message && stat == other.stat && remark == other.remark;
        }
    };

    void SetUp() override
    {
        Open();
        Listen();
    }

    void Listen()
    {
        QObject::connect(&Log(), &AlarmEventDBManager::SignalConfirmedEvent,
                         [this](const AlarmEventHandleInfo& r) { ++m_announced[r.strHandleUser]; });
    }

    static sqlite3* Shared() { return ULVOModel::DataSearchDBManager::GetInstance()->AlarmLogDateBase(); }
    /// The host's store keeps what it is given until the log is handed to it again.
    void Detach() { m_host.AlarmLog().SetAlarmLogDatabase(nullptr); }
    void Attach() { m_host.AlarmLog().SetAlarmLogDatabase(Shared()); }

    static QByteArray Original(int uniqueId) { return "original " + QByteArray::number(uniqueId); }

    void Queue(int uniqueId, const QDateTime& time)
    {
        host::AlarmLogRow row;
        row.deviceId = 7;
        row.channel = 1;
        row.alarmType = 3;
        row.alarmTime = time;
        row.uniqueId = uniqueId;
        row.remark = Original(uniqueId);
        ASSERT_TRUE(m_host.AlarmLog().Enqueue(row));
        m_times[uniqueId] = time;
    }

    AlarmEventHandleInfo Record(const Act& act) const
    {
        AlarmEventHandleInfo record = Handling(act.uniqueId, m_times.value(act.uniqueId), act.user);
        record.strHandleMessage = act.message;
        qstrncpy(record.szRemark, act.remark.constData(), sizeof record.szRemark);
        return record;
    }

    /// Makes the handlings in order: confirmations one by one, each run of batch records in one batch.
    void Make(const QList<Act>& acts)
    {
        QList<AlarmEventHandleInfo> batch;
        const auto flush = [&] {
            if (!batch.isEmpty())
                Log().BatchHandleAlarmInfoFinished(batch);
            batch.clear();
        };
        for (const Act& act : acts) {
            if (act.batch) {
                batch << Record(act);
                continue;
            }
            flush();
            ASSERT_EQ(Log().ConfirmAlarmEvent(Record(act)), 0);
        }
        flush();
        m_made += acts;
    }

    /// The oracle: the handlings made replayed in order over the row as the host's store wrote it.
    State Replayed(int uniqueId) const
    {
        State state;
        state.remark = Original(uniqueId);
        for (const Act& act : m_made) {
            if (act.uniqueId != uniqueId)
                continue;
            state.user = act.user;
            state.message = act.message;
            state.stat = HandleState::Handled;
            if (act.batch)
                state.remark = act.remark;
        }
        return state;
    }

    static std::optional<State> Stored(int uniqueId)
    {
        const Common::SqliteConnection db = Inspect();
        Common::SqliteStatement query(db.get(), "SELECT HANDLE_USER, HANDLE_MESSAGE, HANDLE_STAT, REMARK FROM "
                                                "adm_log_alarm WHERE UNIQUE_ID = ?");
        if (!query.Bind(uniqueId).Next())
            return std::nullopt;
        return State{query.Text(0), query.Text(1), query.Int(2), query.Blob(3)};
    }

    static std::string Describe(const std::optional<State>& state)
    {
        if (!state)
            return "no row";
        return QString("user '%1', message '%2', state %3, remark '%4'")
            .arg(state->user, state->message)
            .arg(state->stat)
            .arg(QString::fromUtf8(state->remark))
            .toStdString();
    }

    /// Waits until every alarm's row is as the replay leaves it and each handling was announced once.
    void ExpectReplayed()
    {
        const auto replayed = [&] {
            for (auto time = m_times.cbegin(); time != m_times.cend(); ++time) {
                if (!(Stored(time.key()) == Replayed(time.key())))
                    return false;
            }
            return m_announced.size() == m_made.size();
        };
        EXPECT_TRUE(WaitUntil(replayed));
        for (auto time = m_times.cbegin(); time != m_times.cend(); ++time)
            EXPECT_EQ(Describe(Stored(time.key())), Describe(Replayed(time.key()))) << "alarm " << time.key();
        for (const Act& act : qAsConst(m_made))
            EXPECT_EQ(m_announced.value(act.user), 1) << qPrintable(act.user);
    }

    int AnnouncedBatchRecords() const
    {
        int count = 0;
        for (const Act& act : m_made)
            count += act.batch && m_announced.contains(act.user) ? 1 : 0;
        return count;
    }

    QHash<int, QDateTime> m_times; ///< Of the alarms whose rows are queued.
    QList<Act> m_made;
    QHash<QString, int> m_announced; ///< Announcements by the handling's user.
};

TEST_F(QueuedRows, HandlingsMadeWhileTheRowIsStillQueuedEndAsTheirReplay)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Case
    {
        const char* what;
        QList<Act> acts;
    };
    const Act c{0, false, "c", "confirmed", {}};
    const Act b{0, true, "b", "batch", "remark of b"};
    const Act b2{0, true, "b2", "second batch", "remark of b2"};
    const Case cases[] = {
        {"a batch alone", {b}},
        {"a confirmation, then a batch", {c, b}},
        {"a batch, then a confirmation", {b, c}},
        {"two batches", {b, b2}},
        {"a batch between two confirmations", {c, b, {0, false, "c2", "again", {}}}},
    };
    Detach();
    int uniqueId = 100;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Queue(++uniqueId, now);
        QList<Act> acts = each.acts;
        for (Act& act : acts) {
            act.uniqueId = uniqueId;
            act.user += QString::number(uniqueId);
        }
        Make(acts);
    }
    // The ticks while the rows wait: nothing is written and no batch record is announced.
    Log().OnConfirAlarmEventTimer();
    Log().OnConfirAlarmEventTimer();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 0);
    EXPECT_EQ(AnnouncedBatchRecords(), 0);
    Attach();
    ExpectReplayed();
}

TEST_F(QueuedRows, AConfirmationOfAnOldAlarmWaitsAsLongAsTheHostStillHoldsItsRow)
{
    const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * kRowWaitSeconds);
    LogCapture log;
    // Held while the log is not handed to the host's store.
    Detach();
    Queue(200, old);
    Make({{200, false, "detached", "checked", {}}});
    Log().OnConfirAlarmEventTimer();
    Log().OnConfirAlarmEventTimer();
    Attach();

    // Held after a lock shorter than the confirmation timer's tick: the host tries again a second after it failed.
    {
        ForeignWriteLock lock(60 * 1000);
        ASSERT_TRUE(lock.Held());
        Queue(201, old);
        ASSERT_TRUE(WaitUntil([&] { return log.Count("another program has held the file's lock") > 0; }));
        lock.Release();
        ASSERT_TRUE(WaitUntil([&] { return lock.IsOver(); }));
    }
    Make({{201, false, "after a short lock", "checked", {}}});
    Log().OnConfirAlarmEventTimer();
    ExpectReplayed();

    // One whose row nobody holds is given up after half a minute, as ever, and said to be not stored.
    AlarmEventHandleInfo lost = Handling(202, old, "no row");
    ASSERT_EQ(Log().ConfirmAlarmEvent(lost), 0);
    Log().OnConfirAlarmEventTimer();
    EXPECT_EQ(log.Count("The handling of alarm 202 by no row is not stored"), 1);
}

TEST_F(QueuedRows, ABatchOfFiftyThousandHandlingsIsWrittenWithoutStoppingTheWindow)
{
    // Under the sanitizers a handling takes a hundred times as long, and the stalls are not bounded there.
    constexpr int kAlarms = kBoundsTime ? 50000 : 5000;
    const QDateTime now = QDateTime::currentDateTime();
    QList<Act> acts;
    for (int id = 1; id <= kAlarms; ++id) {
        Queue(id, now);
        acts << Act{id, true, "u" + QString::number(id), "all at once", "batch"};
    }
    ASSERT_TRUE(m_host.AlarmLog().Flush());
    QList<AlarmEventHandleInfo> batch;
    for (const Act& act : qAsConst(acts))
        batch << Record(act);
    m_made = acts;
    StallProbe stall;
    QCoreApplication::processEvents();
    stall.Restart();
    QElapsedTimer call;
    call.start();
    Log().BatchHandleAlarmInfoFinished(batch);
    ExpectWithinStall("batch_call_ms", call.elapsed());
    ASSERT_TRUE(WaitUntil([&] { return m_announced.size() == kAlarms; }, 60000));
    ExpectWithinStall("gui_stall_ms", stall.LongestMs());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2 AND REMARK = 'batch'"), kAlarms);
    for (const Act& act : qAsConst(m_made))
        ASSERT_EQ(m_announced.value(act.user), 1) << qPrintable(act.user);
}

TEST_F(QueuedRows, ASearchDoesNotWaitForTheHostsCommitWhileTheDiskSyncs)
{
    Close();
    DiskShim disk;
    Open();
    Listen();
    const QDateTime now = QDateTime::currentDateTime();
    Queue(1, now);
    ASSERT_TRUE(m_host.AlarmLog().Flush());
    // The host's store commits the next row within its batch time, and its commit waits for the disk.
    disk.SlowSyncs(2000, std::this_thread::get_id());
    Queue(2, now);
    ASSERT_TRUE(WaitUntil([&] { return disk.Syncing(); }));
    QElapsedTimer search;
    search.start();
    int count = -1;
    EXPECT_EQ(Log().QueryAlarmLogCount(Day(now), count), 0);
    std::vector<JorvSdk::ADSAlarmInfo> page;
    EXPECT_EQ(Log().QueryAlarmLog(Day(now), page), 0);
    ExpectWithinStall("search_ms", search.elapsed());
    EXPECT_GE(count, 1);
    EXPECT_EQ(int(page.size()), count);
    // Nor do a guard's handlings meanwhile: they are written once the connection is free.
    QElapsedTimer handling;
    handling.start();
    Make({{1, false, "during the sync", "checked", {}}, {2, true, "batch during the sync", "all", "seen"}});
    Log().OnConfirAlarmEventTimer();
    ExpectWithinStall("handling_ms", handling.elapsed());
    EXPECT_TRUE(disk.Syncing());
    disk.SlowSyncs(0, {});
    ExpectReplayed();
    Close();
}

TEST_F(QueuedRows, RandomHandlingsLocksAndQueuedRowsEndAsTheSequentialReplay)
{
    const quint32 seed = TestSeed();
    std::cout << "AMBREL_SEED=" << seed << std::endl;
    SCOPED_TRACE(testing::Message() << "AMBREL_SEED=" << seed);
    QRandomGenerator random(seed);
    constexpr int kAlarms = 24;
    constexpr int kFirstId = 300;
    constexpr int kActions = 120;
    const QDateTime now = QDateTime::currentDateTime();
    // Half the alarms are older than a confirmation waits for a row that nobody holds.
    const auto timeOf = [&](int id) { return id % 2 ? now.addSecs(-2 * kRowWaitSeconds) : now; };
    int nextRow = kFirstId;
    std::optional<ForeignWriteLock> lock;
    bool detached = false;
    int made = 0;
    const auto anyQueued = [&] { return kFirstId + int(random.bounded(nextRow - kFirstId)); };
    const auto act = [&](bool batch) {
        ++made;
        const QString name = QString::number(made);
        return Act{anyQueued(), batch, "u" + name, "m" + name, batch ? "r" + name.toUtf8() : QByteArray()};
    };
    for (int step = 0; step < kActions; ++step) {
        const int draw = int(random.bounded(100));
        if (nextRow == kFirstId || (draw < 15 && nextRow < kFirstId + kAlarms)) {
            Queue(nextRow, timeOf(nextRow));
            ++nextRow;
        } else if (draw < 25) {
            if (lock && lock->IsOver())
                lock.reset();
            if (!lock)
                lock.emplace(int(random.bounded(600)));
        } else if (draw < 30) {
            detached ? Attach() : Detach();
            detached = !detached;
        } else if (draw < 60) {
            Make({act(false)});
        } else if (draw < 90) {
            QList<Act> batch;
            for (int n = int(random.bounded(1, 5)); n > 0; --n)
                batch << act(true);
            Make(batch);
        } else {
            QTest::qWait(int(random.bounded(30)));
        }
        QCoreApplication::processEvents();
    }
    while (nextRow < kFirstId + kAlarms) {
        Queue(nextRow, timeOf(nextRow));
        ++nextRow;
    }
    lock.reset();
    if (detached)
        Attach();
    ExpectReplayed();
}

} // namespace
