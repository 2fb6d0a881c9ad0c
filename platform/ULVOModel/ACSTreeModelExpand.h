#pragma once

#include <QtGlobal>

#include <array>
#include <map>
#include <shared_mutex>
#include <vector>

namespace ULVOModel {

/// What an access-control device can do, as the device tree knows it.
struct AcsDeviceTraits
{
    bool firstChipBsc = false;
    bool inExpandList = false;
    bool facePhoto = false;
    bool faceData = false;
    std::array<bool, 4> capabilities = {};
    std::array<int, 2> capabilityNumbers = {};
    /// Its records come newest first, so the first one older than a window ends the device's records.
    bool firstVelkChip = false;
    /// Every door of the device is two-way.
    bool bidirection = false;
    /// The doors of a listed device that are two-way.
    std::vector<int> bidirectionDoors = {};
};

/// The access-control device tree's knowledge of each device. A device it was not told of can do nothing special.
/// Callable from any thread.
class ACSTreeModelExpand
{
public:
    void SetTraits(qint64 deviceId, const AcsDeviceTraits& traits);
    AcsDeviceTraits Traits(qint64 deviceId) const;

    bool IsFirstChipBsc(qint64 deviceId) const { return Traits(deviceId).firstChipBsc; }
    bool DeviceIsInExpandList(qint64 deviceId) const { return Traits(deviceId).inExpandList; }
    bool IsSupportFacePhoto(qint64 deviceId) const { return Traits(deviceId).facePhoto; }
    bool IsSupportFaceData(qint64 deviceId) const { return Traits(deviceId).faceData; }
    bool IsFirstVELKOrVEMKChip(qint64 deviceId) const { return Traits(deviceId).firstVelkChip; }
    bool IsBidirectionDevice(qint64 deviceId) const { return Traits(deviceId).bidirection; }
    bool SubControlIsBidirection(qint64 deviceId, int door) const;

private:
    mutable std::shared_mutex m_mutex;
    std::map<qint64, AcsDeviceTraits> m_traits;
};

} // namespace ULVOModel
