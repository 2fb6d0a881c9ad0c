#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

namespace Ambrel {

/// Where the person-photo dialog's pictures come from. It lives on the GUI thread; the dialog owns it and shows its
/// view in the video area.
class IPhotoSource
{
public:
    virtual ~IPhotoSource() = default;

    /// What shows the video; owned by the source.
    virtual QWidget* View() = 0;
    virtual void Close() = 0;
    /// Whether a picture can be taken now.
    virtual bool IsActive() const = 0;
    /// The latest picture, as the source delivered it; null when there is none.
    virtual QImage Capture() = 0;
};

/// The cameras of this computer.
class IUsbPhotoSource : public IPhotoSource
{
public:
    /// The descriptions of the cameras found, in order; a camera without one gives an empty text.
    virtual QStringList CameraDescriptions() = 0;
    /// False when the camera cannot be started.
    virtual bool Open(int index) = 0;
};

/// The video channels of the managed devices.
class IDevicePhotoSource : public IPhotoSource
{
public:
    /// Opens the channel (the shared channel id text); 0, or the failure of the live view.
    virtual int Open(const QString& cameraId) = 0;
    /// The device was deleted: nothing of it is shown any more.
    virtual void CloseDevice(qint64 deviceId) = 0;
    /// Offline, the video closes and waits; online again, it reopens.
    virtual void SetDeviceOnline(qint64 deviceId, bool online) = 0;
};

} // namespace Ambrel
