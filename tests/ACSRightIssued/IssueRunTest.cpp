/*
 * Drives the rights engine from end to end: a test stores controllers, door groups, doors and
 * members, starts a download, waits for its end signal and then compares the controllers' contents
 * with the marks and exception rows left in the database. A mark of 0 in OperatorType means
 * settled; another value is work still to be sent. The engine is a single shared object, so a test
 * that drops it with UnInstance and then awaits a task must first connect SignalTaskFinished
 * again, since the connection ended with the old object. Settings and stored rows have to be in
 * place before that next Engine() call, which creates the new engine.
 */
#include "RightsFixture.h"

#include "ACSRightIssued/ACSRightIssued.h"
#include "System/qsystem.h"

#include "Common/Paths.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <mutex>
#include <numeric>
#include <thread>

namespace {

// Several SQL strings and expected results below spell these ids out as 7 and 8, so the constants
// cannot change alone.
constexpr unsigned long kGroup = 7;
constexpr unsigned long kOtherGroup = 8;

} // namespace

// One group spread over two controllers is split by device: each controller gets a mask with its
// own doors, and the group's members get that mask on both.
TEST_F(RightsFixture, AGroupOfThreeReachesBothDevicesWithItsDoorsAndItsMarksReturnToZero)
{
    const qint64 first = AddController("North");
    const qint64 second = AddController("South");
    AddDoorGroup(kGroup, 1);
    AddDoor(kGroup, first, 0);
    AddDoor(kGroup, first, 2);
    AddDoor(kGroup, second, 1);
    for (quint32 person = 1; person <= 3; ++person) {
        AddPerson(person, QStringLiteral("Person %1").arg(person));
        AddMember(kGroup, person);
    }

    EXPECT_TRUE(Engine().RightDataDownDoorGroup({kGroup, 1}));
    EXPECT_TRUE(WaitForTask());

    for (quint32 person = 1; person <= 3; ++person) {
        // Character n of the mask, counted from 0 on the left, stands for door n of that
        // controller: doors 0 and 2 give 10100000, door 1 gives 01000000.
        EXPECT_EQ(StoredMask(first, person), "10100000");
        EXPECT_EQ(StoredMask(second, person), "01000000");
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_USER WHERE OperatorType <> 0 OR SyncDeviceOK <> 1"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_DOOR WHERE OperatorType <> 0"), 0);
    // The record of what the devices hold has one such row for a person on a device: 3 persons on
    // 2 devices make 6.
    auto rows = Access::DeviceDb().execQuery("SELECT COUNT(*) FROM ACS_DEVICE_PERSION WHERE MsgType = 0");
    EXPECT_EQ(rows.getIntField(0), 6);
}

// The controller keeps one mask per person, not one per group, so a removal has to work out which
// doors the remaining group still opens.
TEST_F(RightsFixture, LeavingOneOfTwoGroupsOnADeviceTakesOnlyThatGroupsDoors)
{
    const qint64 device = AddController("Hall");
    AddDoorGroup(kGroup, 0);
    AddDoorGroup(kOtherGroup, 0);
    AddDoor(kGroup, device, 0, 0);
    AddDoor(kOtherGroup, device, 3, 0);
    AddPerson(5, "Eve");
    AddMember(kGroup, 5, 0);
    AddMember(kOtherGroup, 5, 0);
    // Members and doors are stored as settled (0), yet a change of the person still sends the
    // union of both groups: doors 0 and 3 give 10010000.
    ASSERT_TRUE(Engine().RightDataDownPersonChange(5, ULVOModel::RightUser_Modify));
    ASSERT_TRUE(WaitForTask());
    ASSERT_EQ(StoredMask(device, 5), "10010000");

    // Mark 3 asks for the membership to be removed. The row has to stay until the device has
    // confirmed, as it is what tells the engine which doors to take away.
    Exec("UPDATE ACS_DOOR_GROUP_USER SET OperatorType = 3 WHERE DoorGroupID = 8 AND UserID = 5");
    EXPECT_TRUE(Engine().RightDataDownDoorGroup({kOtherGroup, 2}));
    EXPECT_TRUE(WaitForTask());

    // Door 3 goes and door 0 stays, because group 7 still grants it. Deleting the person from the
    // device would give "absent" here.
    EXPECT_EQ(StoredMask(device, 5), "10000000");
    EXPECT_EQ(Column("SELECT DoorGroupID FROM ACS_DOOR_GROUP_USER WHERE UserID = 5"), QStringList{"7"});
}

