#pragma once

#include "Common/AlarmEventHandleInfo.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

/// What the alarm list makes of one alarm: its texts, the handling record it starts with, and the key by which
/// repeats are found. Plain functions; any thread.
namespace Ambrel::AlarmRows {

/// Alarm types whose rows start with the alarm host's state in their remark.
namespace Type {
constexpr int DefenceArea = 49;
constexpr int Bypass = 50;
constexpr int Zone52 = 52;
constexpr int Zone53 = 53;
constexpr int StateWord42 = 42;
constexpr int StateWord47 = 47;
constexpr int StateWord55 = 55;
constexpr int NameOnly54 = 54;
constexpr int Temperature = 183;
constexpr int TemperatureNoMask = 184;
} // namespace Type

using PendingHandling = QMap<AlarmTypeInfo, QList<AlarmEventHandleInfo>>;

/// The handling record that an alarm of the host's state types starts with (remark "current state: ..."), read with
/// the host's state bits now; nothing for other types.
std::optional<AlarmEventHandleInfo> PrepareHandling(const AlarmEvent& event);
/// Files the record under the event's source key.
void AddPrepared(PendingHandling& records, const AlarmEvent& event);

/// The "Event Type" column.
QString EventTypeText(const AlarmEvent& event);
/// The "Event Detail" column before "N/A" replaces an empty text: temperature and mask of an access-control event.
QString EventDetailText(const AlarmEvent& event);

/// Equal for two alarms that the list shows as one: the same source key, state and second of occurrence.
struct RepeatKey
{
    AlarmTypeInfo source;
    int state = 0;
    qint64 second = 0;

    static RepeatKey Of(const AlarmEvent& event);
    friend bool operator==(const RepeatKey& a, const RepeatKey& b)
    {
        return a.state == b.state && a.second == b.second && a.source == b.source;
    }
};
uint qHash(const RepeatKey& key, uint seed = 0);

} // namespace Ambrel::AlarmRows
