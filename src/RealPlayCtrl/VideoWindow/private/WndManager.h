#pragma once

#include "RealPlayCtrl/VideoWindow/QVideoWindow.h"
#include "RealPlayCtrl/VideoWindow/private/ActiveType.h"
#include "RealPlayCtrl/VideoWindow/private/CellDefaults.h"
#include "RealPlayCtrl/VideoWindow/private/LayoutGeometry.h"

#include <QColor>
#include <QObject>

#include <array>

class QInstantReplayControl;
class QPainter;
class QSinglePlayMnger;

/// Places, selects and swaps the cells of a `QVideoWindow`, paints the lines between them, and turns what they
/// report into signals. Operations and signals that share a name with the grid widget's are described there.
class QWndManager : public QObject
{
    Q_OBJECT

public:
    /// Layouts must be within bounds, here and in `SetWndSplitInfo`.
    QWndManager(QVideoWindow* pVideoWindow, int nWndNum, const tagSplitInfo& layout, bool bSecondSurface,
                bool bExtraMessage);

    /// The cell at a position, shown or not; null outside the grid. Those not in use are created on first access,
    /// because one native surface makes Qt create a native window for every cell there is.
    QSinglePlayMnger* Cell(int index);
    /// The cell at a position if it was ever created; null otherwise. For a change that a new cell starts with.
    QSinglePlayMnger* Existing(int index) const;
    /// The replay bar of that cell, which is created on first use; null outside the grid.
    QInstantReplayControl* ReplayBar(int index);

    int GetShowWindowNum() const { return m_nWndNum; }
    /// Also ends the one-cell view.
    void SetShowWindowNum(int nWndNum);
    const tagSplitInfo& GetWndSplitInfo() const { return m_geometry.Layout(); }
    void SetWndSplitInfo(const tagSplitInfo& layout) { m_geometry = LayoutGeometry(layout); }
    /// Lays out all cells in use, or the selected one alone in the one-cell view.
    void ResizeWnds();
    void PaintGrid(QPainter& painter) const;
    int SwapWndPos(int source, int destination);
    void ShowInstantReplayControl(int index, bool bShow);
    bool GetVideoWndRect(int index, QRect& rect) const;
    bool GetVideoPlayRect(int index, QRect& rect) const;

    bool IsMultiWindowStatus() const { return m_bMultiWindow; }
    void SetDBClkAutoSwitch(bool enable) { m_bDBClkAutoSwitch = enable; }
    void SetVideoWindowMode(bool bMultiWindow);
    void SetWndFullSreen(int index);

    int GetSelWndIndex() const { return m_nSelWnd; }
    void SetSelectRangeEnable(int index, bool select);
    void AutoNextWindow();
    void SetWndRegionColor(int index, const QColor& colour);

    // The operations on all cells change those there are and leave the value for those created later.
    void SwitchScale(QVideoWindow::Video_Scale_e scale);
    void SetAllWndPixmap(const QPixmap& pixmap, bool bStretch);
    void SetAllWndMonitorMode(QVideoWindow::Wnd_Monitor_Mode_e mode);

    void SetWndScale(int index, QVideoWindow::Video_Scale_e scale, int width, int height);
    /// `Scale_Fill` outside the grid.
    QVideoWindow::Video_Scale_e GetWndScale(int index) const;
    /// `Monitor_Live` outside the grid.
    QVideoWindow::Wnd_Monitor_Mode_e GetWndMonitorMode(int index) const;
    void Redraw(int index);

signals:
    void sgnClick(int nWndNum, int x, int y);
    void sgnRClick(int nWndNum, int x, int y);
    void sgnDBClick(int nWndNum, int x, int y);
    void sgnEnterEvent(int nWndNum);
    void sgnLeaveEvent(int nWndNum);
    void sgnScreenFoucsChanged(int nOldIndex, int nNewIndex);
    void sgnAcceptDropEvent(void* pData, void* pSource);
    void sgnChangeWndOrder(int nSrcWndNum, int nDesWndNum);
    void sgnWndReSize(int nWndNum);
    void sgnOnMouseWheel(int nWndNum, int nDelta);
    void sgnRangeSelect(int nWndNum, int left, int top, int right, int bottom);
    void sgnMouseMove(int nWndNum, int left, int top, int right, int bottom);
    void sgnMousePressEvent(int nWndNum, int x, int y);
    void sgnMouseReleaseEvent(int nWndNum);
    void sgnMouseJustMove(int nWndNum, int left, int top, int right, int bottom);
    void sgnSeekInstantReplay(int nWndIndex, uint64_t tBegin, uint64_t tEnd);
    void sgnResumeInstantReplay(int nWndIndex);
    void sgnPauseInstantReplay(int nWndIndex);
    void sgnCloseInstantReplay(int nWndIndex);
    void sgnWndSizeChange(int nWndId);

private slots:
    void on_child_active(QSinglePlayMnger* child, _ActiveType child_event, const QVariant& userData);

private:
    static constexpr int kNone = -1;

    /// A cell and the replay bar that travels with it. Both are children of the grid widget.
    struct Pane
    {
        QSinglePlayMnger* m_pWnd = nullptr;
        QInstantReplayControl* m_pReplayCtrl = nullptr; ///< made on first use
        bool m_bReplayShown = false;

        /// The cell with the strip of its replay bar.
        QRect Area() const;
        void Place(const QRect& area) const;
        void PlaceReplayBar() const;
        void Show(const QRect& area) const;
        void Hide() const;
    };

    bool IsInUse(int index) const { return index >= 0 && index < m_nWndNum; }
    QRect FrameRect(int index) const;
    void Mark(int index, bool selected);
    void ToggleOneCellView(int index, QPoint point);
    void DropFromTree(int index, QByteArray bytes, GridDrop::Source source);
    void DropFromWidget(int index, const QByteArray* bytes);
    template <typename Change>
    void ForEachExisting(Change change);

    QVideoWindow* m_pVideoWindow;
    std::array<Pane, kGridCellCount> m_panes;
    LayoutGeometry m_geometry;
    CellDefaults m_defaults;
    const bool m_bSecondSurface;
    const bool m_bExtraMessage;
    int m_nWndNum = 0;
    int m_nSelWnd = kNone;
    int m_nRegionWnd = kNone;
    QColor m_clrSelFrame{212, 212, 212};
    QColor m_clrRegion;
    bool m_bMultiWindow = true;
    bool m_bDBClkAutoSwitch = true;
};
