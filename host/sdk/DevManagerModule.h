#pragma once

#include "JorvSdk/IJORVSDKDevManager.h"
#include "ULVOLogic/Events.h"
#include "host/sdk/SdkModule.h"

namespace host {

class AlarmModule;
class DeviceManager;

/// The device-manager module of the host's SDK: it tells of every change of a device's connection.
class DevManagerModule : public SdkModule<JorvSdk::IJORVSDKDevManager>, private ULVOLogic::IULVOLogicObserver
{
public:
    /// The devices are borrowed and must outlive the module; null tells of nothing. A device that goes offline is
    /// reported to the alarm module too, if there is one; it is borrowed as well.
    explicit DevManagerModule(DeviceManager* devices, AlarmModule* alarms = nullptr);
    ~DevManagerModule() override;

private:
    int ResponseEvent(const ULVOLogic::ULVOLogicEvent*) override { return 0; }
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

    DeviceManager* m_devices;
    AlarmModule* m_alarms;
};

} // namespace host
