#include "System/private/MissionScheduler.h"

#include <gtest/gtest.h>

namespace {

using Missions = std::vector<TimerMission_e>;

/// Times are "MM-dd hh:mm:ss" of 2026, whose 1 March is a Sunday.
class MissionSchedulerTest : public testing::Test
{
protected:
    void StartAt(const char* time)
    {
        SetTime(time);
        m_scheduler.SetClock([this] { return m_now; });
    }

    Missions TickAt(const char* time)
    {
        SetTime(time);
        m_scheduler.Tick(m_settings, false);
        Missions queued;
        while (const auto mission = m_scheduler.TakeMission())
            queued.push_back(*mission);
        return queued;
    }

    Missions DueAt(const char* day, const char* time)
    {
        SetTime(qPrintable(QString("%1 %2").arg(day, time)));
        m_now = m_now.addSecs(-1);
        m_scheduler.SetClock([this] { return m_now; });
        return TickAt(qPrintable(QString("%1 %2").arg(day, time)));
    }

    tagSystemSetting m_settings;

private:
    void SetTime(const char* time) { m_now = QDateTime::fromString(QString("2026-") + time, "yyyy-MM-dd hh:mm:ss"); }

    QDateTime m_now;
    MissionScheduler m_scheduler;
};

TEST_F(MissionSchedulerTest, JobFiresOnceHoweverTheTicksFall)
{
    m_settings.m_bIsAutoCheckTime = true;
    m_settings.m_strAutoCheckTime = "08:00:00";
    const Missions once{Mission_SyncDeviceTime};

    StartAt("03-01 07:59:58");
    EXPECT_EQ(TickAt("03-01 07:59:59"), Missions{});
    EXPECT_EQ(TickAt("03-01 08:00:00"), once);
    EXPECT_EQ(TickAt("03-01 08:00:00"), Missions{});
    EXPECT_EQ(TickAt("03-01 07:30:00"), Missions{});
    EXPECT_EQ(TickAt("03-01 08:00:01"), Missions{}) << "the clock was put back";
    EXPECT_EQ(TickAt("03-02 08:01:07"), once) << "a late tick";
    EXPECT_EQ(TickAt("03-09 09:00:00"), once) << "a week asleep";

    StartAt("03-10 08:00:01");
    EXPECT_EQ(TickAt("03-10 08:00:02"), Missions{}) << "nothing is caught up after a start";
}

TEST_F(MissionSchedulerTest, MissionsOfOneSecondAreQueuedInOrderAcrossMidnight)
{
    m_settings.m_bIsAutoCheckTime = m_settings.m_bAttTimeExtract = true;
    m_settings.m_bAutoBackup = m_settings.m_bTimingClear = true;
    m_settings.m_strAutoCheckTime = m_settings.m_strBackupTime = "00:00:00";
    m_settings.m_lstAttTimeExtractTime = QStringList{"00:00"};

    StartAt("03-01 23:59:59");
    EXPECT_EQ(TickAt("03-02 00:00:01"),
              (Missions{Mission_SyncDeviceTime, Mission_ExtractAttendance, Mission_Backup, Mission_ClearExpiredData}));
}

TEST_F(MissionSchedulerTest, BackupKeepsToItsPeriod)
{
    const struct
    {
        int period;
        const char* dayOfMonth;
        const char* time;
        const char* today;
        bool due;
    } cases[] = {
        {0, "1", "08:00:00", "03-04", true},     {0, "1", "8 o'clock", "03-04", false},
        {1, "1", "08:00:00", "03-08", true},     {1, "1", "08:00:00", "03-09", false},
        {2, "31", "08:00:00", "03-31", true},    {2, "31", "08:00:00", "04-30", false},
        {2, "last", "08:00:00", "03-01", false}, {3, "1", "08:00:00", "03-01", false},
    };
    m_settings.m_bAutoBackup = true;
    for (const auto& c : cases) {
        m_settings.m_iBackupPeriod = c.period;
        m_settings.m_strBackupDay = c.dayOfMonth;
        m_settings.m_strBackupTime = c.time;
        EXPECT_EQ(!DueAt(c.today, "08:00:00").empty(), c.due) << "case " << &c - cases;
    }
}

TEST_F(MissionSchedulerTest, WeeklyExtractionUsesOnlyTheFirstTime)
{
    m_settings.m_lstAttTimeExtractTime = QStringList{"08:30", "", "17:30"};
    EXPECT_EQ(DueAt("03-02", "08:30:00"), Missions{});

    m_settings.m_bACSTimeExtract = true;
    EXPECT_EQ(DueAt("03-02", "17:30:00"), Missions{Mission_ExtractAccessControl});

    m_settings.m_bAttTimeExtract = true;
    m_settings.m_iAttTimeExtractPeriod = 1;
    EXPECT_EQ(DueAt("03-01", "08:30:00"), Missions{Mission_ExtractBoth});
    EXPECT_EQ(DueAt("03-01", "17:30:00"), Missions{});
    EXPECT_EQ(DueAt("03-02", "08:30:00"), Missions{});
}

} // namespace
