#pragma once

#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/Events.h"
#include "ULVOLogic/IDevice.h"

#include <QtGlobal>

#include <string>
#include <vector>

namespace ULVOLogic {

struct DeviceInfo
{
    /// The loginType of a device that is reached by its address alone, without a port.
    static constexpr int kLoginByAddressOnly = 1;

    qint64 id = 0;
    qint64 parentId = 0; ///< The organisation node that holds the device.
    std::string name;
    std::string address;
    int port = 0;
    int type = DeviceType::Unknown;
    int loginType = 0;
    std::vector<qint64> channelIds;
};

struct ChannelInfo
{
    qint64 id = 0; ///< Unique among all channels; also the channel sequence in the id texts of alarm sources.
    qint64 deviceId = 0;
    std::string name;
    int number = 0; ///< Counts within the device and unit type; the last field of a camera id.
    int unitType = UnitType::Video;
};

/// The configuration of one alarm output of an alarm host.
struct AlarmOutConfig
{
    static constexpr int kOpen = 1;
    static constexpr int kClosed = 2;

    int number = 0; ///< The output's channel number; filled in by the caller of a read.
    std::string name;
    std::string mode;
    int state = kClosed;
};

struct OrganizationInfo
{
    qint64 id = 0;
    std::string name;
};

/// One electronic map of the map store. The file names are bare names in the client's map folder.
struct EmapInfo
{
    static constexpr qint64 kNoParent = -1;

    qint64 id = 0;
    std::string name;
    qint64 parentId = kNoParent;
    std::string mapFile = {};
    std::string imageFile = {};
    std::vector<qint64> children = {}; ///< The sub-maps, in the order they were added.
};

/// Knows every device and channel of the client. Callable from any thread; texts are UTF-8.
/// An operation that fills a record or a list returns 0, or -1 for an unknown id and then fills nothing.
class IDeviceManager : public IEventSource
{
public:
    virtual int GetDeviceInfo(qint64 deviceId, DeviceInfo& info) const = 0;
    virtual int GetAllDeviceInfo(std::vector<DeviceInfo>& devices) const = 0;
    virtual int GetAllDeviceIds(std::vector<qint64>& deviceIds) const = 0;
    /// To be released (see Held); null for an unknown device.
    virtual IDevice* GetDevice(qint64 deviceId) const = 0;
    /// DeviceType::Unknown for an unknown device.
    virtual int GetDeviceType(qint64 deviceId) const = 0;
    virtual bool IsDeviceOnline(qint64 deviceId) const = 0;
    /// Empty when not known.
    virtual std::string GetDeviceModel(qint64 deviceId) const = 0;

    virtual int GetChannelInfo(qint64 channelId, ChannelInfo& info) const = 0;
    virtual int GetChannelIds(qint64 deviceId, std::vector<qint64>& channelIds) const = 0;
    virtual int GetUnitCount(qint64 deviceId, int unitType) const = 0;
    /// The ChannelState of a video channel.
    virtual int GetChannelState(qint64 deviceId, int number) const = 0;

    virtual int GetOrganizationInfo(qint64 nodeId, OrganizationInfo& info) const = 0;
    virtual int GetEmapInfo(qint64 mapId, EmapInfo& info) const = 0;
    /// Asks for a new map under `parentId` (EmapInfo::kNoParent for a top-level one). Returns the request number, which
    /// the answer ULVOLOGIC_EVENT_EMAP_ADD carries with the new id, or -1 when the request cannot be made. The two
    /// numbers and `reserved` mean something only to the store.
    virtual qint64 AddEmap(qint64 parentId, int kind, int level, const std::string& name, const std::string& mapFile,
                           const std::string& imageFile, int reserved) = 0;
    virtual int ModifyEmap(qint64 mapId, const std::string& name, const std::string& mapFile,
                           const std::string& imageFile) = 0;
    /// Removes the record alone, not its sub-maps; observers then hear ULVOLOGIC_EVENT_EMAP_DELETE.
    virtual int DeleteEmap(qint64 mapId) = 0;

    /// One of the two (index 0, 1) handles for a P2P server, or null. It is usable if its first 32-bit word is not 0.
    virtual void* GetP2PHandle(const std::string& loginServer, int index) const = 0;
    /// The first argument of every call of the P2P library for that server.
    virtual int GetP2PType(const std::string& loginServer) const = 0;

    /// Passes on the product setting "SupportedDev".
    virtual void SetDeviceSupport(bool enabled) = 0;

    // Alarm outputs. Each answers whether the device took the command: 0, or negative when the device refused it, is
    // offline or has no such output.

    /// Switches an alarm output of a device that is no alarm host.
    virtual int SetAlarmOutState(qint64 /*deviceId*/, int /*number*/, bool /*on*/) { return -1; }
    /// Reads the configuration of an alarm host's output whose number `config` holds.
    virtual int GetAlarmHostOutConfig(qint64 /*deviceId*/, AlarmOutConfig& /*config*/) const { return -1; }
    virtual int SetAlarmHostOutConfig(qint64 /*deviceId*/, const AlarmOutConfig& /*config*/) { return -1; }
};

} // namespace ULVOLogic
