#include "RealPlayCtrl/TaskPlans/TaskPlanSchemeManager.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace TaskPlanCode;

struct CountingListener : IMonitorPlanListener
{
    int OnMonitorPlanChanged() override
    {
        ++calls;
        if (onCall)
            onCall();
        return 0;
    }
    int calls = 0;
    std::function<void()> onCall;
};

TaskPlanInfo Plan(const QString& name, int tasks = 0)
{
    TaskPlanInfo plan;
    plan.strPlanName = name;
    for (int i = 0; i < tasks; ++i) {
        TaskInfo task;
        task.strTaskName = QStringLiteral("T%1").arg(i);
        plan.listTask.append(task);
    }
    return plan;
}

TaskInfo Task(const QString& name)
{
    TaskInfo task;
    task.strTaskName = name;
    return task;
}

ChnlInfo Channel(const std::string& id, int stream = 1, int span = 15, int preset = -1)
{
    ChnlInfo channel;
    channel.strChnlId = id;
    channel.nStreamType = stream;
    channel.nTimeSpan = span;
    channel.nPrePosition = preset;
    return channel;
}

QStringList DamagedCopies(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().entryList({info.fileName() + ".damaged*"}, QDir::Files);
}

class TaskPlanStore : public testing::Test
{
protected:
    TaskPlanStore() { QFile::remove(m_path); }

    QList<QString> TaskNames(const QString& plan)
    {
        QList<QString> names;
        m_store->GetTaskNames(plan, &names);
        return names;
    }

    const QString m_path = TempPath("plans/TaskScheme.xml");
    const std::string m_file = m_path.toStdString();
    std::unique_ptr<TaskPlanSchemeManager> m_store = std::make_unique<TaskPlanSchemeManager>();
};

} // namespace

TEST_F(TaskPlanStore, AMissingFileIsCreatedByTheFirstChange)
{
    EXPECT_EQ(m_store->LoadFile(m_file.c_str()), LoadFailed);
    EXPECT_EQ(m_store->GetTaskCount(), 0);
    EXPECT_FALSE(QFile::exists(m_path));
    EXPECT_EQ(m_store->AppendTaskPlan(Plan("Night", 1)), Success);
    EXPECT_TRUE(ReadFile(m_path).contains("planname=\"Night\""));
}

TEST_F(TaskPlanStore, PlanLimitsAndNamesAreCheckedInOrder)
{
    m_store->LoadFile(m_file.c_str());
    EXPECT_EQ(m_store->AppendTaskPlan(Plan("")), InvalidArgument);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(m_store->AppendTaskPlan(Plan(QString::number(i))), Success);
    EXPECT_EQ(m_store->AppendTaskPlan(Plan("")), InvalidArgument);
    EXPECT_EQ(m_store->AppendTaskPlan(Plan("eleven")), TooManyPlans);
    EXPECT_EQ(m_store->ModifyTaskPlan("absent", Plan("x")), NoPlan);
    EXPECT_EQ(m_store->ModifyTaskPlan("1", Plan("2")), PlanNameTaken);
    EXPECT_EQ(m_store->ModifyTaskPlan("1", Plan("1", 3)), Success);
    EXPECT_EQ(TaskNames("1").size(), 3);
    EXPECT_EQ(m_store->DeleteTaskPlan("9"), Success);
    EXPECT_EQ(m_store->DeleteTaskPlan("9"), NoPlan);
    EXPECT_EQ(m_store->AppendTaskPlan(Plan("eleven")), Success);
}

