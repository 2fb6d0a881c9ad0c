/*
 * Turns pointer events on a cell into the reports of `_ActiveType`. `Press`, `Move` and `Release`
 * share one selection: its top left is the press point and its bottom right follows the pointer,
 * so it may run backwards. Flags set beforehand decide whether a move draws a link line, drags the
 * cell or reports a range, possibly confined to a sub-view. The selection is in surface
 * coordinates except during a plain press and drag, while the remembered area is kept in cell
 * coordinates.
 */
#include "RealPlayCtrl/VideoWindow/private/CellPointer.h"

#include <algorithm>
#include <cstdlib>

namespace {

// `QRect` counts both end pixels, so a drag to the right from x 100 reaches this extent at x 130.
constexpr int kCellDragExtent = 31;
constexpr int kNoSubView = SubViewLayout::kNoSubView;

QPoint TopLeftOf(QPoint a, QPoint b)
{
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y())};
}

QSize AbsoluteSize(const QRect& rect)
{
    return {std::abs(rect.width()), std::abs(rect.height())};
}

/// Unlike `QRect::contains`, a rectangle that was drawn backwards holds nothing.
bool LiesBetweenEdges(QPoint point, const QRect& rect)
{
    return rect.isValid() && rect.contains(point);
}

// Keeps a value off the edges themselves: between 0 and 99, -5 becomes 1 and 99 becomes 98. There
// must be at least one value between the edges.
int StrictlyBetween(int value, int low, int high)
{
    return value <= low ? low + 1 : value >= high ? high - 1 : value;
}

} // namespace

CellPointer::CellPointer(Cell& cell)
    : m_cell(cell)
{}

void CellPointer::SetPaintRegionEnable(bool bEnable, bool bFrame)
{
    m_bPaintRegion = bEnable;
    m_bRegionFrame = bFrame;
    if (bEnable) {
        m_bZoomFrame = false;
        m_subViews.SetFishMode(FishMode_None);
        ForgetStart();
    }
}

// Either value ends the other region modes, but enabling keeps the start sub-view of a gesture
// under way.
void CellPointer::SetPaintRegionEnable_NOPTZ(bool bEnable)
{
    m_bPaintRegionNoPtz = bEnable;
    m_bPaintRegion = m_bRegionFrame = m_bZoomFrame = false;
    if (!bEnable)
        ForgetStart();
}

void CellPointer::SetPaintRegionEnable_FISH(bool bEnable)
{
    if (!bEnable)
        m_subViews.SetFishMode(FishMode_None);
    SetPaintRegionEnable_NOPTZ(false);
}

void CellPointer::setDrawLinkLine(bool bEnable, bool bFrame)
{
    m_bLinkLine = bEnable;
    m_bLinkFrame = bFrame;
}

void CellPointer::setDrawLineFish(Fisheye_DisplayMode mode)
{
    m_subViews.SetFishMode(mode);
    m_bPaintRegion = m_bRegionFrame = false;
    // The start sub-view is an index into the old layout and means nothing in the new one.
    ForgetStart();
    m_cell.HideBand();
}

void CellPointer::Press(QPoint position)
{
    const QPoint point = ToSurface(position);
    m_cell.EmitChildActive(ActiveType_MousePress, point);

    // A plain drag is measured in cell coordinates by `MovePlain`, so its start must be stored in
    // them too.
    if (IsPlain() && !m_bLinkLine) {
        m_rcSelect.setTopLeft(position);
    } else {
        m_rcSelect.setTopLeft(point);
        m_ptPress = m_ptCurrent = point;
        if ((m_subViews.HasFishLayout() && m_bPaintRegionNoPtz) || m_subViews.HasSpliceLayout()) {
            m_nStartSubWnd = SubViewAt(point);
            // Compares the unconverted position because the remembered area is in cell
            // coordinates.
            if (!m_rcLastArea.isNull() && !LiesBetweenEdges(position, m_rcLastArea))
                m_bPressInLastArea = false;
        }
    }

    m_cell.EmitChildActive(ActiveType_Select, 0);
    m_bPressed = true;
}