// One bad face among two persons fails the task as a whole, but what was achieved for the other
// person is kept.
TEST_F(RightsFixture, AFailedFaceLeavesAFailureLineAnExceptionRowAndThePersonsPicture)
{
    // Has to exist before the issue starts, since the opened folder is read from it once the task
    // has ended.
    UrlCatcher browser;
    const qint64 device = AddController("Gate");
    m_host.AcsTree().SetTraits(device, {false, false, true});
    AddDoorGroup(kGroup, 1);
    AddDoor(kGroup, device, 0);
    AddPerson(11, "Ann", "face-11", "ann.jpg");
    AddPerson(12, "Bob", "face-12", "bob.jpg");
    AddMember(kGroup, 11);
    AddMember(kGroup, 12);
    Controllers().FailFace(device, 12);

    EXPECT_TRUE(Engine().RightDataDownDoorGroup({kGroup, 1}));
    EXPECT_FALSE(WaitForTask());

    std::vector<Ambrel::AcsDownRightTask> exceptions;
    Engine().QueryExceptionTask({}, exceptions);
    // The failure of one member is stored as a single row for the group's task, not as a row for
    // the person.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].TaskObjectType, Ambrel::AcsTaskObject_DoorGroup);
    // A failure line is built as device, colon, failure text, person in brackets and a closing CR
    // LF; other tests count these line ends to count failures.
    EXPECT_EQ(exceptions[0].FailDescribe, "Gate:Send face data failure(Bob)\r\n");
    const QString folder = QGetAbsolutePath({}) + "/ErrorPersonPic/";
    // The file name joins the person's code, name and failure text, and the content is that
    // person's own picture. Ann's picture must not be there, hence the count of one file below.
    EXPECT_EQ(ReadFile(folder + "P12_Bob_Send face data failure.jpg"), "jpeg Bob");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    // The folder may be opened after the end signal has arrived, so this polls instead of checking
    // at once.
    ASSERT_TRUE(WaitUntil([&] { return !browser.opened.isEmpty(); }));
    EXPECT_EQ(QDir(browser.opened.value(0)), QDir(folder));
    // Ann reached the device and stays; Bob's addition is taken back, to be sent again.
    EXPECT_EQ(Column("SELECT UserID FROM ACS_DOOR_GROUP_USER WHERE OperatorType = 0"), QStringList{"11"});
}

// Covers the whole life of a missed deletion: it fails, survives the engine's end in the database,
// and is done by a new engine without a further request.
TEST_F(RightsFixture, ADeletionMissedWhileOfflineIsDoneByTheDailyRetryAfterARestart)
{
    const qint64 device = AddController("Yard");
    AddDoorGroup(kGroup, 0);
    AddDoor(kGroup, device, 1, 0);
    AddPerson(21, "Dan");
    AddMember(kGroup, 21, 0);
    ASSERT_TRUE(Engine().RightDataDownPersonChange(21, ULVOModel::RightUser_Modify));
    ASSERT_TRUE(WaitForTask());
    ASSERT_EQ(StoredMask(device, 21), "01000000");

    // The controller must go offline after the first issue, which put the person on it, and before
    // the deletion, which has to miss it.
    m_host.Devices().SetOnline(device, false);
    Exec("UPDATE ACS_DOOR_GROUP_USER SET OperatorType = 3 WHERE UserID = 21");
    ASSERT_TRUE(Engine().RightDataDownPersonChange(21, ULVOModel::RightUser_Delete));
    EXPECT_FALSE(WaitForTask());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_RIGHT_DOWN_EXCEPTION_TASK"), 1);
    // The failed deletion keeps its mark 3. Were the row dropped here, the retry would no longer
    // know which membership to remove.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_USER WHERE UserID = 21 AND OperatorType = 3"), 1);

    // At least five seconds before the minute ends, so that the minute is still to come when the engine starts.
    ASSERT_TRUE(WaitUntil([] { return QTime::currentTime().second() < 55; }, 70000));
    const QTime now = QTime::currentTime();
    // The seconds are cut off: at 10:42:17 the stored time is 10:42, so the retry falls due within
    // the current minute. It is saved before the engine is dropped because the next engine has to
    // find it.
    ASSERT_TRUE(Engine().SaveExceptionTaskTimeRunInfo(QTime(now.hour(), now.minute()), true));
    Ambrel::RightManagerAnalyse::UnInstance();
    // Back online before Engine() below creates the new engine, otherwise the retry could run into
    // the same failure again.
    m_host.Devices().SetOnline(device, true);
    QObject::connect(&Engine(), &Ambrel::RightManagerAnalyse::SignalTaskFinished, &m_context,
                     [this](unsigned long, bool success) { m_finished.push_back(success); });

    // Nothing here asks for a download, so this wait can end well only if the engine starts the
    // stored task by itself.
    EXPECT_TRUE(WaitForTask());
    // StoredMask answers "absent" for a person the controller does not hold, which differs from a
    // mask without doors.
    EXPECT_EQ(StoredMask(device, 21), "absent");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_RIGHT_DOWN_EXCEPTION_TASK"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_USER WHERE UserID = 21"), 0);
    ULVOModel::_PERSON person;
    // A completed deletion goes further than the membership: the person's own record is gone as
    // well.
    EXPECT_FALSE(m_host.Persons().GetPersonByID(21, person, true));
}

