/*
 * Lists the computer's cameras, opens one by its place in that list and keeps its newest frame as
 * the picture to take. CameraDescriptions has to run before Open, since it fills the list that the
 * index refers to. While a camera is open, a probe writes frames into m_lastFrame, and Capture
 * falls back to grabbing the view until one has arrived.
 */
#include "CapturePhoto/private/UsbCameraSource.h"

#include <QCamera>
#include <QCameraViewfinderSettings>
#include <QVideoProbe>
#include <QVideoWidget>

namespace Ambrel {
namespace {

constexpr QSize kViewfinderResolution(640, 480);

} // namespace

UsbCameraSource::UsbCameraSource(QWidget* parent)
    : m_view(new QVideoWidget(parent))
{}

UsbCameraSource::~UsbCameraSource()
{
    Close();
}

QWidget* UsbCameraSource::View()
{
    return m_view;
}

QStringList UsbCameraSource::CameraDescriptions()
{
    m_cameras.clear();
    QStringList descriptions;
    for (const QCameraInfo& camera : QCameraInfo::availableCameras()) {
        // Skipped in both lists, so a description's position stays a valid index for Open.
        if (camera.isNull())
            continue;
        m_cameras.push_back(camera);
        descriptions.push_back(camera.description());
    }
    return descriptions;
}

bool UsbCameraSource::Open(int index)
{
    Close();
    if (index < 0 || index >= m_cameras.size())
        return false;
    m_camera = std::make_unique<QCamera>(m_cameras[index]);
    m_camera->setCaptureMode(QCamera::CaptureVideo);
    m_camera->load();
    QCameraViewfinderSettings settings;
    settings.setResolution(kViewfinderResolution);
    settings.setPixelFormat(QVideoFrame::Format_Jpeg);
    // A camera that does not offer 640 x 480 JPEG keeps its own settings.
    if (!m_camera->supportedViewfinderSettings(settings).isEmpty())
        m_camera->setViewfinderSettings(settings);
    m_camera->setViewfinder(m_view);
    m_probe = std::make_unique<QVideoProbe>();
    QObject::connect(m_probe.get(), &QVideoProbe::videoFrameProbed, m_view, [this](const QVideoFrame& frame) {
        const QImage image = frame.image();
        // A frame that cannot be converted leaves the previous picture in place.
        if (!image.isNull())
            m_lastFrame = image;
    });
    m_probe->setSource(m_camera.get());
    m_camera->start();
    return m_camera->error() == QCamera::NoError;
}

void UsbCameraSource::Close()
{
    // The probe goes before the camera it watches, which also ends the callbacks that write
    // m_lastFrame.
    m_probe.reset();
    if (m_camera)
        m_camera->stop();
    m_camera.reset();
    m_lastFrame = QImage();
}

bool UsbCameraSource::IsActive() const
{
    return m_camera && m_camera->state() == QCamera::ActiveState;
}

QImage UsbCameraSource::Capture()
{
    if (!m_lastFrame.isNull())
        return m_lastFrame;
    return m_view->grab().toImage();
}

} // namespace Ambrel
