#include "host/media/Camera.h"

#include "host/devices/DeviceManager.h"

#include <QRegularExpression>

namespace host::media {

Camera Camera::Find(const DeviceManager& devices, const std::string& cameraId)
{
    static const QRegularExpression form(QStringLiteral(R"(^(\d{1,18})\$\d+\$\d+\$(\d{1,9})(#|$))"));
    const QRegularExpressionMatch match = form.match(QString::fromStdString(cameraId));

    Camera camera;
    if (match.hasMatch() && (camera.device = devices.Find(match.captured(1).toLongLong())))
        camera.channel = camera.device->FindChannel(UnitType::Video, match.captured(2).toInt());
    return camera;
}

KWX::StreamResult Camera::State() const
{
    if (!channel)
        return KWX::StreamUnknownChannel;
    return device->online && channel->online ? KWX::StreamOk : KWX::StreamDeviceOffline;
}

} // namespace host::media
