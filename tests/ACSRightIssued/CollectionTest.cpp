/*
 * Checks the two collections an issue is built from: the membership rows to send, and the devices
 * with a door mask for each group. The calls go through Access, and most results are read back
 * from the shared lists Access::Users() and Access::Devices(), so each check relies on the calls
 * made before it. The last test instead passes its own lists to the filtering and needs no tables.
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

// The seeded rows differ in where the removal mark 3 sits: on a membership (person 14), on a group
// (3) or on a door (the one of group 2). Each collection treats these differently.
TEST_F(RightsFixture, CollectionsFindTheRowsTheirChangeConcerns)
{
    const qint64 device = AddController("A");
    const qint64 other = AddController("B");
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

    ASSERT_TRUE(Access::GetChangeUser());
    // Only the membership's mark matters here: 11 is an addition and 14 a removal, while 13 is
    // left out although the group itself is removed.
    EXPECT_EQ(Codes(Access::Users()), (std::vector<unsigned long>{11, 14}));

    // The whole device: never a removed membership, a removed group or a group reached only through a removed door.
    ASSERT_TRUE(Access::GetDeviceAllUser(device));
    EXPECT_EQ(Codes(Access::Users()), (std::vector<unsigned long>{10, 11}));
    ASSERT_TRUE(Access::GetDeviceAllUser(other));
    // Person 12 has an unchanged membership in an unchanged group, but that group's only door has
    // mark 3.
    EXPECT_TRUE(Access::Users().empty());

    // Changed rows of unlisted persons come too, as long as their group has a door on a listed device.
    ASSERT_TRUE(Access::GetChangeUserByDeviceAndPersonInfo({static_cast<unsigned long>(device)}, {10}));
    // Only 10 was listed; 11 and 14 join through their marks 1 and 3, because group 1 has a door
    // on the device. Person 13 has mark 0 and is not listed.
    EXPECT_EQ(Codes(Access::Users()), (std::vector<unsigned long>{10, 11, 14}));
    EXPECT_TRUE(Access::PendingSql().contains("A.UserID = 10"));
    ASSERT_TRUE(Access::GetChangeUserByDeviceAndPersonInfo({1, 2, 3}, {10, 11}));
    EXPECT_TRUE(Access::PendingSql().contains("D.DeviceID IN (1 ,2,3) ")) << Access::PendingSql().toStdString();

    ASSERT_TRUE(Access::GetChangeUser({12}, ULVOModel::RightUser_Modify));
    const QString before = Access::PendingSql();
    // An empty person list is a successful call that touches nothing. The former row and statement
    // stay, so a caller cannot take the rows that remain for the answer to this call.
    ASSERT_TRUE(Access::GetChangeUser({}, ULVOModel::RightUser_Modify));
    EXPECT_EQ(Codes(Access::Users()), std::vector<unsigned long>{12});
    EXPECT_EQ(Access::PendingSql(), before);
    for (const auto& empty : {std::vector<unsigned long>{}}) {
        // With no device listed the rows are cleared, even though a person is.
        ASSERT_TRUE(Access::GetChangeUserByDeviceAndPersonInfo(empty, {10}));
        EXPECT_TRUE(Access::Users().empty());
    }
    // Restores a row so that the emptiness expected next has to come from the call itself.
    ASSERT_TRUE(Access::GetChangeUser({12}, ULVOModel::RightUser_Modify));
    ASSERT_TRUE(Access::GetChangeUserByDeviceAndFirstCardInfo({device}, 0));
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
    // Both groups hold person 10, so only the group number shows which row was collected.
    const auto groups = [] {
        std::vector<unsigned long> ids;
        for (const auto& user : Access::Users())
            ids.push_back(user.DoorGroupID);
        return ids;
    };

    ASSERT_TRUE(Access::GetChangeUserFromDoorGroup(1, false));
    EXPECT_EQ(groups(), std::vector<unsigned long>{1});
    // The list form takes every group of the members that has a door on the listed groups' devices.
    ASSERT_TRUE(Access::GetChangeUserFromDoorGroups({1}, false));
    EXPECT_EQ(groups(), (std::vector<unsigned long>{1, 2}));

    // Only changed: nothing while the group has no changed door.
    ASSERT_TRUE(Access::GetChangeUserFromDoorGroup(1, true));
    EXPECT_TRUE(Access::Users().empty());
    Exec("UPDATE ACS_DOOR_GROUP_DOOR SET OperatorType = 2 WHERE DoorGroupID = 1");
    ASSERT_TRUE(Access::GetChangeUserFromDoorGroup(1, true));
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
    // The rename leaves the person query without a table it reads, so that the failure arises
    // inside a whole issue and not only in a direct call.
    Exec("ALTER TABLE ACS_OWNER_FACEDATA RENAME TO ACS_OWNER_FACEDATA_GONE");
    EXPECT_FALSE(Engine().RightDataDownPersonChange(10, ULVOModel::RightUser_Modify));
    EXPECT_FALSE(Engine().IsBusy());
    // The mark must outlive the failed issue; at 0 the change would count as done and would not be
    // collected again.
    EXPECT_EQ(Count("SELECT OperatorType FROM ACS_DOOR_GROUP_USER"), 2);
}

TEST_F(RightsFixture, PersonRowsCarryThePersonAsTheChangeKindWantsIt)
{
    const QString folder = QGetPictureDirPath() + "/PersonPic/";
    // Of the listed pictures, b.jpg is the only one written to the person folder.
    WriteFile(folder + "b.jpg", "b");
    WriteFile(TempPath("outside.jpg"), "x");
    AddDoorGroup(1, 0, 6);
    Exec("INSERT INTO ACM_owner(OWNER_CODE, OWNER_ID, OWNER_Name, TYPE, CARD_STATE, OPENDOORPWD, OWNER_PIC) VALUES(5, "
         "'P5', 'Zoe', 2, 3, '1234', 'a.jpg||b.jpg|../outside.jpg|/etc/passwd')");
    AddMember(1, 5, 1);
    struct Case
    {
        ULVOModel::RightUserOperatorType_e kind;
        int cardState;
        int operatorType;
    };
    // The stored card state 3 and the membership mark 1 are the same for each kind, so the
    // differences in the rows come from the kind alone.
    for (const Case& test : {Case{ULVOModel::RightUser_Add, 1, 1}, Case{ULVOModel::RightUser_Unfreeze, 0, 1},
                             Case{ULVOModel::RightUser_LossCard, 2, 1}, Case{ULVOModel::RightUser_Freeze, 1, 1},
                             Case{ULVOModel::RightUser_Delete, 3, 3}}) {
        ASSERT_TRUE(Access::GetChangeUser({5}, test.kind));
        ASSERT_EQ(Access::Users().size(), 1u);
        const auto& row = Access::Users()[0];
        EXPECT_EQ(row.nCardState, test.cardState) << test.kind;
        EXPECT_EQ(row.OperatorType, test.operatorType) << test.kind;
        // The one picture that is left comes back as a full path, without bars for the dropped
        // entries.
        EXPECT_EQ(row.strPictures, QCommon::PatchPath(folder, "b.jpg"));
        EXPECT_TRUE(row.strOpenDoorPassword.isEmpty());
        EXPECT_FALSE(row.bPersonType);
        // The time zone comes from the door group, which was added with 6, and not from the
        // person.
        EXPECT_EQ(row.TimeZoneID, 6u);
        EXPECT_EQ(row.doorGroups, std::vector<unsigned long>{1});
    }
}

TEST_F(RightsFixture, DoorMasksHoldEachGroupsDoorsOnEachDevice)
{
    const qint64 device = AddController("A");
    const qint64 empty = AddController("Empty");
    AddDoorGroup(1, 0, 4);
    // The doors try the limits of a mask of 128 characters: 0 and 127 are its ends, 128 and -1
    // fall outside and are dropped, and 5 is removed by its mark 3. Two ones remain.
    AddDoor(1, device, 0, 1);
    AddDoor(1, device, 5, 3);
    AddDoor(1, device, 127, 1);
    AddDoor(1, device, 128, 1);
    AddDoor(1, device, -1, 1);
    m_host.Logic().SetWeekTimeZones(device, {{4, 3, 0}, {255, 9, 9}});
    std::vector<Ambrel::AcsDownDevice> devices;
    // No device was added as 999; it is skipped without failing the call. The controller without
    // doors stays in the list, with no masks.
    ASSERT_TRUE(Access::GetDevices(devices, {device, empty, 999}));
    ASSERT_EQ(devices.size(), 2u);
    const QString mask = devices[0].doorMasks.at(1);
    EXPECT_EQ(mask.size(), 128);
    EXPECT_EQ(mask.count('1'), 2);
    EXPECT_EQ(mask[0], '1');
    EXPECT_EQ(mask[5], '0');
    EXPECT_EQ(mask[127], '1');
    EXPECT_EQ(devices[0].groupTimeZones.at(1), 4);
    EXPECT_EQ(devices[0].weekTimeZones.at(4), "03");
    // Zone 255 is written with its own number and ignores the two nines it was given, whereas zone
    // 4 takes the 3.
    EXPECT_EQ(devices[0].weekTimeZones.at(255), "0255");
    EXPECT_EQ(devices[0].strDeviceName, "A");
    EXPECT_TRUE(devices[1].doorMasks.empty());
    // Only a listed device carries its name; the gathered ones leave it empty.
    for (const bool oneGroup : {false, true}) {
        ASSERT_TRUE(oneGroup ? Access::GetAllDevice(1) : Access::GetAllDevice());
        ASSERT_EQ(Access::Devices().size(), 2u);
        for (const auto& gathered : Access::Devices())
            EXPECT_TRUE(gathered.strDeviceName.isEmpty()) << oneGroup;
    }

    // An empty request succeeds and clears what the gathering just above left in the list.
    ASSERT_TRUE(Access::GetChangeDevice({}));
    EXPECT_TRUE(Access::Devices().empty());
    // Here the caller's own list is cleared; it still held the two devices from the start of the
    // test.
    Access::GetDeviceFromDoorGroup(devices, {});
    EXPECT_TRUE(devices.empty());
}

TEST_F(RightsFixture, WhileGatheringAFaceDeviceIsListedOncePerFaceDatabase)
{
    const qint64 recorder = AddController("Recorder", DeviceType::NetworkRecorder);
    const qint64 lock = AddController("Lock", DeviceType::SmartLock);
    // These traits are what the face kind 5, expected of the lock below, goes with.
    m_host.AcsTree().SetTraits(lock, {false, false, true});
    AddDoorGroup(1, 0);
    // The recorder's rows name db1 twice and db2 once, so that one database is repeated and
    // another begins afterwards.
    AddDoor(1, recorder, 0, 1, "db1");
    AddDoor(1, recorder, 1, 1, "db1");
    AddDoor(1, recorder, 2, 1, "db2");
    AddDoor(1, lock, 0, 1);

    Access::SetGathering(true);
    ASSERT_TRUE(Access::GetAllDevice(1));
    Access::SetGathering(false);
    std::vector<QString> databases;
    for (const auto& device : Access::Devices()) {
        if (device.DeviceID == recorder)
            databases.push_back(device.FaceDataBaseID + ":" + device.doorMasks.at(1).left(3));
        else
            EXPECT_EQ(device.nFaceKind, 5);
    }
    // A later row of a database already listed fills the record that the next database is listed with.
    EXPECT_EQ(databases, (std::vector<QString>{"db1:100", "db2:011"}));

    // With the gathering state off again the recorder is one entry, which ends up with the
    // database of its last door row.
    ASSERT_TRUE(Access::GetAllDevice(1));
    EXPECT_EQ(Access::Devices().size(), 2u);
    EXPECT_EQ(Access::Devices()[0].FaceDataBaseID, "db2");
}

TEST_F(RightsFixture, FilteringKeepsTheDevicesThatHoldAPersonsGroup)
{
    std::vector<Ambrel::AcsDownDevice> devices(3);
    for (int index = 0; index < 3; ++index) {
        // These ids do not fit in 32 bits, so a comparison of shortened ids would not match them.
        devices[index].DeviceID = 5000000000LL + index;
        devices[index].doorMasks[index + 1] = "1";
    }
    std::vector<Ambrel::AcsDownDeviceUser> users(2);
    users[0].DoorGroupID = 1;
    users[1].DoorGroupID = 3;
    auto all = devices;
    // A device id of 0 sets no limit. Groups 1 and 3 have persons, so the first and third devices
    // stay and the one that holds only group 2 goes.
    Access::FilterDevice(all, users, 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].DeviceID, 5000000002LL);
    auto one = devices;
    // With an id given, a device must both hold a person's group and be that device; the first one
    // meets only the former condition.
    Access::FilterDevice(one, users, 5000000002LL);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].DeviceID, 5000000002LL);

    Ambrel::AcsAntiPassBack rule;
    char flags[4] = {};
    Access::AntiPassDoors(rule, 2, flags);
    EXPECT_EQ(flags[0], 0);
    // With these routes the argument 3 sets nothing, while 2 sets the first two flags. The array
    // is reused, so the calls expected to leave it at zero come before the one that fills it.
    rule.routes = {{1}, {4}};
    Access::AntiPassDoors(rule, 3, flags);
    EXPECT_EQ(flags[0] + flags[1], 0);
    Access::AntiPassDoors(rule, 2, flags);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 1);
}
