#pragma once

#include "AlarmCtrl/Schemes/AlarmInfo.h"

// The rules by which a map of schemes changes.
namespace Ambrel::Schemes {

/// The key, and for low voltage that of high voltage too: screens offer the two as one.
QList<AlarmTypeInfo> WithMirror(const AlarmTypeInfo& key);

/// Drops default schemes and those of devices that the device manager does not know, then copies each low-voltage
/// scheme to high voltage where that has none.
void PruneAndMirror(AlarmSchemeMap& schemes);

/// Takes over each of the others whose key has no scheme, or only a default one.
void AddMissing(AlarmSchemeMap& schemes, const AlarmSchemeMap& others);

/// Returns the keys that were removed.
QList<AlarmTypeInfo> RemoveDevice(AlarmSchemeMap& schemes, qint64 deviceId);

/// The keys of the intelligent alarms that the video channels of a device can raise.
QList<AlarmTypeInfo> IntelligentKeys(qint64 deviceId, int reportedType);

} // namespace Ambrel::Schemes
