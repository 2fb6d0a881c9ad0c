#pragma once

#include <QtGlobal>

#include <array>
#include <map>
#include <shared_mutex>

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

private:
    mutable std::shared_mutex m_mutex;
    std::map<qint64, AcsDeviceTraits> m_traits;
};

} // namespace ULVOModel
