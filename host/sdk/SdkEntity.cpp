/*
 * Builds the SDK's modules around one borrowed device manager and maps each module number to its
 * object. The alarm module is also handed to the device manager module, and relies on being
 * declared before it, so that it is constructed first and destroyed last.
 */
#include "host/sdk/SdkEntity.h"

#include "Common/GlobalDataCenter.h"

namespace host {

SdkEntity::SdkEntity(DeviceManager* devices)
    : m_alarm(QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + "AlarmUniqueId.dat"))
    , m_devManager(devices, &m_alarm)
    , m_accessControl(devices)
    , m_devControl(devices, nullptr)
{}

JorvSdk::IJORVSDKModule* SdkEntity::GetModule(int id)
{
    switch (id) {
    case JorvSdk::ModuleId::DevConfig:
        return &m_devConfig;
    case JorvSdk::ModuleId::Intelligent:
        return &m_intelligent;
    case JorvSdk::ModuleId::Alarm:
        return &m_alarm;
    case JorvSdk::ModuleId::DevManager:
        return &m_devManager;
    case JorvSdk::IJORVSDKAccessControl::kModuleId:
        return &m_accessControl;
    case JorvSdk::ModuleId::DevControl:
        return &m_devControl;
    case JorvSdk::ModuleId::Record:
        // Null until SetRecordModule is called, just as for an unknown number.
        return m_record;
    default:
        return nullptr;
    }
}

} // namespace host
