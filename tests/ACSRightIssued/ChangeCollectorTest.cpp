/*
 * Runs the change collector against seeded door groups, doors and memberships and checks which
 * membership rows come back. The collections share one result, read through Access::Users(), and
 * one statement text, read through Access::PendingSql(), so a check speaks of the calls made
 * before it and their order matters. What is picked depends on the OperatorType marks in the
 * tables: 0 is an unchanged row, 3 a removed one, and other values a change still to be issued.
 */
#include "RightsFixture.h"

#include "Common/Paths.h"
#include "Common/qcommon.h"
#include "support/Files.h"

namespace {

std::vector<unsigned long> Codes(const std::vector<Ambrel::AcsDownDeviceUser>& users)
{
    std::vector<unsigned long> codes;
    for (const auto& user : users)
        codes.push_back(user.PersonCode);
    return codes;
}

} // namespace

TEST_F(RightsFixture, CollectionsFindTheRowsTheirChangeConcerns)
{
    const qint64 device = AddController("A");
    const qint64 other = AddController("B");
    // The marks are the second argument for a group, the fourth for a door and the third for a
    // membership. Group 3 is itself removed though its door and member are unchanged, and group 2
    // hangs on its device by a removed door alone.
    AddDoorGroup(1, 0);
    AddDoorGroup(2, 0);
    AddDoorGroup(3, 3);
    AddDoor(1, device, 0, 0);
    AddDoor(2, other, 0, 3);
    AddDoor(3, device, 1, 0);
    AddMember(1, 10, 0);
    AddMember(1, 11, 1);
    AddMember(2, 12, 0);
    AddMember(3, 13, 0);
    AddMember(1, 14, 3);

    ASSERT_TRUE(Access::Changes().GetChangeUser());
    // Marks 1 and 3 both count as changes; persons 10, 12 and 13 have mark 0.
    EXPECT_EQ(Codes(Access::Users()), (std::vector<unsigned long>{11, 14}));

    // The whole device: never a removed membership, a removed group or a group reached only through a removed door.
    ASSERT_TRUE(Access::Changes().GetDeviceAllUser(device));
    // Person 14 drops out by the membership's mark 3, and 13 by the mark 3 of group 3, although
    // that group's door on this device is unchanged.
    EXPECT_EQ(Codes(Access::Users()), (std::vector<unsigned long>{10, 11}));
    ASSERT_TRUE(Access::Changes().GetDeviceAllUser(other));
    EXPECT_TRUE(Access::Users().empty());

    // Changed rows of unlisted persons come too, as long as their group has a door on a listed device.
    ASSERT_TRUE(Access::Changes().GetChangeUserByDeviceAndPersonInfo({static_cast<unsigned long>(device)}, {10}));
    EXPECT_EQ(Codes(Access::Users()), (std::vector<unsigned long>{10, 11, 14}));
    // A single person id is written as an equality. The three device ids below become an IN list,
    // whose exact spacing the check depends on.
    EXPECT_TRUE(Access::PendingSql().contains("A.UserID = 10"));
    ASSERT_TRUE(Access::Changes().GetChangeUserByDeviceAndPersonInfo({1, 2, 3}, {10, 11}));
    EXPECT_TRUE(Access::PendingSql().contains("D.DeviceID IN (1 ,2,3) ")) << Access::PendingSql().toStdString();

    // Fills the result with person 12 first, so that the next call shows what an empty person list
    // does: it succeeds and leaves both the rows and the statement as they were.
    ASSERT_TRUE(Access::Changes().GetChangeUser(std::vector<unsigned long>{12}, ULVOModel::RightUser_Modify));
    const QString before = Access::PendingSql();
    ASSERT_TRUE(Access::Changes().GetChangeUser(std::vector<unsigned long>{}, ULVOModel::RightUser_Modify));
    EXPECT_EQ(Codes(Access::Users()), std::vector<unsigned long>{12});
    EXPECT_EQ(Access::PendingSql(), before);
    for (const auto& empty : {std::vector<unsigned long>{}}) {
        // An empty device list behaves differently from the empty person list above: it succeeds
        // too, but clears the rows.
        ASSERT_TRUE(Access::Changes().GetChangeUserByDeviceAndPersonInfo(empty, {10}));
        EXPECT_TRUE(Access::Users().empty());
    }
    // Puts a row back, because the result is already empty here and the next check could otherwise
    // pass without the call clearing anything.
    ASSERT_TRUE(Access::Changes().GetChangeUser(std::vector<unsigned long>{12}, ULVOModel::RightUser_Modify));
    ASSERT_TRUE(Access::Changes().GetChangeUserByDeviceAndFirstCardInfo({device}, 0));
    EXPECT_TRUE(Access::Users().empty());
}

