#pragma once

#include "AlarmCtrl/AlarmLinks/AlarmLinkage.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/ChannelId.h"
#include "System/qsystem.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

#include <QDateTime>

/// A host with a camera (device 7) and an access controller (device 12, two doors), and the alarm manager attached
/// to its SDK without its linkage objects: each test makes those it tests, as the manager's factory would.
class LinkActionFixture : public HostFixture
{
protected:
    static constexpr qint64 kCamera = 7;
    static constexpr qint64 kController = 12;

    LinkActionFixture()
    {
        AlarmEventManager::SetLinkageFactory({});
        host::Device camera = host::Device::Camera("Gate camera");
        camera.id = kCamera;
        m_host.Devices().Add(camera);
        host::Device controller{"Door controller"};
        controller.id = kController;
        controller.type = DeviceType::AccessController;
        controller.port = 8012;
        controller.AddChannels(UnitType::Door, 2, "Door");
        m_host.Devices().Add(controller);
        m_host.Devices().Flush();
        EXPECT_EQ(Events()->Init(&m_host.Sdk()), 0);
    }

    ~LinkActionFixture() override
    {
        AlarmEventManager::FreeInstance();
        AlarmSchemeManager::FreeInstance();
        AlarmEventManager::SetLinkageFactory(&Ambrel::AlarmLinks::MakeAlarmLinkage);
    }

    static QSharedPointer<AlarmEventManager> Events() { return AlarmEventManager::Instance(); }
    static QSharedPointer<AlarmSchemeManager> Schemes() { return AlarmSchemeManager::Instance(); }
    static tagSystemSetting& Settings() { return QSystem::GetInstance()->m_SystemSetting; }
    static QString CameraSource() { return Ambrel::ChannelId::Video(kCamera, 0).ToText(); }
    static QString DoorSource(int door = 0) { return Ambrel::ChannelId{kController, UnitType::Door, 0, door}.ToText(); }

    /// Arms the source's alarm type with the scheme that `edit` shapes.
    template <typename Edit>
    static void Arm(const QString& source, int alarmType, Edit edit)
    {
        AlarmInfo scheme;
        scheme.bOpen = true;
        edit(scheme);
        ASSERT_EQ(Schemes()->ModifyAlarmScheme(AlarmTypeInfo(source, alarmType), scheme), 0);
    }

    /// An occurring alarm of the source as the dispatch hands it over.
    static AlarmEvent Alarm(const QString& source, int alarmType, const QDateTime& time = QDateTime::currentDateTime())
    {
        AlarmEvent event;
        event.typeInfo = AlarmTypeInfo(source, alarmType);
        event.strSdkChannelID = source;
        event.nAlarmStat = AlarmState::Occurring;
        event.dtAlarmTime = time;
        event.nAlarmTime = time.toSecsSinceEpoch();
        event.bSchemeActive = true;
        return event;
    }
};