// Cancelling a failed task counts its pending changes as done, though the offline controller never
// took them.
TEST_F(RightsFixture, CancellingAGroupExceptionAcceptsItsPendingMarks)
{
    const qint64 device = AddController("Dock", DeviceType::AccessController, false);
    AddDoorGroup(kGroup, 2);
    AddDoor(kGroup, device, 0, 2);
    AddDoor(kGroup, device, 1, 1);
    AddPerson(31, "Fay");
    AddPerson(32, "Gus");
    AddMember(kGroup, 31, 2);
    AddMember(kGroup, 32, 3);
    EXPECT_TRUE(Engine().RightDataDownDoorGroup({kGroup, 2}));
    EXPECT_FALSE(WaitForTask());
    std::vector<Ambrel::AcsDownRightTask> exceptions;
    Engine().QueryExceptionTask({}, exceptions);
    ASSERT_EQ(exceptions.size(), 1u);
    // Makes sure that marks are still pending; otherwise the checks after the cancel would hold
    // without it having done anything.
    ASSERT_GT(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_DOOR WHERE OperatorType <> 0"), 0);

    EXPECT_TRUE(Engine().DeleteExceptionTask({exceptions[0].TaskID}));

    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_RIGHT_DOWN_EXCEPTION_TASK"), 0);
    // Holds for both kinds of pending member: Fay was entered with mark 2 and Gus with mark 3.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_USER WHERE OperatorType <> 0"), 0);
    // Door and member marks do not follow the same codes: door 1, entered with mark 1, is gone at
    // the end, while door 0, entered with mark 2, stays.
    EXPECT_EQ(Column("SELECT DoorID FROM ACS_DOOR_GROUP_DOOR"), QStringList{"0"});
    // Count returns the first field of the result, so this reads the mark of the one remaining
    // door and does not count rows.
    EXPECT_EQ(Count("SELECT OperatorType FROM ACS_DOOR_GROUP_DOOR"), 0);
}

// Exception rows outlive the engine that wrote them, so a task id must not be given out again
// while a stored row still carries it.
TEST_F(RightsFixture, FailedTasksOfARestartedEngineKeepTaskIdsOfTheirOwnAndCancelOnlyTheirRows)
{
    const qint64 device = AddController("Cellar", DeviceType::AccessController, false);
    for (const unsigned long group : {kGroup, kOtherGroup}) {
        AddDoorGroup(group, 2);
        // Group 7 gets door 0 and group 8 door 1, so the two groups share the controller but no
        // door. Their members are persons 47 and 48.
        AddDoor(group, device, int(group - kGroup), 2);
        AddPerson(quint32(40 + group), QStringLiteral("Member of %1").arg(group));
        AddMember(group, quint32(40 + group), 2);
    }
    const auto failedTaskOf = [this](unsigned long group) {
        EXPECT_TRUE(Engine().RightDataDownDoorGroup({group, 2}));
        EXPECT_FALSE(WaitForTask());
        // Looks the id up by group, as the row of the other group may be in the table at the same
        // time.
        const QStringList ids = Column(
            QStringLiteral("SELECT TaskID FROM ACS_RIGHT_DOWN_EXCEPTION_TASK WHERE TaskObjectID = %1").arg(group));
        EXPECT_EQ(ids.size(), 1);
        return ids.value(0).toULong();
    };
    const unsigned long before = failedTaskOf(kGroup);
    // The next start of the client: its engine counts its tasks afresh.
    Ambrel::RightManagerAnalyse::UnInstance();
    QObject::connect(&Engine(), &Ambrel::RightManagerAnalyse::SignalTaskFinished, &m_context,
                     [this](unsigned long, bool success) { m_finished.push_back(success); });
    const unsigned long after = failedTaskOf(kOtherGroup);
    // With equal ids, the cancel by id further down would hit the rows of both groups.
    EXPECT_NE(after, before);

    std::vector<Ambrel::AcsDownRightTask> found;
    Engine().QueryExceptionTask({after}, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].TaskObjectID, kOtherGroup);

    // Reads the marks of the member, the door and the group itself. UNION ALL keeps equal values
    // apart, so three rows come back even when the marks are the same.
    const QString marksOfFirst = QStringLiteral(
        "SELECT OperatorType FROM ACS_DOOR_GROUP_USER WHERE DoorGroupID = 7 UNION ALL SELECT OperatorType FROM "
        "ACS_DOOR_GROUP_DOOR WHERE DoorGroupID = 7 UNION ALL SELECT OperatorType FROM ACS_DOOR_GROUP WHERE "
        "DoorGroupID = 7");
    const QStringList pending = Column(marksOfFirst);
    // At least one mark must be pending, or the comparison after the cancel could not show that
    // group 7 was left alone.
    ASSERT_NE(pending, QStringList({"0", "0", "0"}));

    EXPECT_TRUE(Engine().DeleteExceptionTask({after}));
    // Group 8's row is cancelled and group 7's row stays, although both name the same controller.
    EXPECT_EQ(Column("SELECT TaskObjectID FROM ACS_RIGHT_DOWN_EXCEPTION_TASK"), QStringList{"7"});
    // The first group's marks still wait for its retry.
    EXPECT_EQ(Column(marksOfFirst), pending);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_DOOR WHERE DoorGroupID = 8 AND OperatorType <> 0"), 0);
}