TEST_F(RightsFixture, OneGroupCollectsOnlyItsOwnRowsWhereGroupsShareADevice)
{
    const qint64 device = AddController("A");
    AddDoorGroup(1, 0);
    AddDoorGroup(2, 0);
    AddDoor(1, device, 0, 0);
    AddDoor(2, device, 1, 0);
    AddMember(1, 10, 1);
    AddMember(2, 10, 1);
    // Reads the group of each collected row, since person 10 is in both groups and the person code
    // could not tell the rows apart.
    const auto groups = [] {
        std::vector<unsigned long> ids;
        for (const auto& user : Access::Users())
            ids.push_back(user.DoorGroupID);
        return ids;
    };

    ASSERT_TRUE(Access::Changes().GetChangeUserFromDoorGroup(1, false));
    EXPECT_EQ(groups(), std::vector<unsigned long>{1});
    // The list form takes every group of the members that has a door on the listed groups' devices.
    ASSERT_TRUE(Access::Changes().GetChangeUserFromDoorGroup(std::vector<unsigned long>{1}, false));
    EXPECT_EQ(groups(), (std::vector<unsigned long>{1, 2}));
    // Listed persons within one group: only that group's own rows.
    ASSERT_TRUE(Access::Changes().GetChangeUserByPersonAndDoorGroupInfo({10}, 2));
    EXPECT_EQ(groups(), std::vector<unsigned long>{2});

    // Only changed: nothing while the group has no changed door.
    ASSERT_TRUE(Access::Changes().GetChangeUserFromDoorGroup(1, true));
    EXPECT_TRUE(Access::Users().empty());
    Exec("UPDATE ACS_DOOR_GROUP_DOOR SET OperatorType = 2 WHERE DoorGroupID = 1");
    ASSERT_TRUE(Access::Changes().GetChangeUserFromDoorGroup(1, true));
    EXPECT_EQ(groups(), std::vector<unsigned long>{1});
}

TEST_F(RightsFixture, ARejectedPersonQueryReportsFailureAndIssuesNothing)
{
    EXPECT_FALSE(Access::GetChangeUserBySql("SELECT nothing FROM nowhere", ULVOModel::RightUser_Modify));
    EXPECT_TRUE(Access::Users().empty());

    const qint64 device = AddController("A");
    AddDoorGroup(1, 0);
    AddDoor(1, device, 0, 0);
    AddPerson(10, "Al");
    AddMember(1, 10, 2);
    // Renaming the table makes the person query fail inside the engine. The issue must then return
    // false, leave the engine idle and keep the membership's mark 2, so that the change is still
    // pending.
    Exec("ALTER TABLE ACS_OWNER_FACEDATA RENAME TO ACS_OWNER_FACEDATA_GONE");
    EXPECT_FALSE(Engine().RightDataDownPersonChange(10, ULVOModel::RightUser_Modify));
    EXPECT_FALSE(Engine().IsBusy());
    EXPECT_EQ(Count("SELECT OperatorType FROM ACS_DOOR_GROUP_USER"), 2);
}

TEST_F(RightsFixture, PersonRowsCarryThePersonAsTheChangeKindWantsIt)
{
    const QString folder = QGetPictureDirPath() + "/PersonPic/";
    WriteFile(folder + "b.jpg", "b");
    WriteFile(TempPath("outside.jpg"), "x");
    AddDoorGroup(1, 0, 6);
    // Only b.jpg of the listed pictures may survive: a.jpg was never written, one entry is empty,
    // and the last two point outside the person folder.
    Exec("INSERT INTO ACM_owner(OWNER_CODE, OWNER_ID, OWNER_Name, TYPE, CARD_STATE, OPENDOORPWD, OWNER_PIC) VALUES(5, "
         "'P5', 'Zoe', 2, 3, '1234', 'a.jpg||b.jpg|../outside.jpg|/etc/passwd')");
    AddMember(1, 5, 1);
    struct Case
    {
        ULVOModel::RightUserOperatorType_e kind;
        int cardState;
        int operatorType;
    };
    // The card state follows the kind of change rather than the stored 3: a freeze gives 1 and a
    // lost card 2. The row keeps its membership mark 1 except for a deletion, which turns it into
    // 3.
    for (const Case& test : {Case{ULVOModel::RightUser_Add, 1, 1}, Case{ULVOModel::RightUser_Unfreeze, 0, 1},
                             Case{ULVOModel::RightUser_LossCard, 2, 1}, Case{ULVOModel::RightUser_Freeze, 1, 1},
                             Case{ULVOModel::RightUser_Delete, 3, 3}}) {
        ASSERT_TRUE(Access::Changes().GetChangeUser(std::vector<unsigned long>{5}, test.kind));
        ASSERT_EQ(Access::Users().size(), 1u);
        const auto& row = Access::Users()[0];
        EXPECT_EQ(row.nCardState, test.cardState) << test.kind;
        EXPECT_EQ(row.OperatorType, test.operatorType) << test.kind;
        EXPECT_EQ(row.strPictures, QCommon::PatchPath(folder, "b.jpg"));
        EXPECT_TRUE(row.strOpenDoorPassword.isEmpty());
        EXPECT_FALSE(row.bPersonType);
        EXPECT_EQ(row.TimeZoneID, 6u);
        EXPECT_EQ(row.doorGroups, std::vector<unsigned long>{1});
    }
}
