/*
 * Sends the current time to the online devices as configuration requests. SetOnlineDevices goes
 * through the ids of the device manager, lets FillLoginInfo enter the address and account of each
 * online device, and passes one request per device to the configuration module.
 */
#include "System/private/DeviceTimeSync.h"

#include "Common/DeviceLookup.h"
#include "JorvSdk/DevConfigEx.h"
#include "JorvSdk/IJORVSDKDevConfig.h"
#include "System/private/MissionTime.h"

namespace DeviceTimeSync {

void FillLoginInfo(qint64 deviceId, JorvSdk::DevLogin_Info& info)
{
    const ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    // Without a device manager the holder gets null, so a missing manager and an unknown device
    // end in the same return.
    const ULVOLogic::Held<ULVOLogic::IDevice> device(devices ? devices->GetDevice(deviceId) : nullptr);
    if (!device)
        return;

    info.deviceId = deviceId;
    info.address = device->GetAddress();
    info.port = device->GetPort();
    info.userName = device->GetUserName();
    info.password = device->GetPassword();
    // When no record is found, the flag keeps the value that the caller's structure had.
    if (const auto record = Ambrel::FindDevice(deviceId))
        info.isIdCardDevice = record->type == DeviceType::IdentityTerminal;
}

void SetOnlineDevices(const std::function<QDateTime()>& now)
{
    const ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    JorvSdk::IJORVSDKDevConfig* config = g_ModuleManager.pDevConfigModule;
    std::vector<qint64> deviceIds;
    // A result other than 0 counts as a failure, and then no device gets a request.
    if (!devices || !config || devices->GetAllDeviceIds(deviceIds) != 0)
        return;

    for (const qint64 deviceId : deviceIds) {
        if (!devices->IsDeviceOnline(deviceId))
            continue;

        JorvSdk::DevLogin_Info login;
        FillLoginInfo(deviceId, login);
        const JorvSdk::DevConfigPtr<JorvSdk::DevConfigEx_SettingTime> request(
            new JorvSdk::DevConfigEx_SettingTime(login, false));
        // The clock is read inside the loop, so the time spent on earlier devices does not make
        // the value for later ones stale.
        request->localTime = MissionTimeText(now()).toStdString();
        request->setClock = true;
        config->SendConfigRequest(request.get());
    }
}

} // namespace DeviceTimeSync
