#pragma once

#include "RealPlayCtrl/VideoWindow/QuietPlayCtrlListener.h"
#include "ULVOLogic/Events.h"

#include <QDialog>

#include <string>

class QRealPlayCtrl;

namespace Ambrel {

/// The small frameless window that plays one camera beside its point on the run-time map. The user drags it by its
/// video. It follows its device: closed while offline, reopened when back, closed when deleted. GUI thread only;
/// the device manager's calls only emit signals.
class RealPlayFormap : public QDialog, public ULVOLogic::IULVOLogicObserver, public QuietPlayCtrlListener
{
    Q_OBJECT

public:
    explicit RealPlayFormap(QWidget* parent = nullptr);
    ~RealPlayFormap() override;

    void openVideo(const char* cameraID);
    void stopVideo();
    bool isPlaying() const { return m_playing; }
    std::string cameraID() const { return m_cameraId; }
    /// Where the user last dragged the window; (-1, -1) if never.
    QPoint movedPos() const { return m_movedPos; }
    QRealPlayCtrl* control() const { return m_control; }

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

    int OnBtnClick(int nWndNum, int nBtnType, void* pContext) override;
    int OnMouseMove(int nId, int xStart, int yStart, int xStop, int yStop, void* pContext) override;
    int OnMousePressed(int nId, int x, int y, void* pContext) override;
    int OnMouseReleased(int nId, void* pContext) override;

signals:
    void SignalDeviceStatusChanged(int64_t iUniqueID, bool bOnline);
    void SignalDeviceRemove(int64_t iUniqueID);
    void SignalVideoClosed(std::string strCameraID);
    void SignalSelected(std::string strCameraID);

public slots:
    void OnClose();
    void OnDeviceStatusChanged(int64_t iUniqueID, bool bOnline);
    void OnDeviceRemove(int64_t iUniqueID);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QRealPlayCtrl* m_control;
    std::string m_cameraId;
    QPoint m_pressPos{-1, -1};
    QPoint m_movedPos{-1, -1};
    QPoint m_topLeftAtPress{0, 0};
    bool m_playing = false;
};

/// What the map's live panels share: a device that goes offline closes its cells until it returns, one that is
/// deleted closes them for good.
void FollowDevice(QRealPlayCtrl& control, qint64 deviceId, bool online);
void DropDevice(QRealPlayCtrl& control, qint64 deviceId);
/// The device events of the map's live panels as their two signals: 1041 online changes, 1020 a deletion that
/// succeeded.
template <typename Panel>
void RelayDeviceEvent(Panel& panel, const ULVOLogic::ULVOLogicEvent* event)
{
    if (!event)
        return;
    if (event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_CONNECT_STATUS)
        emit panel.SignalDeviceStatusChanged(event->deviceId, event->online);
    else if (event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE &&
             event->result == ULVOLogic::ULVOLogicEvent::kSuccess)
        emit panel.SignalDeviceRemove(event->deviceId);
}

} // namespace Ambrel
