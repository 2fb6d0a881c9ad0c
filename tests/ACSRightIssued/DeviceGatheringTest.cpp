/*
 * Exercises the gathering of devices for an issue: which devices are listed, the door mask each
 * group gets on them, and when their schedules are asked for. Door and group rows are seeded
 * through the fixture, while time zones and device traits come from the host it holds. Gathering
 * calls fill the list behind Access::Devices() and replace what was there, whereas the static
 * helpers work on the list they are given.
 */
#include "RightsFixture.h"

TEST_F(RightsFixture, DoorMasksHoldEachGroupsDoorsOnEachDevice)
{
    const qint64 device = AddController("A");
    const qint64 empty = AddController("Empty");
    AddDoorGroup(1, 0, 4);
    // Doors 0 and 127 are the first and last positions of the mask. 5 is left out for its mark 3,
    // and 128 and -1 because they have no position in it.
    AddDoor(1, device, 0, 1);
    AddDoor(1, device, 5, 3);
    AddDoor(1, device, 127, 1);
    AddDoor(1, device, 128, 1);
    AddDoor(1, device, -1, 1);
    m_host.Logic().SetWeekTimeZones(device, {{4, 3, 0}, {255, 9, 9}});
    std::vector<Ambrel::AcsDownDevice> devices;
    ASSERT_TRUE(Access::Gathering().GetDevices(devices, {device, empty, 999}, 0, true));
    // The unknown id 999 gives no entry and no failure, so the result can be shorter than the
    // request; the order of the others is kept.
    ASSERT_EQ(devices.size(), 2u);
    const QString mask = devices[0].doorMasks.at(1);
    EXPECT_EQ(mask.size(), 128);
    EXPECT_EQ(mask.count('1'), 2);
    EXPECT_EQ(mask[0], '1');
    EXPECT_EQ(mask[5], '0');
    EXPECT_EQ(mask[127], '1');
    EXPECT_EQ(devices[0].groupTimeZones.at(1), 4);
    EXPECT_EQ(devices[0].weekTimeZones.at(4), "03");
    // The entry for zone 255 does not take over the nines set for it, but carries the zone's own
    // number.
    EXPECT_EQ(devices[0].weekTimeZones.at(255), "0255");
    EXPECT_EQ(devices[0].strDeviceName, "A");
    EXPECT_TRUE(devices[1].doorMasks.empty());
    // Only a listed device carries its name; the gathered ones leave it empty.
    for (const bool oneGroup : {false, true}) {
        ASSERT_TRUE(oneGroup ? Access::Gathering().GetAllDevice(1, 0) : Access::Gathering().GetAllDevice(0));
        // Both forms list the controller without doors too, even when only one group is asked for.
        ASSERT_EQ(Access::Devices().size(), 2u);
        for (const auto& gathered : Access::Devices())
            EXPECT_TRUE(gathered.strDeviceName.isEmpty()) << oneGroup;
    }

    ASSERT_TRUE(Access::Gathering().GetChangeDevice({}));
    EXPECT_TRUE(Access::Devices().empty());
    Ambrel::DeviceGathering::GetDeviceFromDoorGroup(devices, {});
    EXPECT_TRUE(devices.empty());
}

TEST_F(RightsFixture, WhileGatheringAFaceDeviceIsListedOncePerFaceDatabase)
{
    const qint64 recorder = AddController("Recorder", DeviceType::NetworkRecorder);
    const qint64 lock = AddController("Lock", DeviceType::SmartLock);
    m_host.AcsTree().SetTraits(lock, {false, false, true});
    AddDoorGroup(1, 0);
    AddDoor(1, recorder, 0, 1, "db1");
    AddDoor(1, recorder, 1, 1, "db1");
    AddDoor(1, recorder, 2, 1, "db2");
    AddDoor(1, lock, 0, 1);

    // The state stays on until it is switched off, and it decides whether a recorder is split by
    // database; the call after the loop needs it off.
    Access::Gathering().SetGathering(true);
    ASSERT_TRUE(Access::Gathering().GetAllDevice(1, 0));
    Access::Gathering().SetGathering(false);
    std::vector<QString> databases;
    for (const auto& device : Access::Devices()) {
        if (device.DeviceID == recorder)
            databases.push_back(device.FaceDataBaseID + ":" + device.doorMasks.at(1).left(3));
        else
            EXPECT_EQ(device.nFaceKind, 5);
    }
    // A later row of a database already listed fills the record that the next database is listed with.
    EXPECT_EQ(databases, (std::vector<QString>{"db1:100", "db2:011"}));

    ASSERT_TRUE(Access::Gathering().GetAllDevice(1, 0));
    EXPECT_EQ(Access::Devices().size(), 2u);
    EXPECT_EQ(Access::Devices()[0].FaceDataBaseID, "db2");
}