// Checks the ids at the upper end of the range, where counting on from the highest stored id no
// longer works by adding one.
TEST_F(RightsFixture, TaskIdsThatRunOutOf32BitsPassOverZeroAndTheStoredOnes)
{
    const qint64 device = AddController("Cellar", DeviceType::AccessController, false);
    // Builds a fresh group with one door and one member, lets its issue fail on the offline
    // controller and returns the id stored for it.
    const auto failedTaskOf = [&](unsigned long group) {
        AddDoorGroup(group, 2);
        AddDoor(group, device, int(group % 2), 2);
        AddPerson(quint32(40 + group), QStringLiteral("Member of %1").arg(group));
        AddMember(group, quint32(40 + group), 2);
        EXPECT_TRUE(Engine().RightDataDownDoorGroup({group, 2}));
        EXPECT_FALSE(WaitForTask());
        const QStringList ids = Column(
            QStringLiteral("SELECT TaskID FROM ACS_RIGHT_DOWN_EXCEPTION_TASK WHERE TaskObjectID = %1").arg(group));
        EXPECT_EQ(ids.size(), 1);
        return ids.value(0).toULongLong();
    };
    // The highest id that the stored rows hold (they hold 1 and 2 as well), and the ids of the next two failed tasks:
    // the counter runs out of 32 bits above it, or finds no room there at all, and goes on past 0, 1 and 2.
    const struct
    {
        qint64 highest;
        qulonglong first, second;
    } cases[] = {{4294967294, 4294967295, 3}, {4294967295, 3, 4}};
    // Raised before each use, so the first case takes groups 11 and 12 and the second 13 and 14. A
    // group used twice would have two rows, and the lookup by group would not be unique.
    unsigned long group = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest);
        // Removes what the previous case left, so that the highest id is the one this case names.
        Exec("DELETE FROM ACS_RIGHT_DOWN_EXCEPTION_TASK");
        for (const qint64 taskId : {c.highest, qint64(1), qint64(2)}) {
            // The object ids are kept clear of the groups in use: task 4294967294 gives 100 + 294
            // = 394, tasks 1 and 2 give 101 and 102.
            Exec(QStringLiteral("INSERT INTO ACS_RIGHT_DOWN_EXCEPTION_TASK(TaskID, TaskType, TaskObjectID, "
                                "TaskObjectExtID, TaskObjectType, FailType) VALUES (%1, 1, %2, '', 1, 2)")
                     .arg(taskId)
                     .arg(100 + taskId % 1000));
        }
        // A start that finds these rows.
        Ambrel::RightManagerAnalyse::UnInstance();
        QObject::connect(&Engine(), &Ambrel::RightManagerAnalyse::SignalTaskFinished, &m_context,
                         [this](unsigned long, bool success) { m_finished.push_back(success); });
        EXPECT_EQ(failedTaskOf(++group), c.first);
        const qulonglong second = failedTaskOf(++group);
        EXPECT_EQ(second, c.second);

        EXPECT_TRUE(Engine().DeleteExceptionTask({static_cast<unsigned long>(second)}));
        // Three inserted rows and two failed tasks make 5; the cancel takes one, which leaves 4. A
        // cancel that matched more than its own id would leave fewer.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_RIGHT_DOWN_EXCEPTION_TASK"), 4);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ACS_RIGHT_DOWN_EXCEPTION_TASK WHERE TaskObjectID = %1")
                            .arg(group)),
                  0);
    }
}

// A template is sent to the devices linked to it, not just to the one named in the call, and each
// device receives both holidays and time zones.
TEST_F(RightsFixture, AHolidayTemplateOnThreeDevicesSendsSixTasks)
{
    ULVOLogic::AcsPlanTempletInfo_t templ;
    templ.id = 4;
    templ.name = "Winter";
    templ.holidays = {{1, "New Year", "2027-01-01", "2027-01-02"}};
    std::vector<qint64> devices;
    for (int index = 0; index < 3; ++index) {
        devices.push_back(AddController("Lock " + std::to_string(index)));
        // The last number of the link (10, 11, 12) is the holiday group number expected on that
        // device below.
        m_host.Logic().AddTemplateDevice({4, 0, int(devices.back()), 10 + index});
    }
    const int before = m_host.Logic().ReloadCount();

    EXPECT_TRUE(Access::HolidayTemplate(templ, static_cast<unsigned long>(devices[0])));

    // Three devices with two tasks each make 6 end signals. Some may still be on their way when
    // the call returns, so they are awaited.
    ASSERT_TRUE(WaitUntil([&] { return m_finished.size() == 6; }));
    EXPECT_EQ(std::count(m_finished.begin(), m_finished.end(), true), 6);
    // One reload serves the whole call, however many devices the template has.
    EXPECT_EQ(m_host.Logic().ReloadCount(), before + 1);
    for (int index = 0; index < 3; ++index) {
        const auto holidays = Controllers().Holidays(devices[index]);
        ASSERT_EQ(holidays.size(), 1u);
        EXPECT_EQ(holidays[0].name, "New Year");
        EXPECT_EQ(holidays[0].groupNumber, 10 + index);
        ASSERT_EQ(Controllers().TimeZones(devices[index]).size(), 1u);
        EXPECT_EQ(Controllers().TimeZones(devices[index])[0].id, 4u);
    }
    // Finished tasks must leave the engine's list, or their ids would stay registered.
    EXPECT_TRUE(Access::TaskIds().empty());
}

