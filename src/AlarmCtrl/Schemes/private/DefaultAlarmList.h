#pragma once

#include "Common/AlarmEvent.h"

#include <QList>

#include <optional>

// The alarms that the host has switched on by default, as it lists them in "SystemConfig.ini".
namespace Ambrel::DefaultAlarmList {

/// What an entry of the list names, as read from its text.
struct Entry
{
    qint64 deviceId = 0;
    /// The device manager's lookup id of the channel.
    qint64 channelId = 0;
    int alarmType = 0;

    friend bool operator==(const Entry& a, const Entry& b)
    {
        return a.deviceId == b.deviceId && a.channelId == b.channelId && a.alarmType == b.alarmType;
    }
};

/// An entry of six "$" fields whose sixth is 41; nothing for an entry of another shape, which the list keeps.
std::optional<Entry> ReadEntry(const QString& entry);

void RemoveDevice(qint64 deviceId);

/// Removes the entries that name an alarm of a known channel, and returns their keys.
QList<AlarmTypeInfo> TakeAlarms();

} // namespace Ambrel::DefaultAlarmList
