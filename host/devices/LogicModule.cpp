#include "host/devices/LogicModule.h"

#include "host/devices/DeviceManager.h"

namespace host {

using namespace ULVOLogic;

int LogicModule::OpenDoor(qint64 deviceId, int channel, int, const std::string&)
{
    Answer(ULVOLOGIC_EVENT_ACS_OPEN_DOOR, deviceId, channel, true);
    return 0;
}

int LogicModule::CloseDoor(qint64 deviceId, int channel)
{
    Answer(ULVOLOGIC_EVENT_ACS_CLOSE_DOOR, deviceId, channel, false);
    return 0;
}

int LogicModule::GetDoorState(qint64 deviceId, int channel, int)
{
    Answer(ULVOLOGIC_EVENT_ACS_DOOR_STATE, deviceId, channel, std::nullopt);
    return 0;
}

bool LogicModule::IsDoorOpen(qint64 deviceId, int channel) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_doors.find({deviceId, channel});
    return found != m_doors.end() && found->second;
}

void LogicModule::Answer(int type, qint64 deviceId, int channel, std::optional<bool> open)
{
    ULVOLogicEvent answer;
    answer.type = type;
    answer.deviceId = deviceId;
    answer.channel = channel;
    if (!HasDoor(deviceId, channel)) {
        answer.result = -1;
    } else {
        const std::lock_guard lock(m_mutex);
        bool& state = m_doors[{deviceId, channel}];
        if (open)
            state = *open;
        answer.doorOpen = state;
    }
    Respond(answer);
}

bool LogicModule::HasDoor(qint64 deviceId, int channel) const
{
    if (!m_devices)
        return false;
    const auto device = m_devices->Find(deviceId);
    return device && device->online && device->FindChannel(UnitType::Door, channel);
}

} // namespace host