// The kind of device is decided first, so a refusal sends nothing and starts no task.
TEST_F(RightsFixture, AHolidayTemplateIsRefusedForADoorStationBeforeTheTemplateIsTouched)
{
    ULVOLogic::AcsPlanTempletInfo_t templ;
    templ.id = 4;
    const qint64 station = AddController("Door station", DeviceType::DoorStation);
    m_host.Logic().AddTemplateDevice({4, 0, int(station), 1});
    EXPECT_FALSE(Access::HolidayTemplate(templ, static_cast<unsigned long>(station)));
    EXPECT_TRUE(Controllers().Holidays(station).empty());
    std::list<Ambrel::AcsHolidayGroup> none;
    // An empty list of holidays succeeds even for this device, as there is nothing to send; the
    // check below shows that it starts no task either.
    EXPECT_TRUE(Access::HolidayInfo(none, static_cast<unsigned long>(station)));
    EXPECT_TRUE(m_finished.empty());
}

// One request for three persons is one task and one exception row, but it names each person's
// failure.
TEST_F(RightsFixture, AnOfflineDeviceFailsEveryPersonAndCommitsNoMark)
{
    const qint64 device = AddController("Far", DeviceType::AccessController, false);
    AddDoorGroup(kGroup, 0);
    AddDoor(kGroup, device, 0, 0);
    for (quint32 person = 41; person <= 43; ++person) {
        AddPerson(person, QStringLiteral("P%1").arg(person));
        AddMember(kGroup, person, 2);
    }
    ASSERT_TRUE(Engine().RightDataDownPersonChange({41, 42, 43}, ULVOModel::RightUser_Modify));
    EXPECT_FALSE(WaitForTask());
    // The marks keep the value 2 they were entered with, so the retry finds the same work again.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_USER WHERE OperatorType = 2"), 3);
    std::vector<Ambrel::AcsDownRightTask> exceptions;
    Engine().QueryExceptionTask({}, exceptions);
    ASSERT_EQ(exceptions.size(), 1u);
    // The row lists the persons by id, joined with commas, which is how the stored task knows whom
    // it was for.
    EXPECT_EQ(exceptions[0].TaskExtendInfo, "41,42,43");
    EXPECT_EQ(exceptions[0].FailDescribe.count("\r\n"), 3);
}

// Runs the downloader directly instead of through the engine, because the flag that wipes the
// device first is set by hand on the gathered device.
TEST_F(RightsFixture, ClearFirstWipesTheDeviceAndReportsBothClears)
{
    const qint64 device = AddController("Wiped");
    // Puts one row of each MsgType for person 99, who is not in the group, so that the record of
    // the device is not empty when the clear comes.
    Access::DeviceDb().execDML("INSERT INTO ACS_DEVICE_PERSION(DeviceID, UserCode, MsgType, DoorRight, DeviceRecNo) "
                               "VALUES(?, 99, 0, 1, 5), (?, 99, 1, 1, 6)",
                               device, device);
    AddDoorGroup(kGroup, 0);
    AddDoor(kGroup, device, 0, 0);
    AddPerson(51, "Hal");
    AddMember(kGroup, 51, 1);
    Ambrel::ACSRightIssued issued(&Controllers());
    std::vector<DownloadPersonResult> results;
    // With m_context as receiver, results from another thread are queued to this one and delivered
    // while WaitUntil runs, so the vector needs no lock.
    QObject::connect(&issued, &Ambrel::ACSRightIssued::SignalPersonDownResult, &m_context,
                     [&](const DownloadPersonResult& result) { results.push_back(result); });
    // The devices are gathered first, then the changed persons; the lists read below are the
    // outcome of these two calls.
    ASSERT_TRUE(Access::Gathering().GetAllDevice(kGroup, 0));
    ASSERT_TRUE(Access::Changes().GetChangeUserFromDoorGroup(kGroup, false));
    auto devices = Access::Devices();
    ASSERT_EQ(devices.size(), 1u);
    devices[0].bClearFirst = true;
    devices[0].liveGroupMasks = devices[0].doorMasks;
    ASSERT_TRUE(issued.DownRightPersons(devices, Access::Users(), 1, kGroup));
    // Two clears and one added person make three results.
    ASSERT_TRUE(WaitUntil([&] { return results.size() == 3; }));
    // A clear concerns no single person and reports code 0 as the person. Both clears, with
    // results 2 and 3, must come before the addition, or they would wipe the person just sent.
    EXPECT_EQ(results[0].personCode, 0u);
    EXPECT_EQ(results[0].resultCode, 2);
    EXPECT_EQ(results[1].resultCode, 3);
    EXPECT_EQ(results[2].personCode, 51u);
    EXPECT_EQ(results[2].operation, DownloadPersonResult::Add);
    EXPECT_EQ(Controllers().Persons(device).size(), 1u);
}

