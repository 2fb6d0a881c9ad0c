#include "RightsFixture.h"

#include "ACSRightIssued/private/TaskQueue.h"

TEST_F(RightsFixture, TaskRecordsCountAndCapTheirFailureLines)
{
    Ambrel::AcsDoorGroup group;
    group.DoorGroupID = 5;
    group.strName = "Lab";
    const auto first = Access::NewTask(reinterpret_cast<qint64>(&group), Ambrel::AcsRightDown_DoorGroup);
    const auto second = Access::NewTask(0, Ambrel::AcsRightDown_Holiday);
    EXPECT_EQ(first.TaskID, 1u);
    EXPECT_EQ(first.TaskObjectType, Ambrel::AcsTaskObject_DoorGroup);
    EXPECT_EQ(first.TaskObjectName, "Lab");
    EXPECT_EQ(second.TaskID, 2u);
    EXPECT_EQ(second.TaskObjectID, 0u);
    EXPECT_EQ(second.TaskObjectType, Ambrel::AcsTaskObject_Holiday);

    AddPerson(3, "Cy");
    AddPerson(9, "Ida");
    Ambrel::AcsChangePersonInfo batch;
    batch.PersonCode = 3;
    batch.strIDs = "3,9";
    batch.nOperatorType = ULVOModel::RightUser_Modify;
    const auto batchTask = Access::NewTask(reinterpret_cast<qint64>(&batch), Ambrel::AcsRightDown_PersonBatch);
    EXPECT_TRUE(batchTask.bSeveralPersons);
    EXPECT_EQ(batchTask.TaskObjectName, "Ida");
    EXPECT_EQ(batchTask.personIdsByOperator.at(2), (QList<quint32>{3, 9}));
    EXPECT_EQ(batchTask.TaskExtendInfo, "3,9");
    EXPECT_EQ(batchTask.TaskObjectID, 3u);
    EXPECT_EQ(batchTask.TaskObjectOperType, ULVOModel::RightUser_Modify);

    // A batch of one sets only what kind of object it is.
    Ambrel::AcsChangePersonInfo single = batch;
    single.strIDs = "9";
    const auto singleTask = Access::NewTask(reinterpret_cast<qint64>(&single), Ambrel::AcsRightDown_PersonBatch);
    EXPECT_FALSE(singleTask.bSeveralPersons);
    EXPECT_EQ(singleTask.TaskObjectType, Ambrel::AcsTaskObject_Person);
    EXPECT_EQ(singleTask.TaskObjectID, 0u);
    EXPECT_EQ(singleTask.TaskObjectOperType, 0);
    EXPECT_TRUE(singleTask.TaskObjectName.isEmpty());

    Ambrel::AcsDownRightTask task;
    task.AppendFailureInfo({});
    for (int line = 1; line <= 105; ++line)
        task.AppendFailureInfo(QString::number(line));
    const QStringList lines = task.FailDescribe.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines[99], "100");
    EXPECT_EQ(lines[100], "......");
}

