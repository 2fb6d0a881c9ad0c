#pragma once

#include <QString>
#include <QStringList>

namespace host {
class DeviceManager;
class Host;
} // namespace host

namespace viewer {

/// Adds one online camera per source to the host, or four generated ones if there is none, and returns their camera
/// ids in the same order. A camera is named by `names` where it gives one, else by `CameraName`; the names are made
/// unique (see `UniqueNames`). A camera's recordings are the video files in the folder of its name inside
/// `recordingsFolder`, named by their local start time, yyyyMMddhhmmss.
QStringList AddCameras(host::DeviceManager& devices, const QStringList& sources, const QString& recordingsFolder = {},
                       const QStringList& names = {});

/// Adds an online access controller with that many doors, and returns its device id.
qint64 AddDoorController(host::DeviceManager& devices, const QString& name, int doorCount);

/// The names with each one that more than one share numbered, "clip 1", "clip 2", in order, skipping numbers that
/// another name already has.
QStringList UniqueNames(const QStringList& names);

/// The names of the cameras, in the same order.
QStringList CameraNames(const host::DeviceManager& devices, const QStringList& cameraIds);

/// Has the camera report a motion alarm, as its device would; returns the alarm's unique id.
int ReportMotion(host::Host& host, const QString& cameraId);

/// The name under which a source's camera appears: a file's base name, an address's host.
QString CameraName(const QString& source);

/// Logs in an account whose role may watch, replay and see the alarms of the chosen cameras alone (numbered from 1 in
/// the order of `cameraIds`). False when the account cannot be made.
bool LogInWatcher(host::Host& host, const QString& name, const QStringList& cameraIds, const QList<int>& allowed);

/// The cameras of `cameraIds` on which whoever is logged in holds the channel right (a `ChannelRight` bit), in order.
QStringList PermittedCameras(const QStringList& cameraIds, int channelRight);

/// The cameras of `cameraIds` that `allowed` numbers (from 1), in the order of `cameraIds`.
QStringList AllowedCameras(const QStringList& cameraIds, const QList<int>& allowed);

} // namespace viewer
