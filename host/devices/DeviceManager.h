#pragma once

#include "ULVOLogic/IDeviceManager.h"
#include "host/devices/Device.h"
#include "host/devices/EmapStore.h"
#include "host/devices/EventSource.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace host {

/// The devices of the host. Callable from any thread; observers hear of every change on the manager's own thread.
class DeviceManager : public EventSource<ULVOLogic::IDeviceManager>
{
public:
    struct P2PServer
    {
        int type = 0;
        std::array<void*, 2> handles = {}; ///< Borrowed.
    };

    ~DeviceManager() override;

    /// Adds the device, or replaces the one with its id, whose channels then keep their ids. Returns the device's id.
    qint64 Add(Device device);
    /// False for an unknown device; the answer that observers get then carries a failure.
    bool Remove(qint64 deviceId);
    /// False for an unknown device.
    bool SetOnline(qint64 deviceId, bool online);

    /// The device as it is now; null if unknown.
    std::shared_ptr<const Device> Find(qint64 deviceId) const;
    /// Where the video of a channel comes from; empty if there is none.
    std::string SourceAddress(qint64 deviceId, int channel, int streamType) const;

    void AddOrganization(const ULVOLogic::OrganizationInfo& node);
    /// Adds or replaces a map record as it stands.
    void AddEmap(const ULVOLogic::EmapInfo& map);
    /// Where the map records are kept; until this is called they live in memory only.
    void OpenEmapStore(const QString& path) { m_emaps.Open(path); }
    void SetP2PServer(const std::string& loginServer, const P2PServer& server);
    bool DeviceSupport() const { return m_deviceSupport; }

    int GetDeviceInfo(qint64 deviceId, ULVOLogic::DeviceInfo& info) const override;
    int GetAllDeviceInfo(std::vector<ULVOLogic::DeviceInfo>& devices) const override;
    int GetAllDeviceIds(std::vector<qint64>& deviceIds) const override;
    ULVOLogic::IDevice* GetDevice(qint64 deviceId) const override;
    int GetDeviceType(qint64 deviceId) const override;
    bool IsDeviceOnline(qint64 deviceId) const override;
    std::string GetDeviceModel(qint64 deviceId) const override;
    int GetChannelInfo(qint64 channelId, ULVOLogic::ChannelInfo& info) const override;
    int GetChannelIds(qint64 deviceId, std::vector<qint64>& channelIds) const override;
    int GetUnitCount(qint64 deviceId, int unitType) const override;
    int GetChannelState(qint64 deviceId, int number) const override;
    int GetOrganizationInfo(qint64 nodeId, ULVOLogic::OrganizationInfo& info) const override;
    int GetEmapInfo(qint64 mapId, ULVOLogic::EmapInfo& info) const override;
    qint64 AddEmap(qint64 parentId, int kind, int level, const std::string& name, const std::string& mapFile,
                   const std::string& imageFile, int reserved) override;
    int ModifyEmap(qint64 mapId, const std::string& name, const std::string& mapFile,
                   const std::string& imageFile) override;
    int DeleteEmap(qint64 mapId) override;
    void* GetP2PHandle(const std::string& loginServer, int index) const override;
    int GetP2PType(const std::string& loginServer) const override;
    void SetDeviceSupport(bool enabled) override { m_deviceSupport = enabled; }

    /// Outputs switch only on an online device, and only outputs that it has and whose channel is online.
    int SetAlarmOutState(qint64 deviceId, int number, bool on) override;
    int GetAlarmHostOutConfig(qint64 deviceId, ULVOLogic::AlarmOutConfig& config) const override;
    int SetAlarmHostOutConfig(qint64 deviceId, const ULVOLogic::AlarmOutConfig& config) override;
    /// Whether an alarm output is switched on now.
    bool IsAlarmOutOn(qint64 deviceId, int number) const;
    /// How many commands have reached the device's alarm outputs, open and close alike.
    int AlarmOutCommands(qint64 deviceId) const;

private:
    /// Far from every channel number, so that mixing up the two shows.
    static constexpr qint64 kFirstChannelId = 1001;

    /// Takes a device and its channels out of the tables, whose lock the caller holds.
    std::shared_ptr<const Device> Take(qint64 deviceId);
    template <typename Table>
    int Read(const Table& table, const typename Table::key_type& key, typename Table::mapped_type& value) const;

    mutable std::shared_mutex m_mutex;
    std::unordered_map<qint64, std::shared_ptr<const Device>> m_devices;
    std::unordered_map<qint64, ULVOLogic::ChannelInfo> m_channels;
    std::unordered_map<qint64, ULVOLogic::OrganizationInfo> m_organizations;
    EmapStore m_emaps;
    std::atomic<qint64> m_nextEmapRequest = 1;
    std::map<std::string, P2PServer> m_p2pServers;
    /// By device and output number: the output is on.
    std::map<std::pair<qint64, int>, bool> m_alarmOuts;
    std::map<qint64, int> m_alarmOutCommands;
    qint64 m_nextDeviceId = 1;
    qint64 m_nextChannelId = kFirstChannelId;
    std::atomic<bool> m_deviceSupport = false;
};

} // namespace host