// A cancel arrives in the middle of a run. It must end the task once, as failed, and leave the
// marks as if nothing had been sent.
TEST_F(RightsFixture, ACancelledRunEndsOnceAsFailedAndCommitsNothing)
{
    // The sending has a thread of its own and its timer lives there too, so a slow controller does
    // not hold up the thread that can cancel.
    ASSERT_NE(Access::IssueThread(), QThread::currentThread());
    EXPECT_EQ(Access::IssueTimerThread(), Access::IssueThread());
    EXPECT_TRUE(Access::IssueThread()->isRunning());

    const qint64 device = AddController("Slow");
    AddDoorGroup(kGroup, 0);
    AddDoor(kGroup, device, 0, 0);
    AddMembers(kGroup, 1, 200);
    // Slows the controller so that the run is still under way when the cancel arrives.
    Controllers().SetLatency(std::chrono::milliseconds(10));
    std::vector<unsigned long> persons(200);
    // Fills in 1 to 200, the ids that AddMembers gave to the members above.
    std::iota(persons.begin(), persons.end(), 1ul);
    ASSERT_TRUE(Engine().RightDataDownPersonChange(persons, ULVOModel::RightUser_Add));
    // Waits for the first person on the controller, so that the cancel meets a started run and not
    // one still waiting to begin.
    ASSERT_TRUE(WaitUntil([&] { return !Controllers().Persons(device).empty(); }));
    ASSERT_EQ(Access::TaskIds().size(), 1u);
    Engine().CancelDownTask(Access::TaskIds().front());

    EXPECT_FALSE(WaitForTask());
    EXPECT_LT(Controllers().Persons(device).size(), 200u);
    // The persons who did reach the controller keep mark 1 as well, so a retry sends the full 200
    // again.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_USER WHERE OperatorType = 1"), 200);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_RIGHT_DOWN_EXCEPTION_TASK"), 1);
    // One signal in total: the cancel and the end of the stopped run must not each report the
    // task.
    EXPECT_EQ(m_finished.size(), 1u);
}

// A request can be accepted and still fail before a single person is sent; the failure then has to
// arrive by the same end signal.
TEST_F(RightsFixture, ADownloadThatCannotStartFailsAndKeepsItsMarks)
{
    // The old engine goes first and the modules are changed next, so that the engine created by
    // Engine() below starts without this SDK.
    Ambrel::RightManagerAnalyse::UnInstance();
    m_host.Modules().pJorvSdk = nullptr;
    QSystem::GetInstance()->InitAmbrel(m_host.Modules());
    QObject::connect(&Engine(), &Ambrel::RightManagerAnalyse::SignalTaskFinished, &m_context,
                     [this](unsigned long, bool success) { m_finished.push_back(success); });
    const qint64 device = AddController("Unreachable");
    AddDoorGroup(kGroup, 0);
    AddDoor(kGroup, device, 0, 0);
    AddPerson(61, "Ivy");
    AddMember(kGroup, 61, 1);
    ASSERT_TRUE(Engine().RightDataDownPersonChange(61, ULVOModel::RightUser_Add));
    EXPECT_FALSE(WaitForTask());
    // Reads the mark of the one member, which must still be 1, the value it was entered with.
    EXPECT_EQ(Count("SELECT OperatorType FROM ACS_DOOR_GROUP_USER"), 1);
    std::vector<Ambrel::AcsDownRightTask> exceptions;
    Engine().QueryExceptionTask({}, exceptions);
    ASSERT_EQ(exceptions.size(), 1u);
    // The line names neither device nor person, as the download failed before it got to them.
    EXPECT_EQ(exceptions[0].FailDescribe, "The download could not start\r\n");
}

TEST_F(RightsFixture, DoorReadersAndDepartmentLinksComeFromTheStore)
{
    ULVOModel::_AcsReaderInfo reader;
    // An unknown door gives false and leaves the reader at its default, which counts as an entry
    // reader.
    EXPECT_FALSE(Engine().GetDoorReaderByDoorID(77, reader));
    EXPECT_TRUE(reader.bEnter);
    ASSERT_TRUE(m_host.Persons().SetDoorReader({false, 77, 3, 1}));
    EXPECT_TRUE(Engine().GetDoorReaderByDoorID(77, reader));
    EXPECT_FALSE(reader.bEnter);

    Exec("INSERT INTO ACS_DOOR_GROUP_DEP(DoorGroupID, DepID) VALUES(1, 5), (2, 5), (1, 6)");
    // Deletes by department across groups: the links of groups 1 and 2 to department 5 go, while
    // group 1 keeps its link to department 6.
    EXPECT_EQ(Engine().DeleteDoorGroupDepDBByDepID(5), Ambrel::RightManagerAnalyse_Success);
    EXPECT_EQ(Column("SELECT DepID FROM ACS_DOOR_GROUP_DEP"), QStringList{"6"});
}

// Dropping the engine breaks off the run, but unlike the cancel above it settles the marks of the
// persons already sent.
TEST_F(RightsFixture, TheEngineStopsDuringARunWithoutWaitingForItsEnd)
{
    const qint64 device = AddController("Slow");
    AddDoorGroup(kGroup, 0);
    AddDoor(kGroup, device, 0, 0);
    AddMembers(kGroup, 1, 2000);
    // At 5 ms for each person, 2000 persons come to about 10 seconds, twice the limit checked
    // below, so a stop that waited for the run would be noticed.
    Controllers().SetLatency(std::chrono::milliseconds(5));
    ASSERT_TRUE(Engine().RightDataDownDoorGroup({kGroup, 1}));
    ASSERT_TRUE(WaitUntil([&] { return !Controllers().Persons(device).empty(); }));
    QElapsedTimer stopping;
    stopping.start();
    Ambrel::RightManagerAnalyse::UnInstance();
    EXPECT_LT(stopping.elapsed(), 5000);
    // What reached the device is committed; a failed group issue takes the other additions back.
    const int reached = static_cast<int>(Controllers().Persons(device).size());
    // Were the run already complete, the stop would have interrupted nothing.
    EXPECT_LT(reached, 2000);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_USER WHERE OperatorType = 0"), reached);
}

