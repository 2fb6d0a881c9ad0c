#include "Emap/RealPlayFormap.h"

#include "Common/ModuleManager.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/PlayCodes.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "ULVOLogic/IDeviceManager.h"

#include <QCursor>

namespace Ambrel {
namespace {

constexpr int kCloseButton = 6;
constexpr int kMainProvider = 1;
constexpr int kSubStream = 2;
constexpr int kSelectedCell = -1;

} // namespace

void FollowDevice(QRealPlayCtrl& control, qint64 deviceId, bool online)
{
    const QByteArray id = QByteArray::number(deviceId);
    if (online)
        control.ReOpenByDevId(id.constData());
    else
        control.CloseVideoByDevID(id.constData(), Reopen_WhenOnline);
}

void DropDevice(QRealPlayCtrl& control, qint64 deviceId)
{
    control.CloseVideoByDevID(QByteArray::number(deviceId).constData(), Reopen_Never);
}

RealPlayFormap::RealPlayFormap(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_control(new QRealPlayCtrl(this, false, false))
{
    m_control->SplitVideoClient(1);
    m_control->SetStreamModule(g_ModuleManager.pRealStreamModule);
    m_control->SetRenderModule(g_ModuleManager.pRenderModule);
    m_control->SetIvsDrawModule(g_ModuleManager.pIvsDrawModule);
    m_control->SetJorvSdk(g_ModuleManager.pJorvSdk);
    const int buttons[] = {kCloseButton};
    m_control->GetVideoPlayDlg()->Init(buttons, 1);
    m_control->AutoAdjustBtns(false);
    m_control->setGeometry(contentsRect());
    m_control->GetVideoPlayDlg()->SetDragDropEnabled(0, false);
    m_control->SetListener(this);
    if (g_ModuleManager.pDeviceManager)
        g_ModuleManager.pDeviceManager->AddObserver(this);
    connect(this, &RealPlayFormap::SignalDeviceStatusChanged, this, &RealPlayFormap::OnDeviceStatusChanged);
    connect(this, &RealPlayFormap::SignalDeviceRemove, this, &RealPlayFormap::OnDeviceRemove);
    m_control->SetPaintRegionEnable_NOPTZ(0, true);
}

RealPlayFormap::~RealPlayFormap()
{
    if (g_ModuleManager.pDeviceManager)
        g_ModuleManager.pDeviceManager->RemoveObserver(this);
    m_control->RemoveListener(this);
    stopVideo();
    m_control->DetachComponent();
}

void RealPlayFormap::openVideo(const char* cameraID)
{
    m_cameraId = cameraID ? cameraID : "";
    m_control->OpenVideo(kMainProvider, m_cameraId.c_str(), kSubStream, kSelectedCell, true, false, true, -1, -1, true);
    m_playing = true;
}

void RealPlayFormap::stopVideo()
{
    m_cameraId.clear();
    m_control->CloseVideoByWnd(0, false);
    m_playing = false;
}

void RealPlayFormap::OnClose()
{
    stopVideo();
    close();
}

void RealPlayFormap::OnDeviceStatusChanged(int64_t iUniqueID, bool bOnline)
{
    FollowDevice(*m_control, iUniqueID, bOnline);
}

void RealPlayFormap::OnDeviceRemove(int64_t iUniqueID)
{
    DropDevice(*m_control, iUniqueID);
}

int RealPlayFormap::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE)
        RelayDeviceEvent(*this, event);
    return 0;
}

int RealPlayFormap::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_CONNECT_STATUS)
        RelayDeviceEvent(*this, event);
    return 0;
}

int RealPlayFormap::OnBtnClick(int nWndNum, int nBtnType, void*)
{
    if (nWndNum == 0 && nBtnType == kCloseButton) {
        emit SignalVideoClosed(m_cameraId);
        OnClose();
    }
    return 0;
}

int RealPlayFormap::OnMousePressed(int, int, int, void*)
{
    // A press alone is no drag, so the window keeps following its point until it is moved.
    m_pressPos = QCursor::pos();
    m_topLeftAtPress = geometry().topLeft();
    emit SignalSelected(m_cameraId);
    raise();
    return 0;
}

int RealPlayFormap::OnMouseMove(int, int, int, int, int, void*)
{
    if (m_pressPos == QPoint(-1, -1))
        return -1;
    m_movedPos = m_topLeftAtPress + (QCursor::pos() - m_pressPos);
    move(m_movedPos);
    return 0;
}

int RealPlayFormap::OnMouseReleased(int, void*)
{
    m_pressPos = QPoint(-1, -1);
    return 0;
}

void RealPlayFormap::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_control->setGeometry(contentsRect());
}

} // namespace Ambrel
