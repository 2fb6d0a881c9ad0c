#pragma once

#include "Common/Export.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"

#include <QWidget>

#include <memory>
#include <vector>

class QWndManager;
struct tagSplitInfo;

/// The grid of video cells. GUI thread only; create it after `QSystem::InitAmbrel`, which brings the split layouts.
///
/// All 64 cells exist at all times, and the first `GetShowWindowNum` are in use. Layout and selection accept only
/// those. The other operations reach any of the 64; for another index they do nothing and answer 0, null or empty.
class AMBREL_EXPORT QVideoWindow : public QWidget
{
    Q_OBJECT

public:
    /// The shape of a cell's video surface, which is centred and as large as fits.
    enum Video_Scale_e : int
    {
        Scale_Original = 0, ///< The ratio given to `SetWndScale`; fills the cell without one.
        Scale_Fill = 1,
        Scale_1_1,
        Scale_4_3,
        Scale_3_4,
        Scale_5_4,
        Scale_4_5,
        Scale_16_9,
        Scale_9_16,
        Scale_64_9,
        Scale_9_64
    };

    enum Wnd_Monitor_Mode_e : int
    {
        Monitor_Live = 0,
        Monitor_Playback = 1
    };

    /// Starts with the normal layout of `nWndNum` windows, or of four if there is none. The flags give every cell a
    /// second video surface and a strip for extra messages.
    explicit QVideoWindow(QWidget* parent = nullptr, int nWndNum = 4, bool bSecondSurface = false,
                          bool bExtraMessage = false);
    ~QVideoWindow() override;

    // Layout
    /// The entry of `WndSplitInfo::normal` for a window count; 0 for a count without one.
    static int WndCountToSplitCount(int nWndNum);
    /// Leaves the one-cell view and, unless the count stays the same, applies its normal layout and selects cell 0.
    void ChangeVideoWndNum(int nWndNum);
    /// The same for any layout. One that is not `SplitLayout::IsWithinBounds` is ignored.
    void SetWndSplitInfo(const tagSplitInfo* pSplit);
    void GetWndSplitInfo(tagSplitInfo* pSplit) const;
    int GetShowWindowNum() const;
    /// Exchanges two cells with all they show and selects the destination. -1 unless both are in use.
    int SwapWndPos(int nSrcWndNum, int nDesWndNum);
    /// In this widget's coordinates. False, with an empty rectangle, for a cell that is not in use.
    bool GetVideoWndRect(int cell, QRect& rect) const;
    /// The cell's position with the size of its video surface.
    bool GetVideoPlayRect(int cell, QRect& rect) const;
    int GetSinglePlayWinHeight(int cell) const;
    void Redraw(int cell);

    // One-cell view. It is toggled by a double click, for which the two setters stand in.
    bool IsMultiWindowStatus() const;
    void SetVideoWindowMode(bool bMultiWindow);
    void SetWndFullSreen(int cell);
    void SetDBClkAutoSwitch(bool enable);

    // Selection
    /// -1 for none.
    int GetSelWndIndex() const;
    void SetSelectRangeEnable(int cell, bool select);
    /// Selects the next cell; stays on the last.
    void AutoNextWindow();
    /// Frames one cell in a colour, in place of the one framed before.
    void SetWndRegionColor(int cell, const QColor& colour);

    // Surfaces
    /// The window id by which a render component finds the surface. Asking makes the surface a native window.
    quint64 GetHWND(int cell, bool bSecond) const;
    QWidget* GetVideoWidget(int cell, bool bSecond) const;
    QWidget* GetExtraMessageInfoWidget(int cell) const;
    void SwitchScale(Video_Scale_e scale);
    void SetWndScale(int cell, Video_Scale_e scale, int width, int height);
    /// `Scale_Fill` outside the grid.
    void GetWndScale(int cell, Video_Scale_e& scale) const;

    // What a cell shows while it has no video
    void SetMsgOfVideoWnd(int cell, const QString& text, const QColor& colour);
    QString GetMsgOfVideoWnd(int cell) const;
    void ClearMsgOfVideoWnd(int cell);
    /// A null picture brings back the no-video picture.
    void SetWndPixmap(int cell, const QPixmap& pixmap, bool bStretch);
    void SetAllWndPixmap(const QPixmap& pixmap, bool bStretch);
    void SetWndBackgroundColor(int cell, QColor colour);
    void SetWndUpdatesEnabled(int cell, bool enable);

