#pragma once

#include <QString>
#include <QStringList>

namespace host {
class DeviceManager;
}

namespace viewer {

/// Adds one online camera per source to the host, or four generated ones if there is none, and returns their camera
/// ids in the same order.
QStringList AddCameras(host::DeviceManager& devices, const QStringList& sources);

/// The name under which a source's camera appears: a file's base name, an address's host.
QString CameraName(const QString& source);

} // namespace viewer
