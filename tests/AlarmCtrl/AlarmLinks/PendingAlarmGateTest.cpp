/*
 * Checks how PendingAlarmGate counts alarms and holds them back during a burst, with a clock in
 * milliseconds set by each test. Offer stores an alarm, Check decides on it and Take removes it.
 */
#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/private/PendingAlarmGate.h"

#include <gtest/gtest.h>

namespace {

using Ambrel::AlarmLinks::PendingAlarmGate;
using Decision = PendingAlarmGate::Decision;

AlarmEvent Alarm(int uniqueId, const QString& source = "7$1$0$0")
{
    AlarmEvent alarm;
    alarm.typeInfo = AlarmTypeInfo(source, 3);
    alarm.nUniqueID = uniqueId;
    return alarm;
}

TEST(PendingAlarmGate, EachAlarmOfASourceIsCountedOnce)
{
    PendingAlarmGate gate([] { return qint64(0); });
    EXPECT_TRUE(gate.Count(Alarm(1)));
    EXPECT_FALSE(gate.Count(Alarm(1)));
    EXPECT_TRUE(gate.Count(Alarm(2)));
    EXPECT_TRUE(gate.Count(Alarm(1, "8$1$0$0")));
    // Only the type information is looked up, so the id 0 does not matter.
    EXPECT_EQ(gate.Occurrences(Alarm(0).typeInfo), 2);
    EXPECT_EQ(gate.Occurrences(Alarm(0, "8$1$0$0").typeInfo), 1);
}

TEST(PendingAlarmGate, ABurstShowsItsFirstAlarmAndThenTheLatestEveryThreeSeconds)
{
    qint64 now = 0;
    PendingAlarmGate gate([&] { return now; });
    now = 2900;
    gate.Offer(Alarm(1), 20);
    EXPECT_EQ(gate.Check(), Decision::Nothing);
    now = 3000;
    // The first interval runs from the gate's construction at 0, not from the offer at 2900.
    ASSERT_EQ(gate.Check(), Decision::Ready);
    EXPECT_EQ(gate.Take().nUniqueID, 1);
    now = 3400;
    gate.Offer(Alarm(2), 20);
    now = 3800;
    gate.Offer(Alarm(3), 20);
    now = 5999;
    EXPECT_EQ(gate.Check(), Decision::Nothing);
    now = 6000;
    ASSERT_EQ(gate.Check(), Decision::Ready);
    // Alarm 3 replaced alarm 2 while both fell within the interval that ends at 6000.
    EXPECT_EQ(gate.Take().nUniqueID, 3);
    EXPECT_FALSE(gate.HasPending());
}

TEST(PendingAlarmGate, AnAlarmThatWaitedLongerThanItsLinksIsDropped)
{
    qint64 now = 10000;
    PendingAlarmGate gate([&] { return now; });
    now = 20000;
    gate.Offer(Alarm(1), 1);
    now = 21000;
    // Exactly 1000 ms is still in time for a one-second link. Ready leaves the alarm pending, so
    // one millisecond later it can expire.
    EXPECT_EQ(gate.Check(), Decision::Ready);
    now = 21001;
    EXPECT_EQ(gate.Check(), Decision::Expired);
    EXPECT_FALSE(gate.HasPending());
    EXPECT_EQ(gate.Check(), Decision::Nothing);
}

} // namespace