TEST_F(RightsFixture, FilteringKeepsTheDevicesThatHoldAPersonsGroup)
{
    std::vector<Ambrel::AcsDownDevice> devices(3);
    for (int index = 0; index < 3; ++index) {
        devices[index].DeviceID = 5000000000LL + index;
        devices[index].doorMasks[index + 1] = "1";
    }
    std::vector<Ambrel::AcsDownDeviceUser> users(2);
    users[0].DoorGroupID = 1;
    users[1].DoorGroupID = 3;
    auto all = devices;
    // Without a device id the groups alone decide: group 2 has no person, so the middle device is
    // dropped.
    Ambrel::DeviceGathering::filterDevice(all, users, 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].DeviceID, 5000000002LL);
    auto one = devices;
    Ambrel::DeviceGathering::filterDevice(one, users, 5000000002LL);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].DeviceID, 5000000002LL);

    Ambrel::AcsAntiPassBack rule;
    // One array serves the three calls, and the one that sets flags comes last, so that no earlier
    // ones can disturb the checks for zero.
    char flags[4] = {};
    Ambrel::DeviceGathering::GeAntiPassBackUserDoorID(&rule, 2, flags);
    EXPECT_EQ(flags[0], 0);
    rule.routes = {{1}, {4}};
    Ambrel::DeviceGathering::GeAntiPassBackUserDoorID(&rule, 3, flags);
    EXPECT_EQ(flags[0] + flags[1], 0);
    Ambrel::DeviceGathering::GeAntiPassBackUserDoorID(&rule, 2, flags);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 1);
}

TEST_F(RightsFixture, ChangedDevicesAreFoundByTheLowHalfOfTheirIdOrByTheWholeId)
{
    host::Device wide;
    wide.name = "Wide";
    wide.type = DeviceType::AccessController;
    // The whole id is 12884901905, which a 32-bit number cannot hold; cut to its low 32 bits it is
    // 17.
    wide.id = (qint64(3) << 32) + 17; // its low half is 17
    m_host.Devices().Add(wide);
    host::Device other = wide;
    other.name = "Other";
    // The high half is the same as that of the first device, so only the low halves 17 and 18 tell
    // the two apart.
    other.id = (qint64(3) << 32) + 18;
    m_host.Devices().Add(other);
    AddDoorGroup(1);
    AddDoor(1, wide.id, 2);
    const auto found = [] {
        std::vector<qint64> ids;
        for (const auto& device : Access::Devices())
            ids.push_back(device.DeviceID);
        return ids;
    };
    ASSERT_TRUE(Access::Gathering().GetChangeDevice(std::vector<unsigned long>{17}));
    ASSERT_EQ(found(), std::vector<qint64>{wide.id});
    // The mask is found under the whole id too: the door was added at position 2 of the wide
    // device.
    EXPECT_EQ(Access::Devices().front().doorMasks.at(1).indexOf('1'), 2);
    // Where unsigned long has 32 bits the cast keeps just 18, which matches by the low half; where
    // it has 64 the whole id is passed and matched. The device has no door and is still listed.
    ASSERT_TRUE(Access::Gathering().GetChangeDevice(std::vector<unsigned long>{static_cast<unsigned long>(other.id)}));
    EXPECT_EQ(found(), std::vector<qint64>{other.id});
}

TEST_F(RightsFixture, DoorRightsAskForEveryDevicesTimeZonesBeforeTheDoorRowsAndTheHolidayPlansAfter)
{
    const qint64 first = AddController("A");
    const qint64 second = AddController("B");
    AddDoorGroup(1);
    AddDoor(1, first, 0);
    // The host's record of questions only grows, so the helper notes its size before the call and
    // returns what was added after it. Earlier gatherings therefore do not show up in the answer.
    const auto asked = [&](auto gather) {
        const size_t before = m_host.Logic().ScheduleQuestions().size();
        gather();
        const auto all = m_host.Logic().ScheduleQuestions();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    };
    const std::string a = std::to_string(first);
    const std::string b = std::to_string(second);
    // Every device's weekly time zones, then the door rows, then every device's holiday plans.
    EXPECT_EQ(asked([] { Access::Gathering().GetAllDevice(0); }),
              (std::vector<std::string>{"zones:" + a, "zones:" + b, "plans:" + a, "plans:" + b}));
    // One group's gathering asks for both while it sets each device up.
    EXPECT_EQ(asked([] { Access::Gathering().GetAllDevice(1, 0); }),
              (std::vector<std::string>{"zones:" + a, "plans:" + a, "zones:" + b, "plans:" + b}));
}
