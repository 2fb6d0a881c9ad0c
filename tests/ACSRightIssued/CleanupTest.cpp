/*
 * Feeds finished download tasks to the clean-up and checks what becomes of the pending marks in
 * the tables. A success commits the rows of the task's object: removed ones are deleted and the
 * others get mark 0. After a failure the per-person results recorded under a registered task
 * decide a door group's rows, so these must be in place before the clean-up runs. The last test
 * covers another subject, the copying of pictures of persons whose download failed.
 */
#include "RightsFixture.h"

#include "ACSRightIssued/private/ErrorPersonPictures.h"
#include "Common/Paths.h"
#include "JorvSdk/IJORVSDKAccessControl.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "support/Files.h"

#include <QDir>

namespace {

// Builds a task for one group; the default kind 2 stands for a change and 3 for a deletion.
// Batches pass group 0 and list their groups in personIdsByOperator instead.
Ambrel::AcsDownRightTask GroupTask(unsigned long group, int kind = 2)
{
    Ambrel::AcsDownRightTask task;
    task.TaskObjectType = Ambrel::AcsTaskObject_DoorGroup;
    task.TaskObjectID = static_cast<quint32>(group);
    task.TaskObjectOperType = kind;
    return task;
}

} // namespace

TEST_F(RightsFixture, ASuccessfulGroupTaskCommitsOnlyItsGroup)
{
    AddDoorGroup(7, 2);
    AddDoorGroup(8, 2);
    AddMember(7, 1, 1);
    AddMember(7, 2, 2);
    AddMember(8, 3, 1);
    // Both groups have a door on device 100, so a commit that went by device instead of by group
    // would also clear the mark of group 8.
    AddDoor(7, 100, 0, 2);
    AddDoor(8, 100, 1, 1);
    auto task = GroupTask(7);
    Access::CleanUp(task, true);
    EXPECT_EQ(task.FailType, 1);
    // Each text is group, mark and sync flag: the members of 7 go from marks 1 and 2 to 0 with the
    // flag set, while 8 keeps its mark 1 and flag 0.
    EXPECT_EQ(Column("SELECT DoorGroupID || ':' || OperatorType || ':' || SyncDeviceOK FROM ACS_DOOR_GROUP_USER ORDER "
                     "BY KeyID"),
              QStringList({"7:0:1", "7:0:1", "8:1:0"}));
    EXPECT_EQ(Column("SELECT OperatorType FROM ACS_DOOR_GROUP_DOOR ORDER BY KeyID"), QStringList({"0", "1"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP"), 2);

    // A deletion without download: both groups' removed rows go, and the groups are reloaded.
    Exec("UPDATE ACS_DOOR_GROUP SET OperatorType = 3");
    Exec("UPDATE ACS_DOOR_GROUP_USER SET OperatorType = 3");
    ASSERT_EQ(Engine().DoorGroups().size(), 0u);
    Ambrel::AcsDownRightTask deletion = GroupTask(0, 3);
    deletion.bSeveralPersons = true;
    // In a group task these are group ids, despite the name of the map; its key is the kind of
    // change.
    deletion.personIdsByOperator[3] = {7, 8};
    Access::CleanUp(deletion, true);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_USER"), 0);
    EXPECT_TRUE(Engine().DoorGroups().empty());
}

TEST_F(RightsFixture, AFailedGroupTaskKeepsTheRemovalsAndAdditionsThatDidNotReachEveryDevice)
{
    AddDoorGroup(7, 2);
    // Persons 1, 2 and 5 are additions with mark 1; 3 and 4 are removals with mark 3.
    for (quint32 person = 1; person <= 5; ++person)
        AddMember(7, person, person == 3 || person == 4 ? 3 : 1);
    AddDoor(7, 100, 0, 2);
    AddDoor(7, 200, 0, 2);
    Ambrel::AcsChangePersonInfo change;
    // The results below carry this task's id, which is how they find the record that Access::Task
    // returns.
    const unsigned long task = Access::RegisterTask(change);

    // No result recorded: nothing changes.
    auto nothing = GroupTask(7);
    Access::CleanUp(nothing, false);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_USER WHERE OperatorType = 0"), 0);

    // Person 1 was heard of from one device only; 2 failed on one; 3's removal reached both; 4's only one; 5 was
    // added on both.
    Access::Result(PersonResult(1, 100, 0, task));
    Access::Result(PersonResult(5, 100, 0, task));
    Access::Result(PersonResult(5, 200, 0, task));
    Access::Result(PersonResult(2, 100, 0, task));
    Access::Result(PersonResult(2, 200, 6, task));
    Access::Result(PersonResult(3, 100, 0, task, DownloadPersonResult::Delete));
    Access::Result(PersonResult(3, 200, 0, task, DownloadPersonResult::Delete));
    Access::Result(PersonResult(4, 100, 0, task, DownloadPersonResult::Delete));
    // Seven of the eight results have code 0; only the 6 of person 2 on device 200 leaves a line.
    EXPECT_EQ(Access::Task(task)->FailDescribe, "200:()\r\n");
    auto failed = GroupTask(7);
    Access::CleanUp(failed, false);
    EXPECT_EQ(failed.FailType, 2);
    // An addition survives only if both devices confirmed it, so 1 and 2 are deleted and 5 is
    // committed. A removal is carried out only if both confirmed it: 3 is gone, and 4 stays with
    // mark 3 to be tried again.
    EXPECT_EQ(Column("SELECT UserID || ':' || OperatorType FROM ACS_DOOR_GROUP_USER ORDER BY UserID"),
              QStringList({"4:3", "5:0"}));
    // The device on which a person failed keeps its door marks for the next issue.
    EXPECT_EQ(Column("SELECT DeviceID || ':' || OperatorType FROM ACS_DOOR_GROUP_DOOR ORDER BY DeviceID"),
              QStringList({"100:0", "200:2"}));
}

TEST_F(RightsFixture, AFailedGroupTaskTakesBackAdditionsBeforeCommittingDoorsAndABatchAfter)
{
    AddDoorGroup(7, 2);
    AddDoorGroup(8, 2);
    AddMember(7, 1, 1);
    AddMember(7, 2, 1);
    AddMember(8, 2, 1);
    AddDoor(7, 100, 0, 2);
    AddDoor(8, 100, 1, 2);
    AddDoor(7, 200, 0, 2);
    Ambrel::AcsChangePersonInfo change;
    const unsigned long task = Access::RegisterTask(change);
    // Person 2 failed on device 200, whose doors therefore wait; those of device 100 are committed.
    for (const qint64 device : {100, 200}) {
        Access::Result(PersonResult(1, device, 0, task));
        Access::Result(PersonResult(2, device, device == 200 ? 6 : 0, task));
    }
    // Which of the two statements reached the tables first.
    Exec("CREATE TEMP TABLE Steps(Step TEXT)");
    // The final rows cannot tell which statement ran first, so triggers note it as it happens.
    // This one fires only for rows still marked as additions, which leaves deleted removals out of
    // the record.
    Exec("CREATE TEMP TRIGGER AdditionTakenBack AFTER DELETE ON ACS_DOOR_GROUP_USER WHEN OLD.OperatorType = 1 BEGIN "
         "INSERT INTO Steps VALUES('additions'); END");
    Exec("CREATE TEMP TRIGGER DoorCommitted AFTER UPDATE ON ACS_DOOR_GROUP_DOOR BEGIN INSERT INTO Steps "
         "VALUES('doors'); END");
    const auto firstSteps = [&] {
        QStringList steps = Column("SELECT Step FROM Steps ORDER BY rowid");
        // A statement that touches several rows fires its trigger once for each, so duplicates are
        // dropped. The first occurrence of each name stays, which keeps the order. The table is
        // emptied for the next round.
        steps.removeDuplicates();
        Exec("DELETE FROM Steps");
        return steps;
    };
    auto single = GroupTask(7);
    Access::CleanUp(single, false);
    EXPECT_EQ(firstSteps(), QStringList({"additions", "doors"}));

    Exec("UPDATE ACS_DOOR_GROUP_DOOR SET OperatorType = 2");
    // The update just above fires the door trigger itself; without this the batch would seem to
    // have begun with the doors whatever it did.
    Exec("DELETE FROM Steps");
    // The first clean-up took this addition back, so it is added again for the batch.
    AddMember(7, 2, 1);
    auto batch = GroupTask(0);
    batch.bSeveralPersons = true;
    batch.personIdsByOperator[2] = {7, 8};
    Access::CleanUp(batch, false);
    EXPECT_EQ(firstSteps(), QStringList({"doors", "additions"}));
}

TEST_F(RightsFixture, APersonDeletionRemovesEveryMembershipAndMultiCardEntry)
{
    AddDoorGroup(7, 0);
    AddMember(7, 42, 3);
    AddMember(7, 43, 3);
    AddMember(7, 44, 0);
    Exec("INSERT INTO ACS_FIRSTENTER_USER(FirstEnterCardID, UserID) VALUES(1, 42), (1, 44)");
    Exec("INSERT INTO ACS_MULTICARD_USER(UserGroupID, UserCodeID) VALUES(1, 42), (1, 43), (1, 44)");
    Ambrel::AcsDownRightTask task;
    task.TaskObjectType = Ambrel::AcsTaskObject_Person;
    task.bSeveralPersons = true;
    // In a person task the same map holds person ids. Person 44 is not listed and must keep its
    // rows in the tables checked here.
    task.personIdsByOperator[3] = {42, 43};
    Access::CleanUp(task, true);
    EXPECT_EQ(Column("SELECT UserID FROM ACS_DOOR_GROUP_USER"), QStringList{"44"});
    EXPECT_EQ(Column("SELECT UserCodeID FROM ACS_MULTICARD_USER"), QStringList{"44"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_FIRSTENTER_USER WHERE UserID = 42"), 0);

    // A failed change keeps the marks, and the views still reload.
    int refreshes = 0;
    // Connected only now, so that the deletion above is not counted and exactly one refresh is
    // expected from the failed change.
    QObject::connect(&Engine(), &Ambrel::RightManagerAnalyse::SignalRefreshPerson, &m_context, [&] { ++refreshes; });
    Exec("UPDATE ACS_DOOR_GROUP_USER SET OperatorType = 2");
    Ambrel::AcsDownRightTask change;
    change.TaskObjectType = Ambrel::AcsTaskObject_Person;
    change.TaskObjectID = 44;
    change.TaskObjectOperType = 2;
    Access::CleanUp(change, false);
    // The query selects the mark itself, so 2 is the value on the one row left and not a number of
    // rows.
    EXPECT_EQ(Count("SELECT OperatorType FROM ACS_DOOR_GROUP_USER"), 2);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(RightsFixture, ARulesTaskCommitsOnlyThatRulesMembers)
{
    // Rule 1 has an addition and a removal; the row of rule 2 shows whether the clean-up stays
    // within its rule.
    Exec("INSERT INTO ACS_FIRSTENTER_USER(FirstEnterCardID, UserID, OperatorType) VALUES(1, 5, 1), (1, 6, 3), (2, 7, "
         "1)");
    Exec("INSERT INTO ACS_ANTIPASS_USER(AntiPassID, UserID, OperatorType) VALUES(1, 5, 1), (1, 6, 2), (2, 7, 1)");
    Ambrel::AcsDownRightTask firstEnter;
    firstEnter.TaskObjectType = Ambrel::AcsTaskObject_FirstEnter;
    firstEnter.TaskObjectID = 1;
    Access::CleanUp(firstEnter, true);
    // Person 5 is committed to mark 0, 6 is deleted with its mark 3, and 7 belongs to rule 2.
    EXPECT_EQ(Column("SELECT UserID || ':' || OperatorType FROM ACS_FIRSTENTER_USER ORDER BY UserID"),
              QStringList({"5:0", "7:1"}));
    Ambrel::AcsDownRightTask antiPass;
    antiPass.TaskObjectType = Ambrel::AcsTaskObject_AntiPass;
    antiPass.TaskObjectID = 1;
    Access::CleanUp(antiPass, false);
    // This task failed: the addition of person 5 is taken back, yet the changed row of 6 goes from
    // mark 2 to 0.
    EXPECT_EQ(Column("SELECT UserID || ':' || OperatorType FROM ACS_ANTIPASS_USER ORDER BY UserID"),
              QStringList({"6:0", "7:1"}));
}

TEST_F(RightsFixture, AnErrorPictureIsCopiedOnlyFromThePersonFolderAndOnlyIntoTheTarget)
{
    const QString pictures = QGetPictureDirPath() + "/PersonPic/";
    WriteFile(pictures + "ann.jpg", "jpeg Ann");
    WriteFile(QGetPictureDirPath() + "/outside.jpg", "not a person's");
    const QString absolute = TempPath("absolute.jpg");
    WriteFile(absolute, "not a person's");
    const QString target = TempPath("errors");
    const QString beside = TempPath({});
    // Listed after absolute.jpg was written, so that any further file in the folder that holds the
    // target means a copy landed outside it.
    const QStringList besideBefore = QDir(beside).entryList(QDir::Files);

    // Only the part before the first bar counts as the picture: "..|ann.jpg" yields nothing
    // although ann.jpg exists, while "ann.jpg|part" is copied.
    const struct
    {
        QString picture;
        QString name;
        QStringList copied;
    } cases[] = {
        {"../outside.jpg", "Eve", {}},
        {"sub/../../outside.jpg", "Eve", {}},
        {absolute, "Eve", {}},
        {"..|ann.jpg", "Eve", {}},
        {"missing.jpg", "Eve", {}},
        {"ann.jpg|part", "Ann", {"P1_Ann_Send face data failure.jpg"}},
        // The name is the person's own text: it cannot lead the copy out of the target either.
        {"ann.jpg", "../../Ann", {"P1_.._.._Ann_Send face data failure.jpg"}},
    };
    for (const auto& c : cases) {
        // Each case starts without the target folder, so a copy has to create it, and a refused
        // picture gives an empty listing.
        QDir(target).removeRecursively();
        ULVOModel::_PERSON person;
        person.strUserId = "P1";
        person.strName = c.name;
        person.strPicture = c.picture;
        person.nFailureCode = JorvSdk::IJORVSDKAccessControl::kFaceFailed;
        Ambrel::ErrorPersonPictures::CopyPersonPicToTargetDir(person, target);
        const QStringList copied = QDir(target).entryList(QDir::Files);
        EXPECT_EQ(copied.size(), c.copied.size()) << c.picture.toStdString();
        for (const QString& name : c.copied)
            EXPECT_EQ(ReadFile(target + "/" + name), "jpeg Ann")
                << c.picture.toStdString() << " " << name.toStdString();
        EXPECT_EQ(QDir(beside).entryList(QDir::Files), besideBefore) << c.picture.toStdString();
    }

    // A name of 300 bytes is cut at a character so that the copy's name fits in 255, its reason kept whole.
    QDir(target).removeRecursively();
    ULVOModel::_PERSON longName;
    longName.strUserId = "P1";
    // Each of the 150 characters takes two bytes in UTF-8. The prefix "P1_" needs 3 bytes and the
    // reason with its extension 27, which leaves 225 for the name: room for 112 whole characters,
    // or 224 bytes.
    longName.strName = QString(150, QChar(0x00E9));
    longName.strPicture = "ann.jpg";
    longName.nFailureCode = JorvSdk::IJORVSDKAccessControl::kFaceFailed;
    Ambrel::ErrorPersonPictures::CopyPersonPicToTargetDir(longName, target);
    const QStringList copied = QDir(target).entryList(QDir::Files);
    ASSERT_EQ(copied.size(), 1);
    // The limit is in bytes, so the name is measured after conversion; the length of the QString
    // would count this character once instead of twice.
    EXPECT_LE(copied[0].toUtf8().size(), 255);
    EXPECT_TRUE(copied[0].startsWith("P1_" + QString(10, QChar(0x00E9)))) << copied[0].toStdString();
    // A whole character right before the reason shows that the cut did not split its two bytes.
    EXPECT_TRUE(copied[0].endsWith(QChar(0x00E9) + QStringLiteral("_Send face data failure.jpg")))
        << copied[0].toStdString();
    EXPECT_EQ(ReadFile(target + "/" + copied[0]), "jpeg Ann");
}
