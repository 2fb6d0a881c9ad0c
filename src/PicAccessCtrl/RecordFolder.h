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

/// The record path with "/" separators and without a trailing one.
AMBREL_EXPORT QString Root(const QString& recordPath);

} // namespace RecordFolder
