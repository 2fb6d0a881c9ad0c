#include "UserMgrCtrl/private/ChannelRightCore.h"

#include "Common/ChannelId.h"
#include "Common/CurrentLogin.h"
#include "Common/ModuleManager.h"
#include "ULVOComponent/GroupTreeCtrl.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOLogic/IUserManager.h"

namespace Ambrel {

ChannelRightCore::ChannelRightCore(std::unique_ptr<IChannelRightValidator> validator,
                                   const std::vector<std::pair<int, int>>& watched)
    : m_validator(std::move(validator))
{
    for (int code = kFirstCode; code <= kLastCode; ++code)
        m_watched.insert(code, false);
    for (const auto& [first, last] : watched)
        for (int code = first; code <= last; ++code)
            m_watched[code] = true;
}

bool ChannelRightCore::TakeEvent(const ULVOLogic::ULVOLogicEvent* event, bool response)
{
    if (!event)
        return false;
    const bool wanted = response && event->result != ULVOLogic::ULVOLogicEvent::kSuccess
                            ? event->type == kAlwaysRefreshCode
                            : m_watched.value(event->type, false);
    if (!wanted)
        return false;
    const std::lock_guard lock(m_mutex);
    // An event about one device changes only that device's channels; any other may change anything.
    if (event->deviceId > 0)
        m_changedDevices.insert(event->deviceId);
    else
        m_full = true;
    return true;
}

namespace {

/// The wait that gathers a burst of changes into one recomputation.
constexpr int kRefreshDelayMs = 200;

} // namespace

bool ChannelRightCore::AdministratorLoggedIn()
{
    return UserNameOf(CurrentLogin()) == ULVOLogic::IUserManager::kAdministrator;
}

ULVOLogic::IDeviceManager* ChannelRightCore::DeviceManager()
{
    return g_ModuleManager.pDeviceManager;
}

void ChannelRightCore::StartWait(QTimer& timer)
{
    if (!timer.isActive())
        timer.start(kRefreshDelayMs);
}

void ChannelRightCore::Watch(ULVOComponent::GroupTreeCtrl& tree, ULVOLogic::IULVOLogicObserver* observer, bool watch)
{
    ULVOLogic::IDeviceManager* manager = DeviceManager();
    if (!manager)
        return;
    if (watch) {
        tree.SetDeviceManager(manager);
        manager->AddObserver(observer);
    } else {
        manager->RemoveObserver(observer);
    }
}

void ChannelRightCore::RequestFull()
{
    const std::lock_guard lock(m_mutex);
    m_full = true;
}

void ChannelRightCore::HideNode(ChnlRightMap& map, qint64 id, const QString& channelId, bool hide)
{
    const auto found = map.find(id);
    if (found == map.end()) {
        map.insert(id, ChnlRightInfo{id, channelId, !hide, true});
        return;
    }
    found->changed = found->visible != !hide;
    found->visible = !hide;
    if (!channelId.isEmpty())
        found->channelId = channelId;
}

std::optional<std::set<qint64>> ChannelRightCore::TakeChanges(ChnlRightMap& map)
{
    bool changed = false;
    for (const ChnlRightInfo& record : map)
        changed = changed || record.changed;
    if (!changed)
        return std::nullopt;
    std::set<qint64> hidden;
    for (ChnlRightInfo& record : map) {
        if (!record.visible)
            hidden.insert(hidden.end(), record.id);
        record.changed = false;
    }
    return hidden;
}

void ChannelRightCore::CheckChannel(const ULVOLogic::IDeviceManager& manager, qint64 channelId, ChnlRightMap& channels)
{
    ULVOLogic::ChannelInfo channel;
    if (manager.GetChannelInfo(channelId, channel) != 0 || channel.unitType != UnitType::Video) {
        HideNode(channels, channelId, QString(), true);
        return;
    }
    const QString text = ChannelId::Video(channel.deviceId, channel.number).ToText();
    HideNode(channels, channelId, text, !m_validator->CheckChannel(text));
}

void ChannelRightCore::CheckDevice(const ULVOLogic::IDeviceManager& manager, qint64 deviceId,
                                   const ChnlRightMap& channels, ChnlRightMap& devices)
{
    if (manager.GetDeviceType(deviceId) == DeviceType::Camera) {
        const QString text = ChannelId::Video(deviceId, 0).ToText();
        HideNode(devices, deviceId, text, !m_validator->CheckChannel(text));
        return;
    }
    // Another device stays while one of its video channels is shown.
    bool hide = true;
    ULVOLogic::DeviceInfo device;
    if (manager.GetDeviceInfo(deviceId, device) == 0) {
        std::set<qint64> ordered(device.channelIds.begin(), device.channelIds.end());
        for (qint64 channelId : ordered) {
            ULVOLogic::ChannelInfo channel;
            const auto record = channels.find(channelId);
            if (manager.GetChannelInfo(channelId, channel) == 0 && channel.unitType == UnitType::Video &&
                record != channels.end() && record->visible) {
                hide = false;
                break;
            }
        }
    }
    HideNode(devices, deviceId, QString(), hide);
}

bool ChannelRightCore::Recompute(const ULVOLogic::IDeviceManager& manager, ChnlRightMap& channels,
                                 ChnlRightMap* devices)
{
    bool full = false;
    std::set<qint64> changed;
    {
        const std::lock_guard lock(m_mutex);
        full = m_full;
        changed.swap(m_changedDevices);
        m_full = false;
    }
    std::vector<qint64> deviceIds;
    if (full) {
        if (manager.GetAllDeviceIds(deviceIds) != 0) {
            RequestFull();
            return false;
        }
    } else {
        deviceIds.assign(changed.begin(), changed.end());
    }
    // A device that is gone keeps the last records of its channels.
    std::vector<qint64> present;
    for (qint64 deviceId : deviceIds) {
        std::vector<qint64> channelIds;
        if (manager.GetChannelIds(deviceId, channelIds) != 0)
            continue;
        present.push_back(deviceId);
        for (qint64 channelId : channelIds)
            CheckChannel(manager, channelId, channels);
    }
    if (devices)
        for (qint64 deviceId : present)
            CheckDevice(manager, deviceId, channels, *devices);
    return true;
}

} // namespace Ambrel