void CellPointer::Move(QPoint position, bool leftHeld, bool mayDragCell)
{
    const QPoint point = ToSurface(position);
    if (leftHeld && m_bLinkLine)
        return MoveLinkLine(point);
    // `DoubleClick` clears `m_bPressed`, so moving on with the button still held starts no cell
    // drag before the next `Press`.
    if (IsPlain())
        return MovePlain(position, leftHeld && mayDragCell && m_bPressed);

    ExtendSelection(point);
    m_ptBandTopLeft = TopLeftOf(m_rcSelect.topLeft(), m_rcSelect.bottomRight());
    if (m_bPaintRegionNoPtz)
        MoveRegionWithoutPtz(point, leftHeld);
    else
        MoveRegion(leftHeld);
}

void CellPointer::Release(QPoint position, Qt::MouseButton button)
{
    m_cell.TrackBand(false);
    m_cell.HideBand();

    const QPoint point = ToSurface(position);
    ExtendSelection(point);

    bool complete = true;
    if (button == Qt::RightButton)
        m_cell.EmitChildActive(ActiveType_RClick, point);
    else
        complete = FinishSelection(point);

    m_cell.EmitChildActive(ActiveType_MouseRelease, 0);
    // A right click counts as complete. After an incomplete gesture the pressed flag and the start
    // sub-view are kept.
    if (complete) {
        ForgetStart();
        m_bPressed = false;
    }
}

void CellPointer::DoubleClick(QPoint position)
{
    const QPoint point = ToSurface(position);
    m_cell.EmitChildActive(ActiveType_DBClick, QPoint(std::max(point.x(), 0), std::max(point.y(), 0)));
    ForgetStart();
    m_bPressed = false;
}

QRect CellPointer::BandRect() const
{
    if (!m_bLinkLine)
        return {m_ptBandTopLeft, AbsoluteSize(m_rcSelect)};
    const QPoint reach = m_ptCurrent - m_ptPress;
    // Counts both end pixels, so a line from x 10 to x 14 gets a band 5 wide, and a level line
    // still gets a height of 1.
    return {m_ptBandTopLeft, QSize(std::abs(reach.x()) + 1, std::abs(reach.y()) + 1)};
}

void CellPointer::MoveLinkLine(QPoint point)
{
    // Looked up from the press point, not the pointer, so the line cannot leave the sub-view in
    // which it began.
    const QRect view = m_subViews.GetFishSubWndRect(SurfaceSize(), SubViewAt(m_ptPress));
    m_ptCurrent = {StrictlyBetween(point.x(), view.left(), view.right()),
                   StrictlyBetween(point.y(), view.top(), view.bottom())};
    m_ptBandTopLeft = TopLeftOf(m_ptPress, m_ptCurrent);
    ReportDrag({m_ptPress, m_ptCurrent}, m_bLinkFrame);
}

void CellPointer::MovePlain(QPoint position, bool dragging)
{
    if (!dragging)
        return m_cell.EmitChildActive(ActiveType_MouseJustMove, m_rcSelect);

    m_rcSelect.setBottomRight(position);
    const QSize extent = AbsoluteSize(m_rcSelect);
    if (std::max(extent.width(), extent.height()) >= kCellDragExtent)
        m_cell.StartCellDrag();
}

void CellPointer::MoveRegion(bool leftHeld)
{
    if (leftHeld)
        ReportDrag(m_rcSelect, m_bRegionFrame);
    else
        m_cell.EmitChildActive(ActiveType_MouseJustMove, m_rcSelect);
}

