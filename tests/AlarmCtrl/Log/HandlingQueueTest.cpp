#include "AlarmCtrl/Log/private/HandlingQueue.h"
#include "LogFixture.h"

#include <QDeadlineTimer>

namespace {

using Ambrel::AlarmLog::HandlingQueue;

/// The confirmations that the GUI thread writes a step at a time, each step as long as it may take.
class HandlingSteps : public LogFixture
{
protected:
    static constexpr int kLeast = int(HandlingQueue::kLeastPerStep);

    void SetUp() override
    {
        Open();
        m_db = Inspect();
        ASSERT_TRUE(m_db);
    }

    /// Rows of device 7 with these unique ids.
    void StoreRows(int firstId, int lastId)
    {
        for (int id = firstId; id <= lastId; ++id) {
            host::AlarmLogRow row;
            row.deviceId = 7;
            row.alarmType = 3;
            row.alarmTime = m_now;
            row.uniqueId = id;
            ASSERT_TRUE(m_host.AlarmLog().Enqueue(row));
        }
        ASSERT_TRUE(m_host.AlarmLog().Flush());
    }

    /// A step whose time is up before it begins.
    bool ShortStep()
    {
        QList<AlarmEventHandleInfo> announced;
        return m_queue.Write(m_db.get(), announced, QDeadlineTimer(0));
    }

    static QString User(int uniqueId)
    {
        const Common::SqliteConnection db = Inspect();
        Common::SqliteStatement query(db.get(), "SELECT HANDLE_USER FROM adm_log_alarm WHERE UNIQUE_ID = ?");
        return query.Bind(uniqueId).Next() ? query.Text(0) : QString();
    }

    const QDateTime m_now = QDateTime::currentDateTime();
    Common::SqliteConnection m_db;
    HandlingQueue m_queue;
};

TEST_F(HandlingSteps, AStepOutOfTimeLeavesTheRestForTheNextInOrderEachWrittenOnce)
{
    constexpr int kAlarms = 2 * kLeast + 10;
    StoreRows(1, kAlarms);
    for (int id = 1; id <= kAlarms; ++id)
        m_queue.Append(Handling(id, m_now, "first"));
    // The guard changes his mind about the first alarm: the later handling must win, and the alarm waits once.
    m_queue.Append(Handling(1, m_now, "second"));
    EXPECT_EQ(m_queue.Count(), kAlarms);

    int steps = 0;
    do {
        ASSERT_TRUE(ShortStep());
        ++steps;
        EXPECT_EQ(m_queue.Count(), std::max(0, kAlarms - steps * kLeast));
    } while (m_queue.StepCutShort() && steps < 10);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(m_queue.Count(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2"), kAlarms);
    EXPECT_EQ(User(1), "second");
    EXPECT_EQ(User(kAlarms), "first");

    // A short queue is written whole, however late.
    StoreRows(kAlarms + 1, kAlarms + 3);
    for (int id = kAlarms + 1; id <= kAlarms + 3; ++id)
        m_queue.Append(Handling(id, m_now));
    ASSERT_TRUE(ShortStep());
    EXPECT_FALSE(m_queue.StepCutShort());
    EXPECT_EQ(m_queue.Count(), 0);
}

TEST_F(HandlingSteps, AConfirmationWaitingForItsRowDoesNotUndoANewerOneWrittenInALaterStep)
{
    constexpr int kOthers = kLeast + 40;
    constexpr int kLate = 5000;
    StoreRows(1, kOthers);
    // The first step tries the old handling, whose row is not there yet, and leaves some of the others.
    m_queue.Append(Handling(kLate, m_now, "old"));
    for (int id = 1; id <= kOthers; ++id)
        m_queue.Append(Handling(id, m_now));
    ASSERT_TRUE(ShortStep());
    ASSERT_TRUE(m_queue.StepCutShort());

    // The row comes, and a newer handling of it, which takes the place of the old one: the next turn writes it.
    StoreRows(kLate, kLate);
    m_queue.Append(Handling(kLate, m_now, "new"));
    EXPECT_EQ(m_queue.Count(), 1 + kOthers - (kLeast - 1));
    ASSERT_TRUE(ShortStep());
    ASSERT_TRUE(ShortStep());
    EXPECT_FALSE(m_queue.StepCutShort());
    EXPECT_EQ(User(kLate), "new");
    EXPECT_EQ(m_queue.Count(), 0);
    ASSERT_TRUE(ShortStep());
    EXPECT_EQ(User(kLate), "new");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2"), kOthers + 1);
}

TEST_F(HandlingSteps, ThoseThatWaitForTheirRowsAreTriedAgainOnlyOnceEveryRecordHadItsTurn)
{
    constexpr int kMissing = kLeast + 1;
    constexpr int kPresent = 20;
    StoreRows(1, kPresent);
    // Confirmations whose rows have not come yet, ahead of those that can be written.
    for (int id = 1; id <= kMissing; ++id)
        m_queue.Append(Handling(10000 + id, m_now));
    for (int id = 1; id <= kPresent; ++id)
        m_queue.Append(Handling(id, m_now));
    ASSERT_TRUE(ShortStep());
    ASSERT_TRUE(m_queue.StepCutShort());
    // The next step goes on behind them rather than trying them again.
    ASSERT_TRUE(ShortStep());
    EXPECT_FALSE(m_queue.StepCutShort());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2"), kPresent);
    EXPECT_EQ(m_queue.Count(), kMissing);
}

} // namespace
