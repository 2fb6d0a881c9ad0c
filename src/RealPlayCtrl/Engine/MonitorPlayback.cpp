/*
 * Keeps two tables of busy states by camera id, one for playback exports and one for instant
 * replay, and answers whether a channel is in use. When the device manager reports a deletion,
 * `ResponseEvent` turns it into a signal, so that the tables change on the thread of this object.
 * `ForgetDevice` then drops the channels whose ids name that device.
 */
#include "RealPlayCtrl/Engine/MonitorPlayback.h"

#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "RealPlayCtrl/Engine/private/Prompt.h"
#include "ULVOLogic/IDeviceManager.h"

#include <utility>

namespace Ambrel {

namespace {

int StatusOf(const std::map<std::string, int>& table, const std::string& channel)
{
    // Looking up a channel does not add it to the table.
    const auto found = table.find(channel);
    return found == table.end() ? MonitorPlayback::Idle : found->second;
}

} // namespace

MonitorPlayback* MonitorPlayback::s_instance = nullptr;

MonitorPlayback* MonitorPlayback::GetInstance()
{
    if (!s_instance)
        s_instance = new MonitorPlayback;
    return s_instance;
}

void MonitorPlayback::UnInstance()
{
    // The pointer is already null while the destructor runs.
    delete std::exchange(s_instance, nullptr);
}

MonitorPlayback::MonitorPlayback()
    : m_devices(g_ModuleManager.pDeviceManager)
{
    // A signal that crosses threads is queued, and Qt can queue only registered argument types.
    qRegisterMetaType<int64_t>("int64_t");
    connect(this, &MonitorPlayback::sgnDelDevResponse, this, &MonitorPlayback::OnDealWithDelDevResponse);
    if (m_devices)
        m_devices->AddObserver(this);
}

MonitorPlayback::~MonitorPlayback()
{
    if (m_devices)
        m_devices->RemoveObserver(this);
}

void MonitorPlayback::SetPlaybackCameraStatus(const std::string& channel, int state)
{
    m_playback[channel] = state;
}

void MonitorPlayback::SetInstantReplayStatus(const std::string& channel, int state)
{
    m_instantReplay[channel] = state;
}

void MonitorPlayback::OnRemoveDevice(const std::string& key)
{
    // The key is tried as a channel first. Only a key that is a number as a whole also counts as a
    // device id.
    m_playback.erase(key);
    m_instantReplay.erase(key);

    bool isDeviceId = false;
    const qint64 deviceId = QString::fromStdString(key).toLongLong(&isDeviceId);
    if (isDeviceId)
        ForgetDevice(deviceId);
}

bool MonitorPlayback::IsPlaybackUse(const std::string& channel) const
{
    const int status = StatusOf(m_playback, channel);
    if (status == ExportingPlayback)
        LiveEngine::ShowPrompt(tr("This Channel is exporting replay!"));
    else if (status == ExportingDownload)
        LiveEngine::ShowPrompt(tr("This Channel is exporting Download!"));
    // Any state above `Idle` blocks the channel, also one without a notice of its own.
    return status > Idle;
}

bool MonitorPlayback::IsInstantReplayUse(const std::string& channel) const
{
    if (StatusOf(m_instantReplay, channel) != InstantReplay)
        return false;
    LiveEngine::ShowPrompt(tr("This Channel is exporting instant replay!"));
    return true;
}

bool MonitorPlayback::getDevUniqueIDByCameraID(const std::string& channel, qint64* deviceId)
{
    if (!deviceId)
        return false;
    *deviceId = Ambrel::ChannelId::DeviceOf(QString::fromStdString(channel)).value_or(0);
    return true;
}

int MonitorPlayback::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE)
        emit sgnDelDevResponse(event->result, event->deviceId);
    return 0;
}

void MonitorPlayback::OnDealWithDelDevResponse(int result, int64_t deviceId)
{
    if (result == ULVOLogic::ULVOLogicEvent::kSuccess)
        ForgetDevice(deviceId);
}

void MonitorPlayback::ForgetDevice(qint64 deviceId)
{
    for (StatusTable* table : {&m_playback, &m_instantReplay}) {
        for (auto entry = table->begin(); entry != table->end();) {
            // An id without a leading number belongs to device 0.
            qint64 owner = 0;
            getDevUniqueIDByCameraID(entry->first, &owner);
            // `erase` returns the next entry, so the loop never steps from a removed one.
            entry = owner == deviceId ? table->erase(entry) : std::next(entry);
        }
    }
}

} // namespace Ambrel
