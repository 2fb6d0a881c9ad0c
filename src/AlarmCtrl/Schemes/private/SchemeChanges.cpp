/*
 * Edits a map of schemes in place and lists the keys of a device's intelligent alarms. Pruning,
 * mirroring and merging share one idea: a scheme at its defaults counts as not set, so it may be
 * dropped or replaced. Device numbers come from the source text of a key, and the device manager
 * tells which of them exist. No state is kept between calls, and no lock is taken here.
 */
#include "AlarmCtrl/Schemes/private/SchemeChanges.h"

#include "AlarmCtrl/Schemes/AlarmCodes.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "AlarmCtrl/Schemes/private/SchemeLookups.h"
#include "Common/ChannelId.h"
#include "Common/DeviceLookup.h"
#include "Common/ResultCodes.h"

#include <QHash>

namespace Ambrel::Schemes {
namespace {

std::optional<qint64> DeviceIdOf(const AlarmTypeInfo& key)
{
    return Ambrel::ChannelId::DeviceOf(key.strEventSource);
}

QList<int> IntelligentTypes(qint64 deviceId, int reportedType)
{
    using namespace AlarmCode;
    const QList<int> ofCamera = {MotionHuman,       MotionVehicle, LineCrossing,   CrossRegion,
                                 TargetRecognition, FaceDetect,    HumanDetection, Stranger};
    // The reported type goes first: a device reported as a camera gets these eight types whatever
    // type the manager has for it.
    if (reportedType == DeviceType::Camera)
        return ofCamera;
    const int type = DeviceTypeOf(deviceId);
    // Recorders and decoders get nine types, the vehicle trait and the eight of a camera.
    if (type == DeviceType::DigitalRecorder || type == DeviceType::NetworkRecorder || type == DeviceType::VideoDecoder)
        return QList<int>{VehicleTrait} + ofCamera;
    if (reportedType == DeviceType::TrafficCamera)
        return {VehicleTrait};
    return {};
}

} // namespace

QList<AlarmTypeInfo> WithMirror(const AlarmTypeInfo& key)
{
    if (key.AlarmType != AlarmCode::VoltageLow)
        return {key};
    // The copy keeps the source, device and channel, so the two keys differ in their type alone.
    // It goes last in the list, where PruneAndMirror picks it up.
    AlarmTypeInfo mirror = key;
    mirror.AlarmType = AlarmCode::VoltageHigh;
    return {key, mirror};
}

void PruneAndMirror(AlarmSchemeMap& schemes)
{
    // Remembers the answer for each device, because many schemes can share one and each lookup
    // goes to the device manager.
    QHash<qint64, bool> known;
    const auto isGone = [&known](qint64 deviceId) {
        // Without a device manager nobody can tell.
        if (!g_ModuleManager.pDeviceManager)
            return false;
        if (!known.contains(deviceId))
            known.insert(deviceId, FindDevice(deviceId).has_value());
        return !known.value(deviceId);
    };

    QList<AlarmTypeInfo> dropped;
    QList<AlarmTypeInfo> lowVoltage;
    // Keys are gathered first and removed afterwards, since removing an entry would invalidate the
    // iterator that stands on it.
    for (auto entry = schemes.cbegin(); entry != schemes.cend(); ++entry) {
        // A source without a readable device number is treated as device 0, and so is dropped
        // unless the manager knows such a device.
        if (AlarmSchemeCommon::IsAlarmInfoDefault(&*entry) || isGone(DeviceIdOf(entry.key()).value_or(0)))
            dropped.append(entry.key());
        else if (entry.key().AlarmType == AlarmCode::VoltageLow)
            lowVoltage.append(entry.key());
    }
    for (const AlarmTypeInfo& key : qAsConst(dropped))
        schemes.remove(key);
    // This has to follow the removal. If low voltage is set and high voltage is at its defaults,
    // the latter has just been dropped and now gets a copy of the former; a high-voltage scheme
    // with settings of its own stays.
    for (const AlarmTypeInfo& key : qAsConst(lowVoltage)) {
        if (const AlarmTypeInfo mirror = WithMirror(key).constLast(); !schemes.contains(mirror))
            schemes.insert(mirror, schemes.value(key));
    }
}

void AddMissing(AlarmSchemeMap& schemes, const AlarmSchemeMap& others)
{
    if (schemes.isEmpty()) {
        schemes = others;
        return;
    }
    for (auto other = others.begin(); other != others.end(); ++other) {
        // With A set and B at its defaults here, and A, B and C among the others, A stays while B
        // and C are taken over.
        const AlarmInfo* present = Find(schemes, other.key());
        if (!present || AlarmSchemeCommon::IsAlarmInfoDefault(present))
            schemes.insert(other.key(), *other);
    }
}

QList<AlarmTypeInfo> RemoveDevice(AlarmSchemeMap& schemes, qint64 deviceId)
{
    QList<AlarmTypeInfo> keys;
    // A source without a device number equals no id, so its schemes stay.
    std::copy_if(schemes.keyBegin(), schemes.keyEnd(), std::back_inserter(keys),
                 [&](const AlarmTypeInfo& key) { return DeviceIdOf(key) == deviceId; });
    for (const AlarmTypeInfo& key : qAsConst(keys))
        schemes.remove(key);
    return keys;
}

QList<AlarmTypeInfo> IntelligentKeys(qint64 deviceId, int reportedType)
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    std::vector<qint64> channelIds;
    if (!manager || manager->GetChannelIds(deviceId, channelIds) != ResultCode::Ok)
        return {};

    const QList<int> types = IntelligentTypes(deviceId, reportedType);
    // A camera with fewer than two video units raises its alarms as a device: both the source and
    // the channel number then carry 0. With two or more units each channel has keys of its own, so
    // a camera with two gets 2 x 8 = 16.
    const bool asDevice = reportedType == DeviceType::Camera && manager->GetUnitCount(deviceId, UnitType::Video) < 2;
    QList<AlarmTypeInfo> keys;
    for (const qint64 id : channelIds) {
        ULVOLogic::ChannelInfo channel;
        // A channel that cannot be read is passed over, and the others still get their keys.
        if (manager->GetChannelInfo(id, channel) != ResultCode::Ok || channel.unitType != UnitType::Video)
            continue;
        AlarmTypeInfo key;
        key.strEventSource = MakeChannelId(deviceId, UnitType::Video, 0, asDevice ? 0 : channel.id);
        key.DeviceID = static_cast<int>(deviceId);
        key.ChannelNo = asDevice ? 0 : channel.number;
        for (const int type : types) {
            key.AlarmType = type;
            keys.append(key);
        }
    }
    return keys;
}

} // namespace Ambrel::Schemes
