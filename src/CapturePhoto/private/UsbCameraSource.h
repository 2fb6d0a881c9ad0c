#pragma once

#include "CapturePhoto/PhotoSource.h"

#include <QCameraInfo>
#include <QImage>
#include <QList>

#include <memory>

class QCamera;
class QVideoProbe;
class QVideoWidget;

namespace Ambrel {

/// The computer's cameras through Qt Multimedia. The picture taken is the last frame that the camera delivered,
/// since grabbing a video widget may give black.
class UsbCameraSource : public IUsbPhotoSource
{
public:
    explicit UsbCameraSource(QWidget* parent);
    ~UsbCameraSource() override;

    QWidget* View() override;
    QStringList CameraDescriptions() override;
    bool Open(int index) override;
    void Close() override;
    bool IsActive() const override;
    QImage Capture() override;

private:
    QVideoWidget* m_view;
    QList<QCameraInfo> m_cameras;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QVideoProbe> m_probe;
    QImage m_lastFrame;
};

} // namespace Ambrel