    // The "Live" or "Play" badge
    void SetWndMonitorMode(int cell, Wnd_Monitor_Mode_e mode);
    void SetAllWndMonitorMode(Wnd_Monitor_Mode_e mode);
    Wnd_Monitor_Mode_e GetWndMonitorMode(int cell) const;
    void SetShowWndMonitorMode(int cell, bool show);

    // What the pointer does in a cell. `bFrame` shows a rubber band during the drag.
    void SetPaintRegionEnable(int cell, bool bEnable, bool bFrame);
    void SetPaintRegionEnable_NOPTZ(int cell, bool bEnable);
    void SetPaintRegionEnable_FISH(int cell, bool bEnable);
    void setDrawLineZoom(int cell, bool bFrame);
    void setDrawLinkLine(int cell, bool bEnable, bool bFrame);
    void SetDragDropEnabled(int cell, bool enable);
    void SetExchangeWindowEnable(int cell, bool enable);

    // Sub-views, which confine a drag
    void setDrawLineFish(int cell, Fisheye_DisplayMode mode);
    /// Has no visible effect: the render component draws the dividing lines.
    void setDrawLineFish(int cell, int subView, bool draw);
    /// `FishMode_None` outside the grid.
    Fisheye_DisplayMode GetFisheyeDisplayMode(int cell) const;
    void SetFisheyeSplicePoint(int cell, Fisheye_DisplayMode mode, float point);
    float GetFisheyeSplicePoint(int cell, Fisheye_DisplayMode mode) const;
    /// `mode` is a `Split_Mode`.
    void SetWndSpliceMode(int cell, int mode);

    // Overlays
    void ShowWideViewWidget(int cell, bool show);
    void SetCrowdPixmap(int cell, const QImage& image);
    void SetCrowdVisible(int cell, bool show);
    void RefreshCrowd(int cell);
    void CloseCrowd(int cell);
    quint64 GetCrowdHWND(int cell) const;

    // The instant-replay bar under a cell; times are in seconds
    void ShowInstantReplayControl(int cell, bool show);
    void SetTimeInstant(int cell, quint64 time);
    void SetTimeCurrent(int cell, quint64 time);
    void SetTimeTotal(int cell, int seconds);
    void SetInstantReplayInfo(int cell, const std::vector<tagInstantReplayInfo>& stretches);

signals:
    void sgnScreenFoucsChanged(int nOldIndex, int nNewIndex);
    void sgnClick(int nWndNum, int x, int y);
    void sgnRClick(int nWndNum, int x, int y);
    void sgnDBClick(int nWndNum, int x, int y);
    void sgnEnterEvent(int nWndNum);
    void sgnLeaveEvent(int nWndNum);
    /// -1 for all cells.
    void sgnWndReSize(int nWndNum);
    /// A cell was dropped on another; the receiver decides whether they change places.
    void sgnChangeWndOrder(int nSrcWndNum, int nDesWndNum);
    /// See `IPlayCtrlListener::OnAcceptDropEvent`. Connect directly: the data does not outlive the emission.
    void sgnAcceptDropEvent(void* pData, void* pSource);
    void sgnOnMouseWheel(int nWndNum, int nDelta);
    void sgnRangeSelect(int nWndNum, int left, int top, int right, int bottom);
    void sgnMouseMove(int nWndNum, int left, int top, int right, int bottom);
    void sgnMouseJustMove(int nWndNum, int left, int top, int right, int bottom);
    void sgnMousePressEvent(int nWndNum, int x, int y);
    void sgnMouseReleaseEvent(int nWndNum);
    void sgnSeekInstantReplay(int nWndIndex, uint64_t tBegin, uint64_t tEnd);
    void sgnResumeInstantReplay(int nWndIndex);
    void sgnPauseInstantReplay(int nWndIndex);
    void sgnCloseInstantReplay(int nWndIndex);
    /// The cell's video surface has a new size or place.
    void sgnWndSizeChange(int nWndId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnMouseWheel(int nWndNum, int nDelta);

private:
    void RelaySignals();
    void ApplyLayout(const tagSplitInfo& layout, int nWndNum);

    std::unique_ptr<QWndManager> m_pWndManager;
};