// The template goes to both linked devices, and one that is offline must not keep the other from
// getting it.
TEST_F(RightsFixture, AHolidayThatADeviceRefusesFailsItsTask)
{
    ULVOLogic::AcsPlanTempletInfo_t templ;
    templ.id = 5;
    templ.holidays = {{1, "Harvest", "2027-10-01", "2027-10-03"}};
    const qint64 online = AddController("Online lock");
    const qint64 offline = AddController("Offline lock", DeviceType::AccessController, false);
    m_host.Logic().AddTemplateDevice({5, 0, int(online), 1});
    m_host.Logic().AddTemplateDevice({5, 0, int(offline), 2});
    // False although the device named in the call is online: the result covers the linked devices
    // together.
    EXPECT_FALSE(Access::HolidayTemplate(templ, static_cast<unsigned long>(online)));
    // Two devices with two tasks each make 4 ends, of which the offline device fails its two.
    ASSERT_TRUE(WaitUntil([&] { return m_finished.size() == 4; }));
    // The devices' tasks run on threads of their own, so they may end in any order.
    EXPECT_EQ(std::count(m_finished.begin(), m_finished.end(), true), 2);
    EXPECT_EQ(std::count(m_finished.begin(), m_finished.end(), false), 2);
    EXPECT_EQ(Controllers().Holidays(online).size(), 1u);
}

// A smart lock's persons are recorded in a table of their own, where the row is found by the
// serial number of the door instead of the device id.
TEST_F(RightsFixture, ASmartLockKeepsItsPersonsUnderTheDoorsSerialNumber)
{
    const qint64 lock = AddController("Lock", DeviceType::SmartLock);
    AddDoorGroup(kGroup, 1);
    AddDoor(kGroup, lock, 0);
    AddPerson(71, "Kim");
    AddMember(kGroup, 71);
    EXPECT_TRUE(Engine().RightDataDownDoorGroup({kGroup, 1}));
    EXPECT_TRUE(WaitForTask());
    // The number is that of door 0 on this lock, and it must be sent with the person as well as
    // stored.
    EXPECT_EQ(Controllers().Persons(lock).at(71).record.serialNumber, QStringLiteral("SN%1-0").arg(lock).toStdString());
    auto rows = Access::DeviceDb().execQuery("SELECT SN, UserCode, Status FROM SMARTLOCK_DEVICE_PERSION");
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.getStringField(0), QStringLiteral("SN%1-0").arg(lock));
    EXPECT_EQ(rows.getIntField(1), 71);
    EXPECT_EQ(rows.getIntField(2), 1);
}

// The first call for the engine may come from a short-lived thread. An object tied to that thread
// would get no more queued signals or timer events once it had ended.
TEST_F(RightsFixture, AnEngineFirstAskedForOnADeviceThreadStillIssues)
{
    Ambrel::RightManagerAnalyse::UnInstance();
    // The answer is not needed; the call is there to make the engine come into being on this
    // thread, which is joined before anything is checked.
    std::thread device([] { Ambrel::RightManagerAnalyse::GetInstance()->checkUserInBlackList("P1"); });
    device.join();
    EXPECT_EQ(Engine().thread(), QThread::currentThread());
    // The issue thread may start later than the engine itself, so its pointer is tested before it
    // is used, and both are polled.
    ASSERT_TRUE(WaitUntil([] { return Access::IssueThread() && Access::IssueThread()->isRunning(); }));
    QObject::connect(&Engine(), &Ambrel::RightManagerAnalyse::SignalTaskFinished, &m_context,
                     [this](unsigned long, bool success) { m_finished.push_back(success); });
    const qint64 controller = AddController("Gate");
    AddDoorGroup(kGroup, 0);
    AddDoor(kGroup, controller, 2, 0);
    AddPerson(81, "Lee");
    AddMember(kGroup, 81, 1);
    ASSERT_TRUE(Engine().RightDataDownPersonChange(81, ULVOModel::RightUser_Add));
    EXPECT_TRUE(WaitForTask());
    EXPECT_EQ(StoredMask(controller, 81), "00100000");
}

