#include "host/sdk/DevManagerModule.h"

#include "host/devices/DeviceManager.h"
#include "host/sdk/AlarmModule.h"

namespace host {

DevManagerModule::DevManagerModule(DeviceManager* devices, AlarmModule* alarms)
    : m_devices(devices)
    , m_alarms(alarms)
{
    if (m_devices)
        m_devices->AddObserver(this);
}

DevManagerModule::~DevManagerModule()
{
    if (m_devices)
        m_devices->RemoveObserver(this);
    StopAnswering();
}

int DevManagerModule::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (!m_devices || !event || event->type != ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_CONNECT_STATUS)
        return 0;
    const std::shared_ptr<const Device> device = m_devices->Find(event->deviceId);
    if (!device)
        return 0;
    JorvSdk::DevManagerNotifyConnectStatusMsg message;
    message.address = device->address;
    message.deviceType = device->type;
    message.port = device->port;
    message.connected = event->online;
    PostMessage(std::move(message));
    if (!event->online && m_alarms)
        m_alarms->ReportDeviceOffline(event->deviceId);
    return 0;
}

} // namespace host
