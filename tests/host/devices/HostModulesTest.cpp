#include "support/HostFixture.h"
#include "support/Wait.h"

#include <mutex>
#include <thread>

namespace {

using HostModules = HostFixture;

struct DoorAnswers : ULVOLogic::IULVOLogicObserver
{
    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override
    {
        const std::lock_guard lock(mutex);
        if (event->type == ULVOLogic::ULVOLOGIC_EVENT_DOOR_OPENED)
            answers.emplace_back(event->deviceId, event->channel, std::this_thread::get_id());
        return 0;
    }
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent*) override { return 0; }

    std::mutex mutex;
    std::vector<std::tuple<qint64, int, std::thread::id>> answers;
};

TEST_F(HostModules, ADoorOpensOnItsControllerAndIsAnsweredOnTheLogicThread)
{
    host::Device controller{"Door controller"};
    controller.type = DeviceType::AccessController;
    controller.AddChannels(UnitType::Door, 2, "Door");
    const qint64 id = m_host.Devices().Add(controller);
    DoorAnswers observer;
    m_host.Logic().AddObserver(&observer);

    EXPECT_EQ(m_host.Doors().OpenDoor(id, 1, 0, ""), 0);
    EXPECT_EQ(m_host.Doors().OpenDoor(id, 2, 0, ""), -1) << "no such door";
    EXPECT_EQ(m_host.Doors().OpenDoor(id + 1, 0, 0, ""), -1) << "no such device";
    m_host.Devices().SetOnline(id, false);
    EXPECT_EQ(m_host.Doors().OpenDoor(id, 0, 0, ""), -1) << "offline";
    m_host.Logic().Flush();
    m_host.Logic().RemoveObserver(&observer);

    ASSERT_EQ(observer.answers.size(), 1u);
    EXPECT_EQ(std::get<0>(observer.answers[0]), id);
    EXPECT_EQ(std::get<1>(observer.answers[0]), 1);
    EXPECT_NE(std::get<2>(observer.answers[0]), std::this_thread::get_id());
    EXPECT_EQ(m_host.Doors().OpenedDoors(), (std::vector<std::pair<qint64, int>>{{id, 1}}));
}

TEST_F(HostModules, OnlyAnOnlineCameraIsTurnedToAPreset)
{
    const QString camera = AddCamera("Gate");
    const std::string id = camera.toStdString();
    EXPECT_EQ(m_host.Ptz().CheckPtzRight(id.c_str(), KWX::IPtzComponent::kGotoPreset), 0);
    EXPECT_EQ(m_host.Ptz().GotoPreset(id.c_str(), 3, ""), 0);
    EXPECT_EQ(m_host.Ptz().GotoPreset(id.c_str(), 0, ""), -1);
    EXPECT_EQ(m_host.Ptz().CurrentPreset(id), 3);
    EXPECT_EQ(m_host.Ptz().CheckPtzRight("9$1$0$0", KWX::IPtzComponent::kGotoPreset), -1);
    EXPECT_EQ(m_host.Ptz().CheckPtzRight(camera.section('$', 0, 2).toUtf8().constData(), 4), -1);
    m_host.Devices().SetOnline(camera.section('$', 0, 0).toLongLong(), false);
    EXPECT_EQ(m_host.Ptz().CheckPtzRight(id.c_str(), KWX::IPtzComponent::kGotoPreset), -1);
}

TEST_F(HostModules, AlarmOutputsAnswerWhetherTheirDeviceTookTheCommand)
{
    host::Device camera = host::Device::Camera("Gate");
    camera.AddChannels(UnitType::AlarmOutput, 1, "Siren");
    const qint64 cameraId = m_host.Devices().Add(camera);
    host::Device panel{"Panel"};
    panel.type = DeviceType::AlarmHost;
    panel.AddChannels(UnitType::AlarmOutput, 1, "Bell");
    const qint64 panelId = m_host.Devices().Add(panel);
    host::DeviceManager& devices = m_host.Devices();

    EXPECT_EQ(devices.SetAlarmOutState(cameraId, 0, true), 0);
    EXPECT_TRUE(devices.IsAlarmOutOn(cameraId, 0));
    EXPECT_EQ(devices.SetAlarmOutState(cameraId, 1, true), -1) << "no such output";
    EXPECT_EQ(devices.SetAlarmOutState(panelId, 0, true), -1) << "an alarm host is configured instead";

    ULVOLogic::AlarmOutConfig bell;
    ASSERT_EQ(devices.GetAlarmHostOutConfig(panelId, bell), 0);
    EXPECT_EQ(bell.name, "Bell 1");
    EXPECT_EQ(bell.state, ULVOLogic::AlarmOutConfig::kClosed);
    bell.state = ULVOLogic::AlarmOutConfig::kOpen;
    EXPECT_EQ(devices.SetAlarmHostOutConfig(panelId, bell), 0);
    EXPECT_TRUE(devices.IsAlarmOutOn(panelId, 0));

    devices.SetOnline(cameraId, false);
    devices.SetOnline(panelId, false);
    EXPECT_EQ(devices.SetAlarmOutState(cameraId, 0, false), -1);
    EXPECT_EQ(devices.GetAlarmHostOutConfig(panelId, bell), -1);
    EXPECT_TRUE(devices.IsAlarmOutOn(cameraId, 0));
    EXPECT_EQ(devices.AlarmOutCommands(cameraId), 1);
}

} // namespace
