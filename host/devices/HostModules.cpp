#include "host/devices/HostModules.h"

#include "ULVOLogic/DeviceTypes.h"
#include "host/devices/DeviceManager.h"
#include "host/devices/LogicModule.h"

#include <QString>
#include <QStringList>

namespace host {

namespace {

/// Whether the camera id "device$unitType$unitIndex$channel" names a video channel of an online device.
bool CanSteer(const DeviceManager& devices, const char* cameraId)
{
    if (!cameraId)
        return false;
    const QStringList fields = QString::fromUtf8(cameraId).split(QLatin1Char('$'));
    bool deviceOk = false;
    bool channelOk = false;
    const qint64 deviceId = fields.value(0).toLongLong(&deviceOk);
    const int channel = fields.value(3).toInt(&channelOk);
    if (fields.size() != 4 || !deviceOk || !channelOk)
        return false;
    const auto device = devices.Find(deviceId);
    return device && device->online && device->FindChannel(UnitType::Video, channel);
}

} // namespace

int PtzModule::CheckPtzRight(const char* cameraId, int)
{
    return CanSteer(m_devices, cameraId) ? 0 : -1;
}

int PtzModule::GotoPreset(const char* cameraId, int preset, const char*)
{
    if (preset < 1 || !CanSteer(m_devices, cameraId))
        return -1;
    const std::lock_guard lock(m_mutex);
    m_presets[cameraId] = preset;
    return 0;
}

int PtzModule::CurrentPreset(const std::string& cameraId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_presets.find(cameraId);
    return found != m_presets.end() ? found->second : 0;
}

int DoorModule::OpenDoor(qint64 deviceId, int channel, int, const char*)
{
    const int result = Answer(ULVOLogic::ULVOLOGIC_EVENT_DOOR_OPENED, deviceId, channel, true);
    if (result == 0) {
        const std::lock_guard lock(m_mutex);
        m_opened.emplace_back(deviceId, channel);
    }
    return result;
}

int DoorModule::CloseDoor(qint64 deviceId, int channel)
{
    return Answer(ULVOLogic::ULVOLOGIC_EVENT_DOOR_CLOSED, deviceId, channel, false);
}

int DoorModule::GetDoorState(qint64 deviceId, int channel, int)
{
    return Answer(ULVOLogic::ULVOLOGIC_EVENT_DOOR_STATE, deviceId, channel, std::nullopt);
}

bool DoorModule::IsDoorOpen(qint64 deviceId, int channel) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_open.find({deviceId, channel});
    return found != m_open.end() && found->second;
}

int DoorModule::Answer(int type, qint64 deviceId, int channel, std::optional<bool> open)
{
    const auto device = m_devices.Find(deviceId);
    if (!device || device->type != DeviceType::AccessController || !device->online ||
        !device->FindChannel(UnitType::Door, channel))
        return -1;
    ULVOLogic::ULVOLogicEvent answer;
    answer.type = type;
    answer.deviceId = deviceId;
    answer.channel = channel;
    {
        const std::lock_guard lock(m_mutex);
        bool& state = m_open[{deviceId, channel}];
        if (open)
            state = *open;
        answer.doorOpen = state;
    }
    m_logic.Respond(answer);
    return 0;
}

std::vector<std::pair<qint64, int>> DoorModule::OpenedDoors() const
{
    const std::lock_guard lock(m_mutex);
    return m_opened;
}

int RecordPreparation::PrepareRecordStream(qint64 deviceId, int channel, int streamType)
{
    const std::lock_guard lock(m_mutex);
    m_requests.push_back({deviceId, channel, streamType});
    return 0;
}

std::vector<RecordPreparation::Request> RecordPreparation::Requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

} // namespace host