TEST_F(RightsFixture, AnIssueItemIsTheRecordBehindItsAddressReadByItsType)
{
    using Ambrel::IssueItem;
    Ambrel::AcsChangePersonInfo batch;
    batch.PersonCode = 3;
    batch.strIDs = "3,9,x";
    batch.nOperatorType = ULVOModel::RightUser_Delete;
    const IssueItem persons =
        IssueItem::FromAddress(reinterpret_cast<qint64>(&batch), Ambrel::AcsRightDown_PersonBatch);
    const auto& change = std::get<Ambrel::PersonChange>(persons.record);
    // A part that is not a number reads as 0, as the id text always did.
    EXPECT_EQ(change.codes, (std::vector<quint32>{3, 9, 0}));
    EXPECT_EQ(change.firstCode, 3u);
    EXPECT_EQ(change.kind, ULVOModel::RightUser_Delete);

    Ambrel::AcsMultiCard multiCard;
    multiCard.strKey = "MC'1";
    multiCard.users = {77};
    const IssueItem rule = IssueItem::FromAddress(reinterpret_cast<qint64>(&multiCard), Ambrel::AcsRightDown_MultiCard);
    EXPECT_EQ(std::get<Ambrel::AcsMultiCard>(rule.record).strKey, "MC'1");
    // The task fills its own copy with the rule's users; the caller's record stays as it was.
    const auto task = Access::NewTask(reinterpret_cast<qint64>(&multiCard), Ambrel::AcsRightDown_MultiCard);
    EXPECT_EQ(task.TaskObjectExtID, "MC'1");
    EXPECT_EQ(multiCard.users, std::vector<unsigned long>{77});

    // No address, or a type that carries no record: nothing to read, and the task has only its type's defaults.
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(IssueItem::FromAddress(0, Ambrel::AcsRightDown_DoorGroup).record));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        IssueItem::FromAddress(reinterpret_cast<qint64>(&batch), Ambrel::AcsRightDown_Default).record));
    const auto none = Access::NewTask(0, Ambrel::AcsRightDown_DoorGroup);
    EXPECT_EQ(none.TaskObjectType, Ambrel::AcsTaskObject_None);

    struct Case
    {
        Ambrel::AcsRightDownType_e type;
        Ambrel::AcsRightTaskObjectType_e objectType;
        const char* name;
    };
    Ambrel::AcsFirstEnterCard firstEnter;
    firstEnter.KeyID = 4;
    Ambrel::AcsMultiDoorLock interlock;
    interlock.KeyID = 4;
    Ambrel::AcsAntiPassBack antiPass;
    antiPass.KeyID = 4;
    Ambrel::AcsRemoteCheck remote;
    remote.KeyID = 4;
    Ambrel::AcsTimeZone zone;
    zone.TimeZoneID = 4;
    const std::pair<Case, const void*> cases[] = {
        {{Ambrel::AcsRightDown_FirstCard, Ambrel::AcsTaskObject_FirstEnter, "FirstCard"}, &firstEnter},
        {{Ambrel::AcsRightDown_FirstCardUser, Ambrel::AcsTaskObject_FirstEnter, "FirstCardUser"}, &firstEnter},
        {{Ambrel::AcsRightDown_MultiDoor, Ambrel::AcsTaskObject_MultiDoor, "MultiDoor"}, &interlock},
        {{Ambrel::AcsRightDown_AntiPassBack, Ambrel::AcsTaskObject_AntiPass, "AntiPassBack"}, &antiPass},
        {{Ambrel::AcsRightDown_RemoteCheck, Ambrel::AcsTaskObject_RemoteCheck, "Remote Check"}, &remote},
        {{Ambrel::AcsRightDown_TimeZone, Ambrel::AcsTaskObject_Period, "Period"}, &zone},
    };
    for (const auto& [c, record] : cases) {
        const auto made = Access::NewTask(reinterpret_cast<qint64>(record), c.type);
        EXPECT_EQ(made.TaskObjectType, c.objectType) << c.name;
        EXPECT_EQ(made.TaskObjectName, c.name);
        EXPECT_EQ(made.TaskObjectID, 4u) << c.name;
        EXPECT_EQ(made.FailType, 4) << c.name;
    }
}

TEST(TaskQueue, RunsStartOneAtATimeInTheirOrderAndTasksEndByTheirFailType)
{
    kalp::DMutex lock;
    Ambrel::TaskQueue queue(lock, {});
    Ambrel::AcsDoorGroup group;
    group.DoorGroupID = 7;
    const quint32 first = queue.AddDownRightDataTask({Ambrel::AcsRightDown_DoorGroup, group});
    const quint32 second = queue.AddDownRightDataTask({Ambrel::AcsRightDown_Holiday, {}});
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(queue.RunningIds(), (std::vector<quint32>{1, 2}));

    // Only the devices that hold a group of the rows enter the task's device table; every one gets its id.
    std::vector<Ambrel::AcsDownDevice> devices(2);
    devices[0].DeviceID = 10;
    devices[0].doorMasks[7] = "1";
    devices[1].DeviceID = 20;
    std::vector<Ambrel::AcsDownDeviceUser> users(1);
    users[0].DoorGroupID = 7;
    queue.AddTaskID(devices, users, first);
    EXPECT_EQ(devices[1].TaskID, first);
    EXPECT_EQ(queue.Find(first)->devices, (std::map<qint64, quint32>{{10, first}}));

    EXPECT_FALSE(queue.IsBusy());
    queue.Enqueue({first, 7, false, devices, users});
    queue.Enqueue({second, 0, true, {}, {}});
    const auto run = queue.StartNext();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->taskId, first);
    EXPECT_FALSE(queue.StartNext()) << "one at a time";
    queue.RunDone(first);
    const auto next = queue.StartNext();
    ASSERT_TRUE(next);
    EXPECT_TRUE(queue.IsExceptionRun(second));
    queue.RunDone(second);
    EXPECT_FALSE(queue.IsExceptionRun(second));
    EXPECT_FALSE(queue.IsBusy());

    queue.Find(first)->FailType = 1;
    EXPECT_EQ(queue.Running(first), nullptr);
    EXPECT_TRUE(queue.Remove(first));
    EXPECT_FALSE(queue.Remove(second)) << "it had not succeeded";
    EXPECT_FALSE(queue.Remove(first)) << "gone";
    EXPECT_TRUE(queue.RunningIds().empty());
}
