#pragma once

#include "JorvSdk/IJORVSDKEntity.h"
#include "host/sdk/AccessControlModule.h"
#include "host/sdk/AlarmModule.h"
#include "host/sdk/DevConfigModule.h"
#include "host/sdk/DevControlModule.h"
#include "host/sdk/DevManagerModule.h"
#include "host/sdk/IntelligentModule.h"

namespace host {

/// The host's platform SDK: owns the modules and hands them out by number.
class SdkEntity : public JorvSdk::IJORVSDKEntity
{
public:
    /// The devices are borrowed and must outlive the SDK; without them no connection change is told.
    explicit SdkEntity(DeviceManager* devices = nullptr);
    explicit SdkEntity(DeviceManager& devices)
        : SdkEntity(&devices)
    {}

    JorvSdk::IJORVSDKModule* GetModule(int id) override;

    DevConfigModule& DevConfig() { return m_devConfig; }
    AlarmModule& Alarm() { return m_alarm; }
    DevManagerModule& DevManager() { return m_devManager; }
    AccessControlModule& AccessControl() { return m_accessControl; }
    DevControlModule& DevControl() { return m_devControl; }
    /// The record module lives with the media components; it outlives the entity's users.
    void SetRecordModule(JorvSdk::IJORVSDKModule* module) { m_record = module; }

private:
    DevConfigModule m_devConfig;
    IntelligentModule m_intelligent;
    AlarmModule m_alarm;
    DevManagerModule m_devManager;
    AccessControlModule m_accessControl;
    DevControlModule m_devControl;
    JorvSdk::IJORVSDKModule* m_record = nullptr;
};

} // namespace host
