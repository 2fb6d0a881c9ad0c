/*
 * Keeps the host's devices, channels, organisation nodes, maps and alarm outputs in tables and
 * answers queries from them. A stored device record is never changed: an update puts a new shared
 * record in its place, so a reader can go on using the one it got from Find after the lock is
 * released. Add, Remove and SetOnline hold m_mutex exclusively until their event is queued, while
 * lookups take it shared. Find and Read lock for themselves and must not be called with m_mutex
 * held. Maps are in m_emaps, which is used without m_mutex.
 */
#include "host/devices/DeviceManager.h"

#include "host/devices/DeviceObject.h"

#include <algorithm>
#include <mutex>

using namespace ULVOLogic;

namespace host {
namespace {

// The failure result of the queries, also put into the answer event when a delete finds nothing.
constexpr int kUnknown = -1;

ULVOLogicEvent DeviceEvent(EventType type, qint64 deviceId)
{
    ULVOLogicEvent event;
    event.type = type;
    event.deviceId = deviceId;
    return event;
}

std::vector<qint64> ChannelIdsOf(const Device& device)
{
    std::vector<qint64> ids;
    ids.reserve(device.channels.size());
    for (const Channel& channel : device.channels)
        ids.push_back(channel.id);
    return ids;
}

DeviceInfo InfoOf(const Device& device)
{
    // Filled by position, so the order must match that of DeviceInfo.
    return {device.id,   device.parentId, device.name,      device.address,
            device.port, device.type,     device.loginType, ChannelIdsOf(device)};
}

} // namespace

DeviceManager::~DeviceManager()
{
    // Done in the destructor's body because the tables and the mutex still exist here; members are
    // destroyed only afterwards.
    StopTelling();
}

// Copies the entry out under a shared lock, so that the caller keeps no reference into the table.
// A missing key leaves `value` as it was, which Find and the P2P getters rely on for their
// defaults.
template <typename Table>
int DeviceManager::Read(const Table& table, const typename Table::key_type& key,
                        typename Table::mapped_type& value) const
{
    const std::shared_lock lock(m_mutex);
    const auto found = table.find(key);
    if (found == table.end())
        return kUnknown;
    value = found->second;
    return 0;
}

// Events are queued under the lock, so that observers hear of changes in the order in which they were made.
qint64 DeviceManager::Add(Device device)
{
    const std::unique_lock lock(m_mutex);
    if (device.id == 0)
        device.id = m_nextDeviceId;
    const qint64 id = device.id;
    // Keeps chosen ids clear of those given by the caller: after a device with id 50 the next
    // chosen one is at least 51, while a lower id leaves the counter alone.
    m_nextDeviceId = std::max(m_nextDeviceId, id + 1);

    // The old device goes first, with its channels; otherwise a channel that the new record lacks
    // would stay in m_channels. The returned pointer keeps the old record alive for the lookup
    // below.
    const std::shared_ptr<const Device> replaced = Take(id);
    for (Channel& channel : device.channels) {
        const Channel* before = replaced ? replaced->FindChannel(channel.unitType, channel.number) : nullptr;
        // A channel with the unit type and number of an earlier one keeps that one's id, so ids
        // already handed out stay valid when a device is added again. An id set by the caller is
        // overwritten.
        channel.id = before ? before->id : m_nextChannelId++;
        m_channels[channel.id] = {channel.id, id, channel.name, channel.number, channel.unitType};
    }
    // Stored only after the loop, since the record is const from here on and must already have its
    // channel ids.
    m_devices[id] = std::make_shared<const Device>(std::move(device));
    Notify(DeviceEvent(ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_UPDATE_FINISH, id));
    return id;
}

bool DeviceManager::Remove(qint64 deviceId)
{
    const std::unique_lock lock(m_mutex);
    const bool removed = Take(deviceId) != nullptr;
    ULVOLogicEvent answer = DeviceEvent(ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE, deviceId);
    // An unknown id is answered as well, with a failed result, so that whoever waits for the event
    // hears of it.
    answer.result = removed ? ULVOLogicEvent::kSuccess : kUnknown;
    Respond(answer);
    return removed;
}

bool DeviceManager::SetOnline(qint64 deviceId, bool online)
{
    const std::unique_lock lock(m_mutex);
    const auto found = m_devices.find(deviceId);
    if (found == m_devices.end())
        return false;
    // Setting the state that the device already has succeeds without an event.
    if (found->second->online == online)
        return true;

    // Readers keep the record that they were given, so it is replaced, never changed.
    auto changed = std::make_shared<Device>(*found->second);
    changed->online = online;
    found->second = std::move(changed);

    ULVOLogicEvent event = DeviceEvent(ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_CONNECT_STATUS, deviceId);
    event.online = online;
    Notify(event);
    return true;
}

// Removes a device together with its channels' entries in m_channels and returns the record, or
// null for an unknown id. The caller must hold m_mutex exclusively, as this does not lock.
std::shared_ptr<const Device> DeviceManager::Take(qint64 deviceId)
{
    auto entry = m_devices.extract(deviceId);
    if (!entry)
        return nullptr;
    for (const Channel& channel : entry.mapped()->channels)
        m_channels.erase(channel.id);
    return entry.mapped();
}

std::shared_ptr<const Device> DeviceManager::Find(qint64 deviceId) const
{
    // Stays null when Read finds nothing, which is how callers recognise an unknown device.
    std::shared_ptr<const Device> device;
    Read(m_devices, deviceId, device);
    return device;
}

std::string DeviceManager::SourceAddress(qint64 deviceId, int channel, int streamType) const
{
    const auto device = Find(deviceId);
    const Channel* video = device ? device->FindChannel(UnitType::Video, channel) : nullptr;
    if (!video)
        return {};
    // The stream type asked for comes first, then the main stream: with only a source for type 1,
    // a request for type 2 gets that one. With neither, the address is empty.
    for (const int type : {streamType, Channel::kMainStream}) {
        if (const auto source = video->sources.find(type); source != video->sources.end())
            return source->second;
    }
    return {};
}

void DeviceManager::AddOrganization(const OrganizationInfo& node)
{
    const std::unique_lock lock(m_mutex);
    m_organizations[node.id] = node;
}

void DeviceManager::AddEmap(const EmapInfo& map)
{
    m_emaps.Put(map);
}

void DeviceManager::SetP2PServer(const std::string& loginServer, const P2PServer& server)
{
    const std::unique_lock lock(m_mutex);
    m_p2pServers[loginServer] = server;
}

int DeviceManager::GetDeviceInfo(qint64 deviceId, DeviceInfo& info) const
{
    const auto device = Find(deviceId);
    if (!device)
        return kUnknown;
    info = InfoOf(*device);
    return 0;
}

int DeviceManager::GetAllDeviceInfo(std::vector<DeviceInfo>& devices) const
{
    std::vector<qint64> ids;
    GetAllDeviceIds(ids);
    devices.clear();
    // Each Find locks anew, so a device may have been removed since the ids were listed; it is
    // then left out.
    for (const qint64 id : ids) {
        if (const auto device = Find(id))
            devices.push_back(InfoOf(*device));
    }
    return 0;
}

int DeviceManager::GetAllDeviceIds(std::vector<qint64>& deviceIds) const
{
    const std::shared_lock lock(m_mutex);
    deviceIds.clear();
    for (const auto& [id, device] : m_devices)
        deviceIds.push_back(id);
    // Gives callers ascending ids, whatever the order of the table.
    std::sort(deviceIds.begin(), deviceIds.end());
    return 0;
}

IDevice* DeviceManager::GetDevice(qint64 deviceId) const
{
    auto device = Find(deviceId);
    return device ? NewDeviceObject(std::move(device)) : nullptr;
}

int DeviceManager::GetDeviceType(qint64 deviceId) const
{
    const auto device = Find(deviceId);
    return device ? device->type : DeviceType::Unknown;
}

bool DeviceManager::IsDeviceOnline(qint64 deviceId) const
{
    const auto device = Find(deviceId);
    return device && device->online;
}

std::string DeviceManager::GetDeviceModel(qint64 deviceId) const
{
    const auto device = Find(deviceId);
    return device ? device->model : std::string();
}

int DeviceManager::GetChannelInfo(qint64 channelId, ChannelInfo& info) const
{
    // An unknown channel leaves `info` as it was.
    return Read(m_channels, channelId, info);
}

int DeviceManager::GetChannelIds(qint64 deviceId, std::vector<qint64>& channelIds) const
{
    const auto device = Find(deviceId);
    if (!device)
        return kUnknown;
    channelIds = ChannelIdsOf(*device);
    return 0;
}

int DeviceManager::GetUnitCount(qint64 deviceId, int unitType) const
{
    const auto device = Find(deviceId);
    return device ? device->CountChannels(unitType) : 0;
}

int DeviceManager::GetChannelState(qint64 deviceId, int number) const
{
    const auto device = Find(deviceId);
    const Channel* channel = device ? device->FindChannel(UnitType::Video, number) : nullptr;
    if (!channel)
        return ChannelState::Unknown;
    // A channel counts as online only while its device is online too.
    return device->online && channel->online ? ChannelState::Online : ChannelState::Offline;
}

int DeviceManager::GetOrganizationInfo(qint64 nodeId, OrganizationInfo& info) const
{
    return Read(m_organizations, nodeId, info);
}

int DeviceManager::GetEmapInfo(qint64 mapId, EmapInfo& info) const
{
    const auto found = m_emaps.Find(mapId);
    if (!found)
        return kUnknown;
    info = *found;
    return 0;
}

qint64 DeviceManager::AddEmap(qint64 parentId, int, int, const std::string& name, const std::string& mapFile,
                              const std::string& imageFile, int)
{
    // The caller gets the same number that the answer event carries in requestId, so the two can
    // be matched.
    const qint64 request = m_nextEmapRequest++;
    EmapInfo map;
    map.parentId = parentId;
    map.name = name;
    map.mapFile = mapFile;
    map.imageFile = imageFile;
    // The event's deviceId carries the id of the new map, not that of a device.
    ULVOLogicEvent answer = DeviceEvent(ULVOLOGIC_EVENT_EMAP_ADD, m_emaps.Create(map));
    answer.requestId = int(request);
    Respond(answer);
    return request;
}

int DeviceManager::ModifyEmap(qint64 mapId, const std::string& name, const std::string& mapFile,
                              const std::string& imageFile)
{
    return m_emaps.Modify(mapId, name, mapFile, imageFile) ? 0 : kUnknown;
}

int DeviceManager::DeleteEmap(qint64 mapId)
{
    // As with adding, deviceId carries the map's id.
    ULVOLogicEvent answer = DeviceEvent(ULVOLOGIC_EVENT_EMAP_DELETE, mapId);
    const bool removed = m_emaps.Remove(mapId);
    answer.result = removed ? ULVOLogicEvent::kSuccess : kUnknown;
    Respond(answer);
    return removed ? 0 : kUnknown;
}

void* DeviceManager::GetP2PHandle(const std::string& loginServer, int index) const
{
    P2PServer server;
    Read(m_p2pServers, loginServer, server);
    // An unknown login server leaves `server` at its defaults; an index outside its handles,
    // negative ones included, gives null.
    return index >= 0 && index < static_cast<int>(server.handles.size()) ? server.handles[index] : nullptr;
}

int DeviceManager::GetP2PType(const std::string& loginServer) const
{
    P2PServer server;
    Read(m_p2pServers, loginServer, server);
    return server.type;
}

int DeviceManager::SetAlarmOutState(qint64 deviceId, int number, bool on)
{
    // Looked up before the exclusive lock is taken below: Find locks the same mutex, and doing so
    // while holding it would deadlock. Alarm hosts are refused here, as their outputs are switched
    // through SetAlarmHostOutConfig.
    const auto device = Find(deviceId);
    const Channel* output = device ? device->FindChannel(UnitType::AlarmOutput, number) : nullptr;
    // An output whose channel is offline is broken: its device refuses to switch it.
    if (!output || device->type == DeviceType::AlarmHost || !device->online || !output->online)
        return -1;
    const std::unique_lock lock(m_mutex);
    m_alarmOuts[{deviceId, number}] = on;
    // Counts accepted commands, also those that set the state the output already had; refused ones
    // return before this.
    ++m_alarmOutCommands[deviceId];
    return 0;
}

int DeviceManager::GetAlarmHostOutConfig(qint64 deviceId, AlarmOutConfig& config) const
{
    const auto device = Find(deviceId);
    // config.number is read as the output asked for; the name and state are filled in only on
    // success.
    const Channel* channel = device ? device->FindChannel(UnitType::AlarmOutput, config.number) : nullptr;
    if (!device || device->type != DeviceType::AlarmHost || !device->online || !channel)
        return -1;
    const std::shared_lock lock(m_mutex);
    const auto found = m_alarmOuts.find({deviceId, config.number});
    config.name = channel->name;
    // An output that was never switched has no entry and reads as closed. Unlike the setter, this
    // also answers for an output whose channel is offline.
    config.state = found != m_alarmOuts.end() && found->second ? AlarmOutConfig::kOpen : AlarmOutConfig::kClosed;
    return 0;
}

int DeviceManager::SetAlarmHostOutConfig(qint64 deviceId, const AlarmOutConfig& config)
{
    const auto device = Find(deviceId);
    const Channel* output = device ? device->FindChannel(UnitType::AlarmOutput, config.number) : nullptr;
    // Only alarm hosts are accepted, the reverse of SetAlarmOutState, and a state other than open
    // or closed is refused before anything changes.
    if (!output || device->type != DeviceType::AlarmHost || !device->online || !output->online ||
        (config.state != AlarmOutConfig::kOpen && config.state != AlarmOutConfig::kClosed))
        return -1;
    const std::unique_lock lock(m_mutex);
    // Both setters write to the same table, open being stored as true, so IsAlarmOutOn answers for
    // either kind of device.
    m_alarmOuts[{deviceId, config.number}] = config.state == AlarmOutConfig::kOpen;
    ++m_alarmOutCommands[deviceId];
    return 0;
}

bool DeviceManager::IsAlarmOutOn(qint64 deviceId, int number) const
{
    const std::shared_lock lock(m_mutex);
    const auto found = m_alarmOuts.find({deviceId, number});
    // Reads the last accepted command without looking at the device, so an unknown device or
    // output is simply off.
    return found != m_alarmOuts.end() && found->second;
}

int DeviceManager::AlarmOutCommands(qint64 deviceId) const
{
    const std::shared_lock lock(m_mutex);
    const auto found = m_alarmOutCommands.find(deviceId);
    return found != m_alarmOutCommands.end() ? found->second : 0;
}

} // namespace host
