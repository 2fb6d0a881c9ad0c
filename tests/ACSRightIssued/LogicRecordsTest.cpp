#include "RightsFixture.h"

#include "ACSRightIssued/private/LogicRecords.h"
#include "ULVOLogic/ILogicModule.h"

TEST_F(RightsFixture, RulesAreHandedToTheLogicModuleInItsForm)
{
    const qint64 device = AddController("A");
    m_host.Logic().SetWeekTimeZones(device, {{6, 3, 0}});
    Ambrel::AcsAntiPassBack antiPass;
    antiPass.routes = {{1, 2}, {4}};
    antiPass.bEnable = true;
    antiPass.TimeZoneID = 6;
    antiPass.DeviceID = device;
    antiPass.strName = "Lobby";
    ULVOLogic::tagRepeatEnterRoute route;
    Ambrel::LogicRecords::TranAntiPassBackToLogicInfo(antiPass, route);
    ASSERT_EQ(route.routes.size(), 2u);
    EXPECT_EQ(route.routes[0].doors, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(route.routes[1].doorCount, 1);
    EXPECT_TRUE(route.enable);
    EXPECT_EQ(route.timeSection, 2);
    EXPECT_EQ(route.name, "Lobby");

    Ambrel::AcsMultiDoorLock interlock;
    interlock.queues = {{1, 3}};
    interlock.nEnable = 1;
    interlock.OperatorType = Ambrel::OperatorRight_Delete;
    interlock.TimeZoneID = 255;
    ULVOLogic::tagABLockRoute lock;
    Ambrel::LogicRecords::TranABLockRouteToLogicInfo(interlock, lock);
    EXPECT_EQ(lock.routes.at(0).doors, (std::vector<int>{1, 3}));
    EXPECT_FALSE(lock.enable);
    EXPECT_EQ(lock.timeSection, -1);
}