TEST_F(TaskPlanStore, TaskEditsFollowTheirOrderOfChecks)
{
    m_store->LoadFile(m_file.c_str());
    ASSERT_EQ(m_store->AppendTaskPlan(Plan("P", 50)), Success);
    EXPECT_EQ(m_store->AppendTask("P", Task("T3")), TaskNameTaken);
    EXPECT_EQ(m_store->AppendTask("P", Task("new")), TooManyTasks);
    EXPECT_EQ(m_store->InsertTask("P", "T0", Task("T3")), TooManyTasks);
    EXPECT_EQ(m_store->SwapTask("P", "T1", "T1"), InvalidArgument);
    EXPECT_EQ(m_store->SwapTask("P", "T1", "absent"), NoTask);

    ASSERT_EQ(m_store->AppendTaskPlan(Plan("Q", 2)), Success);
    EXPECT_EQ(m_store->InsertTask("Q", "T1", Task("before T1")), Success);
    EXPECT_EQ(m_store->InsertTask("Q", "absent", Task("last")), Success);
    EXPECT_EQ(m_store->SwapTask("Q", "T0", "last"), Success);
    EXPECT_EQ(m_store->ModifyTask("Q", "T1", Task("T0")), TaskNameTaken);
    EXPECT_EQ(m_store->ModifyTask("Q", "T1", Task("renamed")), Success);
    EXPECT_EQ(m_store->DeleteTask("Q", "absent"), NoTask);
    EXPECT_EQ(TaskNames("Q"), (QList<QString>{"last", "before T1", "renamed", "T0"}));

    QList<QString> names{"stale"};
    EXPECT_EQ(m_store->GetTaskNames("absent", &names), NoPlan);
    EXPECT_TRUE(names.isEmpty());
    TaskInfo task;
    EXPECT_EQ(m_store->GetTaskInfo("Q", "absent", &task), NoTask);
    EXPECT_EQ(m_store->GetTaskInfo("Q", "renamed", nullptr), InvalidArgument);
}

TEST_F(TaskPlanStore, AppendTaskListSkipsTakenNamesAndStopsAtTheLimit)
{
    m_store->LoadFile(m_file.c_str());
    CountingListener listener;
    m_store->AddListener(&listener);
    m_store->AddListener(&listener);
    ASSERT_EQ(m_store->AppendTaskPlan(Plan("P", 48)), Success);
    EXPECT_EQ(listener.calls, 1);

    EXPECT_EQ(m_store->AppendTaskList("P", {Task("T1"), Task("T2")}), Success);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(m_store->AppendTaskList("P", {Task("a"), Task(""), Task("a"), Task("b"), Task("c")}), TooManyTasks);
    EXPECT_EQ(listener.calls, 3);
    EXPECT_EQ(TaskNames("P").mid(48), (QList<QString>{"a", "b"}));
    EXPECT_EQ(m_store->AppendTaskList("P", {}), InvalidArgument);

    EXPECT_EQ(m_store->DelListener(reinterpret_cast<IMonitorPlanListener*>(&listener + 1)), Success);
    EXPECT_EQ(m_store->SetDayPlan(true), 1);
    EXPECT_EQ(m_store->SetDayPlan(false), 0);
    EXPECT_EQ(listener.calls, 5);
    EXPECT_TRUE(ReadFile(m_path).contains("BeWeekPlan=\"true\""));
}

TEST_F(TaskPlanStore, AListenerSeesTheChangeAndMayRemoveItself)
{
    m_store->LoadFile(m_file.c_str());
    CountingListener first, second;
    first.onCall = [&] {
        EXPECT_EQ(m_store->GetTaskCount(), 1);
        m_store->DelListener(&first);
    };
    m_store->AddListener(&first);
    m_store->AddListener(&second);
    ASSERT_EQ(m_store->AppendTaskPlan(Plan("P")), Success);
    ASSERT_EQ(m_store->AppendTaskPlan(Plan("Q")), Success);
    EXPECT_EQ(first.calls, 1);
    // Removing itself moved the second listener to the index already walked once.
    EXPECT_EQ(second.calls, 1);
}

TEST_F(TaskPlanStore, AListenerRegisteredFromACallbackIsCalledInTheSamePass)
{
    m_store->LoadFile(m_file.c_str());
    CountingListener first, late;
    late.onCall = [&] { EXPECT_EQ(m_store->GetTaskCount(), 1); };
    first.onCall = [&] { m_store->AddListener(&late); };
    m_store->AddListener(&first);
    ASSERT_EQ(m_store->AppendTaskPlan(Plan("P")), Success);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(late.calls, 1);
}

