#pragma once

#include "RealPlayCtrl/VideoWindow/private/ActiveType.h"
#include "RealPlayCtrl/VideoWindow/private/SubViewLayout.h"

#include <QVariant>

/// Turns the presses, moves and releases in one cell into reports, by the pointer mode that the cell is in.
///
/// Plainly, a drag moves the cell. In the two region modes it selects a rectangle, and in link-line mode, which goes
/// before all others, it draws a line. It takes cell coordinates and reports surface coordinates.
class CellPointer
{
public:
    /// What a gesture needs of its cell.
    class Cell
    {
    public:
        virtual QRect SurfaceGeometry() const = 0;
        virtual void EmitChildActive(_ActiveType type, const QVariant& userData) = 0;
        /// Lets the rubber band follow `BandRect`, or leaves it where it is.
        virtual void TrackBand(bool track) = 0;
        virtual void HideBand() = 0;
        virtual void ShowHandCursor() = 0;
        /// Returns after the drop, by when the cell may be gone.
        virtual void StartCellDrag() = 0;

    protected:
        ~Cell() = default;
    };

    explicit CellPointer(Cell& cell);

    SubViewLayout& SubViews() { return m_subViews; }

    void SetPaintRegionEnable(bool bEnable, bool bFrame);
    void SetPaintRegionEnable_NOPTZ(bool bEnable);
    void SetPaintRegionEnable_FISH(bool bEnable);
    void setDrawLineZoom(bool bFrame) { m_bZoomFrame = bFrame; }
    void setDrawLinkLine(bool bEnable, bool bFrame);
    void setDrawLineFish(Fisheye_DisplayMode mode);

    void Press(QPoint position);
    void Move(QPoint position, bool leftHeld, bool mayDragCell);
    void Release(QPoint position, Qt::MouseButton button);
    void DoubleClick(QPoint position);
    /// A selection that began before the cell changed its size is not reported.
    void AbandonSelection() { m_rcSelect.setTopLeft(kNowhere); }

    bool IsLinkLine() const { return m_bLinkLine; }
    /// The frame is switched on for a region mode that is off, so the rubber band is to be left alone.
    bool IsBandIdle() const { return !m_bLinkLine && m_bRegionFrame && !m_bPaintRegion; }
    /// Where the rubber band belongs on the surface.
    QRect BandRect() const;

private:
    static constexpr QPoint kNowhere{-1, -1};

    bool IsPlain() const { return !m_bPaintRegion && !m_bPaintRegionNoPtz; }
    QSize SurfaceSize() const { return m_cell.SurfaceGeometry().size(); }
    QPoint ToSurface(QPoint position) const { return position - m_cell.SurfaceGeometry().topLeft(); }
    int SubViewAt(QPoint point) const { return m_subViews.GetSubWndIndex(SurfaceSize(), point); }

    void MoveLinkLine(QPoint point);
    void MovePlain(QPoint position, bool dragging);
    void MoveRegion(bool leftHeld);
    void MoveRegionWithoutPtz(QPoint point, bool leftHeld);
    void ReportDrag(const QRect& rect, bool withBand);
    void ExtendSelection(QPoint point);
    void PinSelection(int subView);
    bool FinishSelection(QPoint point);
    bool RememberArea(QPoint point);
    void ForgetStart();

    Cell& m_cell;
    SubViewLayout m_subViews;

    bool m_bPaintRegion = false;
    bool m_bPaintRegionNoPtz = false;
    bool m_bLinkLine = false;
    bool m_bRegionFrame = false;
    bool m_bZoomFrame = false;
    bool m_bLinkFrame = false;

    bool m_bPressed = false;
    QRect m_rcSelect; ///< From the press to the pointer, so not normalised.
    QPoint m_ptPress = kNowhere;
    QPoint m_ptCurrent = kNowhere;
    QPoint m_ptBandTopLeft;
    int m_nStartSubWnd = SubViewLayout::kNoSubView;
    QRect m_rcLastArea; ///< Where the last gesture ended, in cell coordinates. It confines the next one.
    bool m_bPressInLastArea = true;
};
