#pragma once

#include "Common/Export.h"

#include <QDate>
#include <QString>

#include <string>

/// How the folders of local recordings are named, so that a recording and the pictures taken for it share one.
/// Plain functions; any thread.
namespace RecordFolder {

/// "<device name>_<yyyyMMdd>@<device id>": one device's recordings of one day. The name is cut at 50 bytes and
/// cleaned of the characters that a file name cannot hold, so that it stays one step of the path.
AMBREL_EXPORT QString DeviceDayStep(const std::string& deviceName, const QDate& day, qint64 deviceId);

/// "<device name>_<channel name>_<yyyyMMdd>@<device id>": one channel's alarm recordings and pictures of one day,
/// with the names cut and cleaned as in DeviceDayStep.
AMBREL_EXPORT QString ChannelDayStep(const std::string& deviceName, const std::string& channelName, const QDate& day,
                                     qint64 deviceId);

/// The record path with "/" separators and without a trailing one; the default record folder for an empty one, so
/// that nothing is ever recorded at the root of the disk.
AMBREL_EXPORT QString Root(const QString& recordPath);

} // namespace RecordFolder
