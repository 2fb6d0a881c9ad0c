#include "Common/Paths.h"
#include "UserExperience/DataManager/ExperienceThread.h"
#include "UserExperience/DataManager/OperateEnvironment.h"
#include "UserExperience/DataManager/UserExperienceDBParser.h"
#include "UserExperience/DataManager/UserOperateNote.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

#include <QDate>
#include <QFile>

#include <atomic>
#include <thread>

namespace {

QString Yesterday(int index)
{
    return QDate::currentDate().addDays(-1).toString("yyyy-MM-dd") +
           QStringLiteral(" 10:%1:%2:000").arg(index / 60, 2, 10, QChar('0')).arg(index % 60, 2, 10, QChar('0'));
}

OperateNoteInfo Note(const QString& time, const QString& text = "note")
{
    OperateNoteInfo note;
    note.szUserName = "admin";
    note.szOperateTime = time;
    note.nSolutionType = 1000;
    note.nModuleType = 7;
    note.nOperate = 2;
    note.szNote = text;
    return note;
}

class ExperienceStore : public HostFixture
{
};

/// Readings that the test sets.
class FakeReadings : public ResourceReadings
{
public:
    std::atomic<int> cpu{0};
    std::atomic<int> memory{0};
    double processCpu = 3.7;

    bool ReadSystemTimes(SystemTimes& times) override
    {
        // Each call advances 100 units, of which (100 - cpu) idle.
        m_total += 100;
        m_idle += 100 - cpu;
        times = {m_idle, m_total, 0};
        return true;
    }
    int MemoryLoad() override { return memory; }
    double ProcessCpuLoad() override { return processCpu; }
    int64_t CommitCharge() override { return 5000; }
    QString CpuName() override { return "Test CPU"; }
    int64_t TotalMemoryBytes() override { return int64_t(16) << 30; }
    int64_t DiskFreeMB() override { return int64_t(5) << 32; }

private:
    double m_total = 0;
    double m_idle = 0;
};

} // namespace

