#pragma once

#include <QString>

namespace viewer {

/// The video file that the local recording linkage made of an alarm, found in the record folder: among the day
/// folders of the alarm's device ("<...>_<yyyyMMdd>@<device id>", of the alarm's day and the next, since a recording
/// that begins just before midnight lies in the next), the recording whose marks file ("<file>.marks", a JSON array
/// of {type, source, time}, which the host's record component keeps beside each recording) names the alarm's type,
/// channel id text and time (seconds since 1970). Empty when there is none. Any thread.
QString LocalRecordingOf(const QString& recordFolder, qint64 deviceId, const QString& channelId, int alarmType,
                         qint64 alarmTime);

} // namespace viewer
