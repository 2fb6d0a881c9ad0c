#pragma once

#include "CapturePhoto/PhotoSource.h"

#include <memory>

class QRealPlayCtrl;

namespace Ambrel {

/// The device channels of the person-photo dialog, shown in a live-view control of one cell. GUI thread only.
class CapturePhotoLiveSource : public IDevicePhotoSource
{
public:
    /// The control is made on `parent` and given the host's media components.
    explicit CapturePhotoLiveSource(QWidget* parent);
    ~CapturePhotoLiveSource() override;

    QWidget* View() override;
    int Open(const QString& cameraId) override;
    void Close() override;
    bool IsActive() const override { return m_open; }
    QImage Capture() override;
    void CloseDevice(qint64 deviceId) override;
    void SetDeviceOnline(qint64 deviceId, bool online) override;

private:
    QRealPlayCtrl* m_live;
    bool m_open = false;
};

} // namespace Ambrel