TEST_F(ExperienceStore, NotesOfEarlierDaysGoOutInPagesAndOnlyThoseDeletedGo)
{
    UserExperienceDBParser store;
    ASSERT_TRUE(QFile::exists(QGetDatabaseDirPath() + "/ExperiencePlan.db"));
    QVector<OperateNoteInfo> notes;
    for (int i = 0; i < 150; ++i)
        notes.append(Note(Yesterday(149 - i), i == 0 ? "it's 100% \"quoted\"" : "note"));
    notes.append(Note(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss:zzz")));
    store.InsertOperateNotes(notes);

    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    QVector<OperateNoteInfo> page{Note("kept")};
    store.SelectOperateNotes(page, today);
    ASSERT_EQ(page.size(), 101);
    EXPECT_EQ(page[0].szOperateTime, "kept");
    EXPECT_EQ(page[1].szOperateTime, Yesterday(0));
    EXPECT_EQ(page[100].szOperateTime, Yesterday(99));
    page.removeFirst();

    QVector<int> ids;
    for (const OperateNoteInfo& note : page)
        ids.append(note.nNoteID);
    store.DeleteOperateNoteIDs(ids);
    QVector<OperateNoteInfo> rest;
    store.SelectOperateNotes(rest, today);
    ASSERT_EQ(rest.size(), 50);
    EXPECT_EQ(rest[0].szOperateTime, Yesterday(100));
    EXPECT_EQ(rest.last().szNote, "it's 100% \"quoted\"");

    // A second store over the same file keeps the rows; the note of today is never part of a page.
    UserExperienceDBParser reopened;
    rest.clear();
    reopened.SelectOperateNotes(rest, today);
    EXPECT_EQ(rest.size(), 50);
    reopened.DeleteOperateNotes(Yesterday(149));
    rest.clear();
    reopened.SelectOperateNotes(rest, QDate::currentDate().addDays(1).toString("yyyy-MM-dd"));
    EXPECT_EQ(rest.size(), 1);
}

TEST_F(ExperienceStore, AttachmentsBelongToTheFeedbackStoredWithThem)
{
    UserExperienceDBParser store;
    const QString time = Yesterday(1);
    QVector<UserFeedbackInfo> feedbacks(2);
    for (int i = 0; i < 2; ++i) {
        feedbacks[i].szOperateTime = time;
        feedbacks[i].szMsg = QString("message %1").arg(i);
        feedbacks[i].affixes = {{1, QString("/feedback/%1.png").arg(i), QString("content%1").arg(i)}};
    }
    store.InsertUserFeedbacks(feedbacks);

    QVector<UserFeedbackInfo> read;
    store.SelectUserFeedbacks(read, QDate::currentDate().toString("yyyy-MM-dd"));
    ASSERT_EQ(read.size(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(read[i].affixes.size(), 1) << i;
        EXPECT_EQ(read[i].affixes[0].szAffix, QString("content%1").arg(i));
    }
    bool found = false;
    EXPECT_GT(store.GetFeedbackID(time, &found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(store.GetFeedbackID("never", &found), -1);
    EXPECT_FALSE(found);
}

TEST_F(ExperienceStore, NestedBatchesShareOneTransaction)
{
    UserExperienceDBParser store;
    store.BeginRoutine();
    QVector<ResourcesWarningInfo> warnings{{Yesterday(3), 95, 40, -1, 4096}};
    store.InsertResourcesWarnings(warnings);
    store.RollBackRoutine();
    QVector<ResourcesWarningInfo> read;
    store.SelectResourcesWarnings(read, "9999");
    EXPECT_TRUE(read.isEmpty());

    store.InsertResourcesWarnings(warnings);
    store.SelectResourcesWarnings(read, "9999");
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].nProcessCpu, -1);
    store.DeleteResourcesWarnings(Yesterday(3));
    read.clear();
    store.SelectResourcesWarnings(read, "9999");
    EXPECT_EQ(read.size(), 1);
}

TEST_F(ExperienceStore, NotesFromManyThreadsAllArriveAndTheLastAreWrittenAtTheEnd)
{
    UserExperienceDBParser store;
    {
        UserOperateNote collector;
        collector.SetDBParser(&store);
        std::vector<std::thread> writers;
        for (int t = 0; t < 8; ++t)
            writers.emplace_back([&collector, t] {
                for (int i = 0; i < 500; ++i)
                    collector.AddOperateNote(1000, t, i, "x");
            });
        for (std::thread& writer : writers)
            writer.join();
    }
    QVector<OperateNoteInfo> all;
    for (QVector<OperateNoteInfo> page;; page.clear()) {
        store.SelectOperateNotes(page, "9999");
        if (page.isEmpty())
            break;
        QVector<int> ids;
        for (const OperateNoteInfo& note : page)
            ids.append(note.nNoteID);
        all += page;
        store.DeleteOperateNoteIDs(ids);
    }
    EXPECT_EQ(all.size(), 4000);
    for (const OperateNoteInfo& note : all) {
        EXPECT_EQ(note.szUserName, "admin");
        EXPECT_TRUE(note.szSolutionType.isEmpty() && note.szModuleType.isEmpty() && note.szOperate.isEmpty());
    }
}

TEST_F(ExperienceStore, TheSamplerWarnsAtNinetyPercentAndWritesInBatches)
{
    UserExperienceDBParser store;
    auto readings = std::make_unique<FakeReadings>();
    FakeReadings& fake = *readings;
    auto sampler = std::make_unique<OperateEnvironment>(std::move(readings), 3600000);
    sampler->SetDBParser(&store);

    PCDeviceInfo device;
    sampler->GetPCDeviceInfo(device);
    EXPECT_TRUE(device.szSystem.endsWith("64bit"));
    EXPECT_EQ(device.szCpu, "Test CPU");
    EXPECT_EQ(device.nMemoryMB, 16384);
    EXPECT_EQ(device.nDiskFreeMB, int64_t(5) << 32);

    // Two of these three samples warn: the system's CPU at 95 %, and memory at exactly 90 %.
    for (const auto& [cpu, memory] : {std::pair{95, 40}, std::pair{89, 89}, std::pair{10, 90}}) {
        fake.cpu = cpu;
        fake.memory = memory;
        sampler->OnWarningThreadRun();
    }
    fake.cpu = 95;
    for (int i = 0; i < 8; ++i)
        sampler->OnWarningThreadRun();
    QVector<ResourcesWarningInfo> stored;
    store.SelectResourcesWarnings(stored, "9999");
    EXPECT_TRUE(stored.isEmpty()) << "ten warnings stay in memory";

    sampler->OnWarningThreadRun();
    store.SelectResourcesWarnings(stored, "9999");
    ASSERT_EQ(stored.size(), 11);
    EXPECT_EQ(stored[0].nSystemCpu, 95);
    EXPECT_EQ(stored[0].nProcessCpu, 3);
    EXPECT_EQ(stored[0].nProcessMemory, 4096);
    EXPECT_EQ(stored[1].nSystemMemory, 90);

    fake.processCpu = -1.0;
    sampler->OnWarningThreadRun();
    sampler.reset();
    stored.clear();
    store.SelectResourcesWarnings(stored, "9999");
    ASSERT_EQ(stored.size(), 12);
    EXPECT_EQ(stored.last().nProcessCpu, -1);
}

TEST_F(ExperienceStore, ATimerThreadStartsAndStopsOnceAndTicksAtItsNewPeriod)
{
    ExperienceThread thread;
    std::atomic<int> ticks{0};
    QObject::connect(&thread, &ExperienceThread::SignalThreadRun, [&] { ++ticks; });
    thread.StopThread();
    EXPECT_FALSE(thread.IsRunning());

    thread.StartThread(3600000);
    thread.StartThread(10);
    EXPECT_TRUE(thread.IsRunning());
    thread.StopThread();
    thread.StopThread();
    EXPECT_EQ(ticks, 0);

    thread.StartThread(10);
    EXPECT_TRUE(WaitUntil([&] { return ticks >= 3; }));
    thread.StopThread();
    const int stopped = ticks;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(ticks, stopped);
}
