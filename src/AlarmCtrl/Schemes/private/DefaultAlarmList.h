#pragma once

#include "Common/AlarmEvent.h"

#include <QList>

// The alarms that the host has switched on by default, as it lists them in "SystemConfig.ini".
namespace Ambrel::DefaultAlarmList {

void RemoveDevice(qint64 deviceId);

/// Removes the entries that name an alarm of a known channel, and returns their keys.
QList<AlarmTypeInfo> TakeAlarms();

} // namespace Ambrel::DefaultAlarmList
