#include "LiveAndPlaybackCtrl/QLiveAndPlaybackCtrl.h"

#include "RealPlayCtrl/Controls/LiveViewCore.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/ThumbnailGrid/QVideoPlayDlgEx.h"

namespace {

LiveControls::Variant FrontVariant()
{
    LiveControls::Variant variant;
    variant.liveCellsOnly = true;
    variant.tellEngineSelected = true;
    return variant;
}

QVideoPlayDlg* MakeGrid(QWidget* parent, bool surfaceFlag, bool secondFlag)
{
    return new QVideoPlayDlgEx(parent, surfaceFlag, secondFlag);
}

} // namespace

QLiveAndPlaybackCtrl::QLiveAndPlaybackCtrl(QWidget* parent, bool surfaceFlag, bool secondFlag)
    : QLiveViewWidget(parent, surfaceFlag, secondFlag, FrontVariant(), MakeGrid)
{}

QLiveAndPlaybackCtrl::~QLiveAndPlaybackCtrl() = default;

QVideoPlayDlgEx* QLiveAndPlaybackCtrl::GetVideoPlayDlg() const
{
    return static_cast<QVideoPlayDlgEx*>(m_pVideoPlayDlg);
}

QVideoPlayDlgEx* QLiveAndPlaybackCtrl::GetVideoPlayWnd() const
{
    return GetVideoPlayDlg();
}

void QLiveAndPlaybackCtrl::AddOpenVideoInfo(int cell, std::string cameraId, int streamType)
{
    emit sgnReplayVideo(cell, QString::fromStdString(cameraId), streamType);
}

int QLiveAndPlaybackCtrl::CloseVideoByDevAndChlID(int deviceId, int channel, Video_Reopen_Mode_e mode)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->CloseVideoByDevAndChlID(deviceId, channel, mode)
                               : ResultCode::Failed;
}

QVideoWindow::Wnd_Monitor_Mode_e QLiveAndPlaybackCtrl::GetWndMonitorMode(int cell)
{
    return m_pVideoPlayDlg->GetWndMonitorMode(cell);
}

void QLiveAndPlaybackCtrl::SetWndMonitorMode(int cell, QVideoWindow::Wnd_Monitor_Mode_e mode)
{
    m_pVideoPlayDlg->SetWndMonitorMode(cell, mode);
}

void QLiveAndPlaybackCtrl::SetAllWndMonitorMode(QVideoWindow::Wnd_Monitor_Mode_e mode)
{
    m_pVideoPlayDlg->SetAllWndMonitorMode(mode);
}

void QLiveAndPlaybackCtrl::SetShowWndMonitorMode(int cell, bool show)
{
    m_pVideoPlayDlg->SetShowWndMonitorMode(cell, show);
}