void CellPointer::MoveRegionWithoutPtz(QPoint point, bool leftHeld)
{
    const auto reportHover = [&] {
        if (!leftHeld)
            m_cell.EmitChildActive(ActiveType_MouseJustMove, QRect(m_ptBandTopLeft, point));
    };

    // A splice layout always pins the drag to its sub-view; a fisheye layout does so unless the
    // press fell outside the remembered area. Once pinned, a held pointer that strays into another
    // sub-view reports no move.
    if ((m_subViews.HasFishLayout() && m_bPressInLastArea) || m_subViews.HasSpliceLayout()) {
        const int subView = SubViewAt(point);
        PinSelection(subView);
        if (m_nStartSubWnd == kNoSubView) {
            m_nStartSubWnd = 0;
            m_cell.TrackBand(false);
        } else {
            if (subView == m_nStartSubWnd && leftHeld)
                ReportDrag(m_rcSelect, false);
            else if (subView == m_nStartSubWnd)
                m_cell.TrackBand(false);
            reportHover();
        }
    } else if (m_subViews.HasFishLayout()) {
        reportHover();
        if (leftHeld && !m_bZoomFrame)
            ReportDrag(m_rcSelect, false);
    }

    // A zoom frame only draws the band during the drag; without a fisheye layout, its range is
    // reported by `FinishSelection`.
    if (leftHeld && m_bZoomFrame)
        m_cell.TrackBand(true);
    else if (leftHeld && m_nStartSubWnd == kNoSubView)
        ReportDrag(m_rcSelect, false);
}

void CellPointer::ReportDrag(const QRect& rect, bool withBand)
{
    m_cell.TrackBand(withBand);
    m_cell.ShowHandCursor();
    m_cell.EmitChildActive(ActiveType_MouseMove, rect);
}

void CellPointer::ExtendSelection(QPoint point)
{
    const QSize surface = SurfaceSize();
    // Stops at the last pixel: on a surface 640 wide, x 700 becomes 639.
    m_rcSelect.setBottomRight({qBound(0, point.x(), surface.width() - 1), qBound(0, point.y(), surface.height() - 1)});
}

void CellPointer::PinSelection(int subView)
{
    // Undoes the shift made in `RememberArea`, as the selection it limits is in surface
    // coordinates.
    const QRect area = m_rcLastArea.translated(-m_cell.SurfaceGeometry().topLeft());
    m_rcSelect = m_subViews.LimitSelectRect(m_rcSelect, m_nStartSubWnd, subView, area);
}

/// False when the gesture began outside the surface or ended in another sub-view.
bool CellPointer::FinishSelection(QPoint point)
{
    if (m_subViews.HasFishLayout()) {
        PinSelection(SubViewAt(point));
        // A fisheye click is reported at the pinned corner, which may differ from where the
        // pointer was released.
        point = m_rcSelect.bottomRight();
    }
    m_cell.EmitChildActive(ActiveType_Click, point);

    if (m_bLinkLine || m_bPaintRegion || (m_bPaintRegionNoPtz && !m_subViews.HasFishLayout())) {
        const QRect range = m_bLinkLine ? QRect(m_ptPress, m_ptCurrent) : m_rcSelect;
        // The top left is the press point, which nothing has clamped. A press at x -4 therefore
        // ends here, with the click reported but neither a range nor a remembered area.
        if (!QRect({}, SurfaceSize()).contains(range.topLeft()))
            return false;
        m_cell.EmitChildActive(ActiveType_RangeSelect, range);
    }

    const bool hasSubViews = m_subViews.HasFishLayout() || m_subViews.HasSpliceLayout();
    return !hasSubViews || RememberArea(point);
}

bool CellPointer::RememberArea(QPoint point)
{
    if (m_nStartSubWnd != kNoSubView && m_nStartSubWnd != SubViewAt(point))
        return false;
    // Where the layout has no area for the point, the drawn selection itself is remembered.
    m_rcSelect = m_subViews.GetFishAreaRect(SurfaceSize(), point).value_or(m_rcSelect);
    m_rcLastArea = m_rcSelect.translated(m_cell.SurfaceGeometry().topLeft());
    return true;
}

void CellPointer::ForgetStart()
{
    // `Press` can only clear this flag, so without the reset one press outside the area would also
    // count against later gestures.
    m_bPressInLastArea = true;
    m_nStartSubWnd = kNoSubView;
}
