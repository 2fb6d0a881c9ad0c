#pragma once

#include "RealPlayCtrl/Controls/QLiveViewWidget.h"

class QVideoPlayDlgEx;

/// The combined live and playback front of the host's playback screens. Each cell is in live or playback monitor
/// mode; the host drives playback in its cells through the grid and feeds its record panel, while this front keeps
/// the live ones: their button bar, wheel zoom and stream swaps act on live cells only. GUI thread only; create it
/// after `QSystem::InitAmbrel`.
class AMBREL_EXPORT QLiveAndPlaybackCtrl : public QLiveViewWidget
{
    Q_OBJECT

public:
    /// Both flags go to the grid; the first also chooses the cells' second surfaces and the "no car" text.
    explicit QLiveAndPlaybackCtrl(QWidget* parent = nullptr, bool surfaceFlag = false, bool secondFlag = false);
    ~QLiveAndPlaybackCtrl() override;

    /// The grid, with its record panel.
    QVideoPlayDlgEx* GetVideoPlayDlg() const;
    QVideoPlayDlgEx* GetVideoPlayWnd() const;

    /// Only tells the host, through `sgnReplayVideo`.
    void AddOpenVideoInfo(int cell, std::string cameraId, int streamType);
    int CloseVideoByDevAndChlID(int deviceId, int channel, Video_Reopen_Mode_e mode);

    QVideoWindow::Wnd_Monitor_Mode_e GetWndMonitorMode(int cell);
    void SetWndMonitorMode(int cell, QVideoWindow::Wnd_Monitor_Mode_e mode);
    void SetAllWndMonitorMode(QVideoWindow::Wnd_Monitor_Mode_e mode);
    void SetShowWndMonitorMode(int cell, bool show);

signals:
    void sgnReplayVideo(int iWndIndex, QString strCameraId, int iStreamType);
};
