#pragma once

#include "JorvSdk/IJORVSDKDevManager.h"
#include "ULVOLogic/Events.h"
#include "host/sdk/SdkModule.h"

namespace host {

class DeviceManager;

/// The device-manager module of the host's SDK: it tells of every change of a device's connection.
class DevManagerModule : public SdkModule<JorvSdk::IJORVSDKDevManager>, private ULVOLogic::IULVOLogicObserver
{
public:
    /// The devices are borrowed and must outlive the module; null tells of nothing.
    explicit DevManagerModule(DeviceManager* devices);
    ~DevManagerModule() override;

private:
    int ResponseEvent(const ULVOLogic::ULVOLogicEvent*) override { return 0; }
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

    DeviceManager* m_devices;
};

} // namespace host
