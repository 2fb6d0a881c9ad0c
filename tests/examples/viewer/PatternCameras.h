#pragma once

#include "Cameras.h"

#include <QStringList>

/// "Camera 1" to "Camera `count`", as the viewer's sixteen numbered cameras are named.
inline QStringList NumberedCameraNames(int count)
{
    QStringList names;
    for (int camera = 1; camera <= count; ++camera)
        names << QStringLiteral("Camera %1").arg(camera);
    return names;
}

/// One camera for each name, all showing the same still pattern; their camera ids in the same order.
inline QStringList AddPatternCameras(host::DeviceManager& devices, const QStringList& names)
{
    QStringList sources;
    for (int camera = 0; camera < names.size(); ++camera)
        sources << QStringLiteral("pattern:352x288:#2f6f9f");
    return viewer::AddCameras(devices, sources, {}, names);
}