TEST_F(TaskPlanStore, TheFileHasItsDocumentedShape)
{
    m_store->LoadFile(m_file.c_str());
    TaskPlanInfo plan = Plan("Lobby");
    TaskInfo task = Task("Four");
    task.nWndCount = 4;
    task.stSplitInfo.row = task.stSplitInfo.col = 2;
    task.stSplitInfo.count = 4;
    task.mapWndChnls[2] = {Channel("7$1$0$3", 2, 30, 5), Channel("8$1$0$0", -2)};
    task.mapWndChnls[5] = {Channel("9$1$0$0")};
    plan.listTask = {task, Task("Default")};
    plan.listDayTime = {QTime(8, 0), QTime(12, 30, 5), QTime(20, 0)};
    plan.listWeekTime[3] = {QTime(1, 2, 3), QTime()};
    ASSERT_EQ(m_store->AppendTaskPlan(plan), Success);

    const QByteArray file = ReadFile(m_path);
    EXPECT_TRUE(
        file.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<MonitorPlanScheme version=\"2.0\" BeWeekPlan=\"false\">\n"
                        "\t<Plan planname=\"Lobby\">\n"
                        "\t\t<Task name=\"Four\" windows=\"4\" spantime=\"10\">\n"
                        "\t\t\t<Split row=\"2\" col=\"2\" count=\"4\">\n"
                        "\t\t\t\t<Wnd id=\"0\" enable=\"true\" combine=\"0\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" />\n"))
        << file.constData();
    EXPECT_TRUE(
        file.contains("\t\t\t<Window WndNo=\"0\" />\n\t\t\t<Window WndNo=\"1\" />\n\t\t\t<Window WndNo=\"2\">\n"
                      "\t\t\t\t<Channel ChannelId=\"7$1$0$3\" StreamType=\"2\" TimeSpan=\"30\" PrePosition=\"5\" />\n"
                      "\t\t\t\t<Channel ChannelId=\"8$1$0$0\" StreamType=\"-2\" TimeSpan=\"15\" PrePosition=\"-1\" />\n"
                      "\t\t\t</Window>\n\t\t\t<Window WndNo=\"3\" />\n\t\t</Task>\n"));
    EXPECT_FALSE(file.contains("9$1$0$0"));
    EXPECT_TRUE(file.contains(
        "<Task name=\"Default\" windows=\"1\" spantime=\"10\">\n\t\t\t<Split row=\"-1\" col=\"-1\" count=\"1\""));
    EXPECT_TRUE(
        file.contains("<DayPlan>\n\t\t\t<TimeInterval BeginTime=\"08:00:00\" EndTime=\"12:30:05\" />\n\t\t</DayPlan>"));
    EXPECT_TRUE(file.contains("<Day DayInWeek=\"3\">\n\t\t\t\t<TimeInterval BeginTime=\"01:02:03\" EndTime=\"\" />"));
    EXPECT_EQ(file.count("<Day "), 7);

    m_store.reset();
    auto reread = std::make_unique<TaskPlanSchemeManager>();
    ASSERT_EQ(reread->LoadFile(m_file.c_str()), Success);
    TaskPlanInfo read;
    ASSERT_EQ(reread->GetTaskPlanInfo("Lobby", &read), Success);
    ASSERT_EQ(read.listTask.size(), 2);
    const TaskInfo& four = read.listTask[0];
    EXPECT_EQ(four.nWndCount, 4);
    EXPECT_EQ(four.stSplitInfo.count, 4);
    EXPECT_EQ(four.mapWndChnls.keys(), QList<int>{2});
    ASSERT_EQ(four.mapWndChnls[2].size(), 2);
    EXPECT_EQ(four.mapWndChnls[2][0].strChnlId, "7$1$0$3");
    EXPECT_EQ(four.mapWndChnls[2][0].nPrePosition, 5);
    EXPECT_EQ(four.mapWndChnls[2][1].nStreamType, -2);
    EXPECT_EQ(read.listDayTime, (QList<QTime>{QTime(8, 0), QTime(12, 30, 5)}));
    EXPECT_EQ(read.listWeekTime[3].size(), 2);
    EXPECT_FALSE(read.listWeekTime[3][1].isValid());
}

TEST_F(TaskPlanStore, LoadingCleansAndRewritesTheFile)
{
    WriteFile(m_path,
              "<?xml version=\"1.0\"?>"
              "<MonitorPlanScheme BeWeekPlan=\"Yes\">"
              "<Plan planname=\"A\"><Task name=\"t\" windows=\"2\" spantime=\"5\"><Window WndNo=\"0\">"
              "<Channel ChannelId=\"1$1$0$0\" TimeSpan=\"0\"/><Channel TimeSpan=\"9\"/><Other ChannelId=\"2$1$0$0\"/>"
              "</Window><Window WndNo=\"1\"><Channel StreamType=\"1\"/></Window></Task><Task name=\"t\"/>"
              "<WeekPlan><Day DayInWeek=\"1\"><TimeInterval BeginTime=\"10:00:00\" EndTime=\"11:00:00\"/></Day>"
              "<Day DayInWeek=\"9\"/><Day DayInWeek=\"2\"><TimeInterval BeginTime=\"10:00:00\"/></Day></WeekPlan>"
              "</Plan><Plan planname=\"A\"/><Anything planname=\"B\"/></MonitorPlanScheme>");
    ASSERT_EQ(m_store->LoadFile(m_file.c_str()), Success);
    EXPECT_FALSE(m_store->IsDayPlan());
    EXPECT_EQ(m_store->GetTaskCount(), 2);
    TaskInfo task;
    ASSERT_EQ(m_store->GetTaskInfo("A", "t", &task), Success);
    EXPECT_EQ(TaskNames("A").size(), 1);
    EXPECT_EQ(task.stSplitInfo.row, 0);
    ASSERT_EQ(task.mapWndChnls.keys(), QList<int>{0});
    ASSERT_EQ(task.mapWndChnls[0].size(), 2);
    EXPECT_EQ(task.mapWndChnls[0][0].nTimeSpan, 10);
    EXPECT_EQ(task.mapWndChnls[0][0].nStreamType, 0);
    EXPECT_EQ(task.mapWndChnls[0][1].strChnlId, "2$1$0$0");
    TaskPlanInfo plan;
    ASSERT_EQ(m_store->GetTaskPlanInfo("A", &plan), Success);
    EXPECT_EQ(plan.listWeekTime[1].size(), 2);
    EXPECT_TRUE(plan.listWeekTime[2].isEmpty());

    const QByteArray rewritten = ReadFile(m_path);
    EXPECT_EQ(rewritten.count("<Plan "), 2);
    EXPECT_TRUE(rewritten.contains("BeWeekPlan=\"true\""));
    EXPECT_TRUE(DamagedCopies(m_path).isEmpty());
}

TEST_F(TaskPlanStore, AFileWithTooManyWindowsWritesAtMostSixtyFour)
{
    WriteFile(m_path,
              "<MonitorPlanScheme><Plan planname=\"A\">"
              "<Task name=\"t\" windows=\"2000000000\"><Split row=\"100000\" col=\"100000\" count=\"5\"/></Task>"
              "</Plan></MonitorPlanScheme>");
    ASSERT_EQ(m_store->LoadFile(m_file.c_str()), Success);
    const QByteArray file = ReadFile(m_path);
    EXPECT_EQ(file.count("<Window "), 64);
    EXPECT_EQ(file.count("<Wnd "), 64);
}

TEST_F(TaskPlanStore, ADamagedFileIsSetAsideBeforeAnythingIsWritten)
{
    const struct
    {
        const char* name;
        QByteArray content;
        int loadResult;
    } files[] = {{"malformed", "<MonitorPlanScheme><Plan planname=\"A\">", LoadFailed},
                 {"foreign root", "<Other><Plan planname=\"A\"/></Other>", Success}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        for (const QString& copy : DamagedCopies(m_path))
            QFile::remove(QFileInfo(m_path).dir().filePath(copy));
        WriteFile(m_path, file.content);
        {
            TaskPlanSchemeManager store;
            EXPECT_EQ(store.LoadFile(m_file.c_str()), file.loadResult);
            EXPECT_EQ(store.GetTaskCount(), 0);
        }
        const QStringList copies = DamagedCopies(m_path);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(ReadFile(QFileInfo(m_path).dir().filePath(copies[0])), file.content);
        EXPECT_TRUE(ReadFile(m_path).contains("<MonitorPlanScheme"));
    }
}

TEST_F(TaskPlanStore, AChangeThatCannotBeWrittenAnswersMinusNineteenAndIsKept)
{
    ASSERT_EQ(m_store->SaveFile(m_file.c_str()), Success);
    EXPECT_EQ(m_store->SaveFile(TempPath("plans").toUtf8().constData()), SaveFailed);

    const QString folder = QFileInfo(m_path).absolutePath();
    if (QProcess::execute("chattr", {"+i", folder}) != 0)
        GTEST_SKIP() << "The folder cannot be made immutable here";
    EXPECT_EQ(m_store->AppendTaskPlan(Plan("Kept")), SaveFailed);
    EXPECT_EQ(m_store->SaveFile(nullptr), SaveFailed);
    QProcess::execute("chattr", {"-i", folder});

    EXPECT_EQ(m_store->GetTaskCount(), 1);
    EXPECT_FALSE(ReadFile(m_path).contains("Kept"));
    EXPECT_EQ(m_store->SaveFile(nullptr), Success);
    EXPECT_TRUE(ReadFile(m_path).contains("Kept"));

    TaskPlanSchemeManager unsaved;
    EXPECT_EQ(unsaved.SaveFile(nullptr), SaveFailed);
}
