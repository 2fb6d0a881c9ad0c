#include "System/SystemNotify.h"

#include "Common/DeviceLookup.h"
#include "System/qsystem.h"

SystemNotify::SystemNotify()
    : m_devices(g_ModuleManager.pDeviceManager)
{
    if (m_devices)
        m_devices->AddObserver(this);
}

SystemNotify::~SystemNotify()
{
    if (m_devices)
        m_devices->RemoveObserver(this);
}

int SystemNotify::ResponseEvent(const ULVOLogic::ULVOLogicEvent*)
{
    return 0;
}

int SystemNotify::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (!event || event->type != ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_UPDATE_FINISH)
        return 0;

    const int type = Ambrel::DeviceTypeOf(event->deviceId);
    if (type == DeviceType::AccessController || type == DeviceType::AttendanceTerminal)
        QSystem::GetInstance()->AddAutoExportList(event->deviceId);
    return 0;
}
