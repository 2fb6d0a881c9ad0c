#pragma once

#include <QDateTime>
#include <QString>

/// How captured pictures and their folders are named. Plain functions of the texts they are given; any thread.
/// Every outside text is cleaned on its own before it is joined, so that no part can add a folder to the path.
namespace PictureNames {

/// ".bmp", ".jpg" or ".tiff" for the picture formats 0, 1 and 2; ".bmp" for any other.
QString Extension(int format);

/// A device id text as a number: 0 when it is empty or not a number.
qint64 DeviceIdNumber(const QString& deviceIdText);

/// "<device>_<channel>_<main|sub>_<yyyyMMddhhmmss>_@<device id number>", at most `maxBytes` long: the names are cut,
/// never the ending.
QString CaptureBaseName(const QString& deviceName, const QString& channelName, int streamType, const QDateTime& time,
                        const QString& deviceIdText, int maxBytes);

/// The folder of auto captures below the record folder: "<device>_<channel>_<yyyyMMdd>@<device id text>", its names
/// cut to fit a folder name.
QString AutoCaptureFolder(const QString& deviceName, const QString& channelName, const QDate& date,
                          const QString& deviceIdText);

/// The folder with "/" separators and without a trailing one; "/" stays "/".
QString NormalFolder(const QString& folder);

} // namespace PictureNames
