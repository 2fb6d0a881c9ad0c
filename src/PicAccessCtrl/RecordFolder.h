#pragma once

#include "Common/Export.h"

#include <QDate>
#include <QString>

#include <string>

/// How the folders of local recordings and of the pictures taken for them are named: one routine, so that the two
/// share a folder wherever the names fit the shorter cut of a picture's. Plain functions; any thread.
namespace RecordFolder {

/// "<device name>_<yyyyMMdd>@<device id>": one device's recordings of one day. The name is cut at 50 bytes and
/// cleaned of the characters that a file name cannot hold, so that it stays one step of the path.
AMBREL_EXPORT QString DeviceDayStep(const std::string& deviceName, const QDate& day, qint64 deviceId);

/// The bytes of a device name that a picture folder keeps.
constexpr int kPictureDeviceNameBytes = 50;
/// The bytes of the device and channel names that an alarm recording's folder keeps.
constexpr int kRecordingDeviceNameBytes = 99;
constexpr int kRecordingChannelNameBytes = 1023;

/// "<device name>_<channel name>_<yyyyMMdd>@<device id>": one channel's alarm recordings and pictures of one day,
/// the device name cut at `deviceNameBytes` and both names cleaned as in DeviceDayStep; the whole is cut to fit a
/// file name.
AMBREL_EXPORT QString ChannelDayStep(const std::string& deviceName, const std::string& channelName, const QDate& day,
                                     qint64 deviceId, int deviceNameBytes = kPictureDeviceNameBytes);

/// The record path with "/" separators and without a trailing one; the default record folder for an empty one, so
/// that nothing is ever recorded at the root of the disk.
AMBREL_EXPORT QString Root(const QString& recordPath);

} // namespace RecordFolder
