#pragma once

#include "ULVOModel/ACSTreeModelExpand.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "VeskPluginAPI/IMoudleManager.h"
#include "host/ServiceDirectory.h"
#include "host/alarmlog/AlarmLogStore.h"
#include "host/devices/DeviceManager.h"
#include "host/devices/HostModules.h"
#include "host/devices/LogicModule.h"
#include "host/layouts/SplitTable.h"
#include "host/media/MediaComponents.h"
#include "host/sdk/SdkEntity.h"
#include "host/users/OperationLog.h"
#include "host/users/UserStore.h"

namespace host {

/// Builds and owns all that a host hands to the library. It must outlive every object of the library that uses it.
/// It starts with no devices and nobody logged in.
class Host
{
public:
    Host();
    Q_DISABLE_COPY(Host)

    /// For QSystem::InitAmbrel. The program adds what only it has, such as its main window.
    VeskPluginAPI::IMoudleManager& Modules() { return m_modules; }
    /// The same services, for a plug-in service registry.
    VeskPluginAPI::IKIVManager& Services() { return m_services; }

    DeviceManager& Devices() { return m_devices; }
    LogicModule& Logic() { return m_logic; }
    PtzModule& Ptz() { return m_ptz; }
    DoorModule& Doors() { return m_doors; }
    RecordPreparation& RecordPreparations() { return m_recordPreparation; }
    UserStore& Users() { return m_users; }
    OperationLog& Operations() { return m_operations; }
    SdkEntity& Sdk() { return m_sdk; }
    MediaComponents& Media() { return m_media; }
    AlarmLogStore& AlarmLog() { return m_alarmLog; }
    /// The persons and cards of access control.
    ULVOModel::ACSUserDataManager& Persons() { return *m_persons; }
    /// What each access-control device can do.
    ULVOModel::ACSTreeModelExpand& AcsTree() { return m_acsTree; }

private:
    VeskPluginAPI::IMoudleManager m_modules;
    ServiceDirectory m_services{m_modules};

    // A part may use those above it.
    UserStore m_users;
    OperationLog m_operations;
    DeviceManager m_devices;
    LogicModule m_logic;
    PtzModule m_ptz{m_devices};
    DoorModule m_doors{m_devices, m_logic};
    RecordPreparation m_recordPreparation;
    AlarmLogStore m_alarmLog;
    SdkEntity m_sdk{&m_devices};
    std::unique_ptr<ULVOModel::ACSUserDataManager> m_persons;
    ULVOModel::ACSTreeModelExpand m_acsTree;
    std::unique_ptr<WndSplitInfo> m_splitTable;
    MediaComponents m_media{m_devices, m_modules};
};

} // namespace host