// Two controllers each refuse a different person. The results, the stored record, the failure text
// and the marks must agree on who reached which one.
TEST_F(RightsFixture, APersonThatAControllerRefusesFailsOnlyOnThatControllerAndInTheTask)
{
    const qint64 gate = AddController("Gate");
    const qint64 hall = AddController("Hall");
    AddDoorGroup(kGroup, 1);
    AddDoor(kGroup, gate, 0);
    AddDoor(kGroup, hall, 1);
    AddPerson(91, "Ann");
    AddPerson(92, "Bob");
    AddPerson(93, "Cy");
    for (quint32 person : {91u, 92u, 93u})
        AddMember(kGroup, person);
    Controllers().FailPerson(gate, 92, 7);
    Controllers().FailPerson(hall, 91, 45);
    // The listener is declared after the mutex and the map, so it is destroyed before them and
    // cuts the connection while the captured variables still exist.
    std::mutex mutex;
    std::map<std::pair<quint32, qint64>, int> results;
    QObject listener;
    QObject::connect(
        &Access::Issued(), &Ambrel::ACSRightIssued::SignalPersonDownResult, &listener,
        [&](const DownloadPersonResult& result) {
            // The direct connection runs this in the thread that reports the result, so the map is
            // shared between threads and needs the lock.
            const std::lock_guard lock(mutex);
            results[{result.personCode, result.deviceId}] = result.resultCode;
        },
        Qt::DirectConnection);

    EXPECT_TRUE(Engine().RightDataDownDoorGroup({kGroup, 1}));
    EXPECT_FALSE(WaitForTask());

    // A code the downloader does not know comes back as its send failure, 8.
    const std::map<std::pair<quint32, qint64>, int> expected = {{{91, gate}, 0}, {{92, gate}, 7}, {{93, gate}, 0},
                                                                {{91, hall}, 8}, {{92, hall}, 0}, {{93, hall}, 0}};
    {
        const std::lock_guard lock(mutex);
        EXPECT_EQ(results, expected);
    }
    EXPECT_EQ(StoredMask(gate, 92), "absent");
    EXPECT_EQ(StoredMask(hall, 91), "absent");
    EXPECT_EQ(StoredMask(hall, 92), "01000000");
    // Only what the controllers took is remembered as theirs.
    auto rows = Access::DeviceDb().execQuery(
        "SELECT DeviceID, UserCode FROM ACS_DEVICE_PERSION WHERE MsgType = 0 ORDER BY UserCode, DeviceID");
    std::vector<std::pair<qint64, int>> held;
    for (; !rows.eof(); rows.nextRow())
        held.emplace_back(rows.getInt64Field(0), rows.getIntField(1));
    // Six pairs less two refusals leave four. The order within person 93 relies on the gate, added
    // first, having the lower device id.
    EXPECT_EQ(held, (std::vector<std::pair<qint64, int>>{{gate, 91}, {hall, 92}, {gate, 93}, {hall, 93}}));

    std::vector<Ambrel::AcsDownRightTask> exceptions;
    Engine().QueryExceptionTask({}, exceptions);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].TaskObjectType, Ambrel::AcsTaskObject_DoorGroup);
    EXPECT_EQ(exceptions[0].TaskObjectID, kGroup);
    const QString failures = exceptions[0].FailDescribe;
    // Result 7 reads as a password failure, and 45, turned into 8, as a plain send failure. The
    // text is searched because the two controllers' lines have no fixed order.
    EXPECT_TRUE(failures.contains("Gate:Send password data failure(Bob)\r\n")) << failures.toStdString();
    EXPECT_TRUE(failures.contains("Hall:Send data failure(Ann)\r\n")) << failures.toStdString();
    EXPECT_EQ(failures.count("\r\n"), 2);
    // Cy reached both devices and stays; the others' additions are taken back, to be sent again.
    EXPECT_EQ(Column("SELECT UserID FROM ACS_DOOR_GROUP_USER WHERE OperatorType = 0"), QStringList{"93"});
}

// The call blocks until the task ends, so the end has to be arranged before it; an empty failure
// text stands for success.
TEST_F(RightsFixture, AHolidayTaskIsAwaitedBehindTheWaitDialog)
{
    for (const QString& failure : {QString(), QStringLiteral("Lock:Send data failure")}) {
        Ambrel::AcsChangePersonInfo change;
        const unsigned long task = Access::RegisterTask(change);
        // The task ends while the dialog waits (the timer fires in its event loop), as the last device's report would.
        QTimer::singleShot(0, &m_context, [&] { Engine().SlotDownloadProgress(0, int(task), 1, 1, failure, 0); });
        EXPECT_EQ(Engine().RightDataDownHolidayFromDB(task), failure.isEmpty()) << failure.toStdString();
        // The task is taken off the list after success and failure alike.
        EXPECT_EQ(Access::Task(task), nullptr);
    }
}

TEST_F(RightsFixture, TheEngineTellsWhichThreadStartsItsTimersAsInformation)
{
    // The line is written when an engine starts, so the old one has to go before the capture
    // begins.
    Ambrel::RightManagerAnalyse::UnInstance();
    // Lets lower levels through as well, so that a line written at the wrong level is caught and
    // fails the check below instead of going missing.
    kalp::DPrintLog::instance()->SetLevel(kalp::LogTrace);
    QStringList lines;
    {
        const LogCapture log;
        Engine();
        lines = QString::fromUtf8(ReadFile(TempPath("captured.log"))).split('\n').filter("CurrentThreadID:");
    }
    // The logger is shared by the whole process, so the trace level would otherwise carry over to
    // the tests that follow.
    kalp::DPrintLog::instance()->SetLevel(kalp::LogInfo);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(" INFO  [")) << lines[0].toStdString();
}
