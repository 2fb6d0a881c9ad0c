/*
 * Keeps the cells of a video grid: it creates them on demand, lays them out, paints the lines
 * around them and passes their events on as signals carrying the cell's position. Each position
 * has a pane with a cell, a replay bar and a flag for whether the bar is shown. Two values steer
 * most of the code: whether the grid or a single cell is displayed, and which position is
 * selected, as that is the one that fills the window in the one-cell view. Changing the number of
 * cells or the view only alters this state, and `ResizeWnds` then applies it to the widgets.
 * Settings for all cells are also stored as defaults, from which a cell created later takes them.
 */
#include "RealPlayCtrl/VideoWindow/private/WndManager.h"

#include "Common/ResultCodes.h"
#include "RealPlayCtrl/VideoWindow/private/QInstantReplayControl.h"
#include "RealPlayCtrl/VideoWindow/private/QPlayWnd.h"
#include "RealPlayCtrl/VideoWindow/private/QSinglePlayMnger.h"
#include "System/qsystem.h"

#include <QPainter>

#include <utility>

namespace {

constexpr QRgb kGridLine = qRgb(72, 80, 96);
// Leaves one free pixel on each side of a cell, where `PaintGrid` draws its lines.
constexpr QMargins kFrame(1, 1, 1, 1);
constexpr int kAllCells = -1;
constexpr int kReplayStrip = QInstantReplayControl::kHeight;
constexpr int kFreshReplayStrip = kReplayStrip + 1; // Until the next layout.

// The sender packs a pointer into the variant as a number, so the object must still exist when the
// event is handled. A variant that cannot be converted gives 0 and so a null pointer.
template <typename T>
const T* AtAddress(const QVariant& address)
{
    return reinterpret_cast<const T*>(address.value<qint64>());
}

// The result carries a plain number through a pointer parameter and must not be dereferenced.
void* AsPointer(std::intptr_t number)
{
    return reinterpret_cast<void*>(number);
}

} // namespace

// The space of cell and replay strip together, the exact reverse of what `Place` does with its
// argument. The cell must exist.
QRect QWndManager::Pane::Area() const
{
    return m_pWnd->geometry().adjusted(0, 0, 0, m_bReplayShown ? kReplayStrip : 0);
}

void QWndManager::Pane::Place(const QRect& area) const
{
    // The strip is cut from the bottom of the area, so the cell gives up height and the bar does
    // not cover it.
    m_pWnd->Place(area.adjusted(0, 0, 0, m_bReplayShown ? -kReplayStrip : 0));
    if (m_bReplayShown)
        PlaceReplayBar();
    else
        m_pWnd->ResizeWideView();
    // Comes last because the children are arranged within the size the cell has just been given.
    m_pWnd->ArrangeChildren();
}

void QWndManager::Pane::PlaceReplayBar() const
{
    // Derived from the cell's current geometry, so the cell has to be placed first.
    m_pReplayCtrl->setGeometry(m_pWnd->x(), m_pWnd->y() + m_pWnd->height(), m_pWnd->width(), kReplayStrip);
}

void QWndManager::Pane::Show(const QRect& area) const
{
    Place(area);
    m_pWnd->show();
    if (m_bReplayShown)
        m_pReplayCtrl->show();
}

// Either widget may not have been created yet. The replay flag is left alone, so the next `Show`
// brings the bar back with the cell.
void QWndManager::Pane::Hide() const
{
    if (m_pWnd)
        m_pWnd->hide();
    if (m_pReplayCtrl)
        m_pReplayCtrl->hide();
}

QWndManager::QWndManager(QVideoWindow* pVideoWindow, int nWndNum, const tagSplitInfo& layout, bool bSecondSurface,
                         bool bExtraMessage)
    : m_pVideoWindow(pVideoWindow)
    , m_geometry(layout)
    , m_bSecondSurface(bSecondSurface)
    , m_bExtraMessage(bExtraMessage)
{
    // The cells have to be in use before the first of them can be selected. Nothing is placed yet;
    // that waits for `ResizeWnds`.
    SetShowWindowNum(nWndNum);
    SetSelectRangeEnable(0, true);
}

QSinglePlayMnger* QWndManager::Cell(int index)
{
    if (!IsGridCell(index))
        return nullptr;

    // A reference into the pane, so the assignment below stores the new cell there and later calls
    // return the same one.
    QSinglePlayMnger*& cell = m_panes[index].m_pWnd;
    if (!cell) {
        cell = new QSinglePlayMnger(m_pVideoWindow, index, m_bSecondSurface, m_bExtraMessage);
        cell->hide();
        // Before the connections, as the cell would have taken it on silently while it was not in use.
        m_defaults.ApplyTo(*cell);
        connect(cell, &QSinglePlayMnger::sgnChildActive, this, &QWndManager::on_child_active);
        connect(cell, &QSinglePlayMnger::sgnWndSizeChange, this, &QWndManager::sgnWndSizeChange);
    }
    return cell;
}

// Unlike `Cell`, creates nothing, which lets the const queries use it.
QSinglePlayMnger* QWndManager::Existing(int index) const
{
    return IsGridCell(index) ? m_panes[index].m_pWnd : nullptr;
}

QInstantReplayControl* QWndManager::ReplayBar(int index)
{
    if (!IsGridCell(index))
        return nullptr;

    // Created on first use like a cell, as a grid may never show a replay. Its signals are passed
    // straight on.
    QInstantReplayControl*& bar = m_panes[index].m_pReplayCtrl;
    if (!bar) {
        bar = new QInstantReplayControl(m_pVideoWindow);
        bar->SetWndId(index);
        bar->hide();
        connect(bar, &QInstantReplayControl::sgnSeekInstantReplay, this, &QWndManager::sgnSeekInstantReplay);
        connect(bar, &QInstantReplayControl::sgnResumeInstantReplay, this, &QWndManager::sgnResumeInstantReplay);
        connect(bar, &QInstantReplayControl::sgnPauseInstantReplay, this, &QWndManager::sgnPauseInstantReplay);
        connect(bar, &QInstantReplayControl::sgnCloseInstantReplay, this, &QWndManager::sgnCloseInstantReplay);
    }
    return bar;
}

void QWndManager::SetShowWindowNum(int nWndNum)
{
    // Returns to the grid view and creates missing cells, but neither moves nor shows any. Cells
    // beyond a smaller number are kept and are hidden by the next `ResizeWnds`.
    m_nWndNum = nWndNum;
    m_bMultiWindow = true;
    for (int index = 0; index < nWndNum; ++index)
        Cell(index);
}

QRect QWndManager::FrameRect(int index) const
{
    const QRect area = m_pVideoWindow->rect();
    // Includes the pixels for the lines. In the one-cell view the index makes no difference.
    return m_bMultiWindow ? m_geometry.CalcWndRect(area, index, m_nWndNum) : area;
}

void QWndManager::ResizeWnds()
{
    // Runs over every possible position and not just those in use, so that cells left from a
    // larger grid are hidden.
    for (int index = 0; index < kGridCellCount; ++index) {
        // A frame of 100 x 100 at (0, 0) leaves the cell 98 x 98 at (1, 1).
        if (m_bMultiWindow ? IsInUse(index) : index == m_nSelWnd)
            m_panes[index].Show(FrameRect(index) - kFrame);
        else
            m_panes[index].Hide();
    }
    m_pVideoWindow->update();
    emit sgnWndReSize(kAllCells);
}

void QWndManager::PaintGrid(QPainter& painter) const
{
    painter.fillRect(m_pVideoWindow->rect(), QPlayWnd::kBackground);
    if (!IsInUse(m_nSelWnd) || !m_panes[m_nSelWnd].m_pWnd->IsSelected())
        return;

    const auto drawFrame = [&](int index, const QColor& colour) {
        painter.setPen(colour);
        // Qt draws the right and bottom lines of a rectangle one pixel outside its size, so it is
        // made one smaller to stay inside the frame.
        painter.drawRect(FrameRect(index).adjusted(0, 0, -1, -1));
    };
    // Skipped in the one-cell view, where each frame would be the same whole window.
    for (int index = 0; m_bMultiWindow && index < m_nWndNum; ++index)
        drawFrame(index, kGridLine);
    // The order decides which colour wins: the selection covers the grid lines, and the region
    // colour covers both if it marks the selected cell.
    drawFrame(m_nSelWnd, m_clrSelFrame);
    if (m_bMultiWindow && IsInUse(m_nRegionWnd))
        drawFrame(m_nRegionWnd, m_clrRegion);
}

int QWndManager::SwapWndPos(int source, int destination)
{
    if (!IsInUse(source) || !IsInUse(destination))
        return ResultCode::Failed;

    // Both areas are read before the swap, because afterwards each pane brings its old geometry
    // with it.
    const QRect sourceArea = m_panes[source].Area();
    const QRect destinationArea = m_panes[destination].Area();
    // The whole pane moves, so the replay bar and its flag stay with their cell.
    std::swap(m_panes[source], m_panes[destination]);
    for (const int index : {source, destination}) {
        m_panes[index].m_pWnd->SetIndex(index);
        // A moved cell would otherwise keep its mark. `SetSelectRangeEnable` would then find the
        // destination already selected and return before updating `m_nSelWnd`.
        m_panes[index].m_pWnd->SetSelected(false);
        if (m_panes[index].m_pReplayCtrl)
            m_panes[index].m_pReplayCtrl->SetWndId(index);
    }

    if (m_bMultiWindow) {
        m_panes[destination].Place(destinationArea);
        m_panes[source].Place(sourceArea);
        SetSelectRangeEnable(destination, true);
    } else {
        // The position that fills the grid stays the same, whichever cell it holds now.
        Mark(m_nSelWnd, true);
        ResizeWnds();
    }
    return ResultCode::Ok;
}

void QWndManager::ShowInstantReplayControl(int index, bool bShow)
{
    if (!IsGridCell(index))
        return;

    Pane& pane = m_panes[index];
    // Also creates the bar, and resets it even if it is already shown.
    if (bShow)
        ReplayBar(index)->ResetPlayState();
    // Goes on only if the state changes; otherwise repeated calls would shrink or grow the cell
    // each time.
    if (std::exchange(pane.m_bReplayShown, bShow) == bShow)
        return;

    QSinglePlayMnger* cell = Cell(index);
    if (IsInUse(index))
        cell->Place(cell->geometry().adjusted(0, 0, 0, bShow ? -kFreshReplayStrip : kFreshReplayStrip));
    // Has to follow the resizing above, since the bar is placed along the cell's new lower edge.
    pane.PlaceReplayBar();
    // `isHidden` is true only for a widget hidden itself, so the bar is also prepared correctly
    // while the surrounding window is not visible yet.
    pane.m_pReplayCtrl->setVisible(bShow && !cell->isHidden());
}

bool QWndManager::GetVideoWndRect(int index, QRect& rect) const
{
    // The rectangle is written in either case; a position not in use leaves it null.
    rect = IsInUse(index) ? m_panes[index].m_pWnd->geometry() : QRect();
    return IsInUse(index);
}

bool QWndManager::GetVideoPlayRect(int index, QRect& rect) const
{
    if (!GetVideoWndRect(index, rect))
        return false;
    // Keeps the cell's top left corner but takes the size of its play surface.
    rect.setSize(m_panes[index].m_pWnd->GetPlayWnd()->size());
    return true;
}

void QWndManager::SetVideoWindowMode(bool bMultiWindow)
{
    // The change is made by the toggle, so its conditions apply: with a single cell or with
    // switching disabled the view stays as it is. If it does change, `sgnDBClick` is emitted too.
    if (bMultiWindow != m_bMultiWindow)
        SetWndFullSreen(m_nSelWnd);
}

void QWndManager::SetWndFullSreen(int index)
{
    ToggleOneCellView(index, {});
}

void QWndManager::ToggleOneCellView(int index, QPoint point)
{
    if (!IsInUse(index) || m_nWndNum == 1 || !m_bDBClkAutoSwitch)
        return;

    // The selection can move only in the multi-window view.
    const bool wasMultiWindow = std::exchange(m_bMultiWindow, true);
    SetSelectRangeEnable(index, true);
    // Set from the remembered value, since the flag was forced to true only for the selection.
    // `ResizeWnds` must follow, as it reads both the flag and the selected position.
    m_bMultiWindow = !wasMultiWindow;
    ResizeWnds();
    emit sgnDBClick(index, point.x(), point.y());
}

void QWndManager::SetSelectRangeEnable(int index, bool select)
{
    // In the one-cell view only the displayed cell can be marked or unmarked.
    if (!IsInUse(index) || (!m_bMultiWindow && index != m_nSelWnd))
        return;
    // The old mark is removed first, so that two cells are not marked at once.
    if (index != m_nSelWnd && m_nSelWnd != kNone)
        Mark(m_nSelWnd, false);
    if (Cell(index)->IsSelected() == select)
        return;

    Mark(index, select);
    const int selected = select ? index : kNone;
    // Deselecting in the one-cell view leaves `m_nSelWnd` alone, because it still names the cell
    // that fills the window.
    if (m_bMultiWindow && selected != m_nSelWnd) {
        // Emitted before the member changes, so a directly connected slot gets both positions but
        // still finds the old one stored.
        emit sgnScreenFoucsChanged(m_nSelWnd, selected);
        m_nSelWnd = selected;
    }
}

// Sets the mark alone: `m_nSelWnd` stays and no signal is sent. The index must be a valid grid
// position, as `Cell` returns null for others.
void QWndManager::Mark(int index, bool selected)
{
    Cell(index)->SetSelected(selected);
    // The lines of all cells show only while one is selected. The surfaces are opaque, so no video is repainted.
    m_pVideoWindow->update();
}

void QWndManager::AutoNextWindow()
{
    // Does not wrap around: a next position that is not in use is ignored, and so is any move in
    // the one-cell view.
    SetSelectRangeEnable(m_nSelWnd + 1, true);
}

void QWndManager::SetWndRegionColor(int index, const QColor& colour)
{
    if (!IsGridCell(index))
        return;
    // There is one region position, so a second call moves the colour instead of adding another.
    m_nRegionWnd = index;
    m_clrRegion = colour;
    m_pVideoWindow->update();
}

// Cells not yet created are left out; they receive the same settings from `m_defaults` in `Cell`.
template <typename Change>
void QWndManager::ForEachExisting(Change change)
{
    for (const Pane& pane : m_panes) {
        if (pane.m_pWnd)
            change(*pane.m_pWnd);
    }
}

void QWndManager::SwitchScale(QVideoWindow::Video_Scale_e scale)
{
    // A cell not yet created would have fitted its surface too, and said so, as the others do.
    const bool unmadeMove = CellDefaults::UnplacedSurface(m_defaults.Scale()) != CellDefaults::UnplacedSurface(scale);
    // Must come after the comparison above, which needs the previous scale.
    m_defaults.SetScale(scale);
    for (int index = 0; index < kGridCellCount; ++index) {
        if (QSinglePlayMnger* cell = m_panes[index].m_pWnd)
            cell->SwitchScale(scale);
        else if (unmadeMove)
            emit sgnWndSizeChange(index);
    }
    emit sgnWndReSize(kAllCells);
}

void QWndManager::SetAllWndPixmap(const QPixmap& pixmap, bool bStretch)
{
    m_defaults.SetPixmap(pixmap, bStretch);
    ForEachExisting([&](QSinglePlayMnger& cell) { cell.GetPlayWnd()->SetPixmap(pixmap, bStretch); });
}

void QWndManager::SetAllWndMonitorMode(QVideoWindow::Wnd_Monitor_Mode_e mode)
{
    m_defaults.SetMonitorMode(mode);
    ForEachExisting([mode](QSinglePlayMnger& cell) { cell.SetWndMonitorMode(mode); });
}

QVideoWindow::Video_Scale_e QWndManager::GetWndScale(int index) const
{
    if (!IsGridCell(index))
        return QVideoWindow::Scale_Fill;
    const QSinglePlayMnger* cell = Existing(index);
    // The default is what the cell would start with if it were created now.
    return cell ? cell->Scale() : m_defaults.Scale();
}

QVideoWindow::Wnd_Monitor_Mode_e QWndManager::GetWndMonitorMode(int index) const
{
    if (!IsGridCell(index))
        return QVideoWindow::Monitor_Live;
    const QSinglePlayMnger* cell = Existing(index);
    return cell ? cell->GetWndMonitorMode() : m_defaults.MonitorMode();
}

void QWndManager::SetWndScale(int index, QVideoWindow::Video_Scale_e scale, int width, int height)
{
    // Creates the cell if necessary, and reports a new size only if the cell says that it changed.
    if (QSinglePlayMnger* cell = Cell(index); cell && cell->SetWndScale(scale, width, height))
        emit sgnWndReSize(index);
}

void QWndManager::Redraw(int index)
{
    if (!IsInUse(index))
        return;
    Cell(index)->ArrangeChildren();
    // A cell at its original scale goes back to filling when that is the system's default; other
    // scales are kept.
    if (Cell(index)->Scale() == QVideoWindow::Scale_Original &&
        QSystem::GetInstance()->m_SystemSetting.m_iDefaultVideoScale == QVideoWindow::Scale_Fill)
        SetWndScale(index, QVideoWindow::Scale_Fill, 0, 0);
}

void QWndManager::on_child_active(QSinglePlayMnger* child, _ActiveType child_event, const QVariant& userData)
{
    const int index = child->Index();
    // The payload's type depends on the event. A variant of another type simply converts to an
    // empty point or rectangle, so both can be read in advance.
    const QPoint point = userData.toPoint();
    const QRect rect = userData.toRect();

    switch (child_event) {
    case ActiveType_Select:
        // In the one-cell view the displayed cell is already the selected position.
        if (m_bMultiWindow)
            SetSelectRangeEnable(index, true);
        break;
    case ActiveType_Click:
        emit sgnClick(index, point.x(), point.y());
        break;
    case ActiveType_DBClick:
        ToggleOneCellView(index, point);
        break;
    case ActiveType_RClick:
        emit sgnRClick(index, point.x(), point.y());
        break;
    case ActiveType_Enter:
        emit sgnEnterEvent(index);
        break;
    case ActiveType_Leave:
        emit sgnLeaveEvent(index);
        break;
    case ActiveType_DropForeign:
        DropFromWidget(index, AtAddress<QByteArray>(userData));
        break;
    case ActiveType_DropGroupTree:
        DropFromTree(index, userData.toByteArray(), GridDrop::GroupTree);
        break;
    case ActiveType_DropRegionTree:
        DropFromTree(index, userData.toByteArray(), GridDrop::RegionTree);
        break;
    case ActiveType_ChangeOrder:
        if (const auto* exchange = AtAddress<CellExchange>(userData))
            emit sgnChangeWndOrder(exchange->source, exchange->destination);
        else
            qWarning("userData is wrong!");
        break;
    case ActiveType_Wheel:
        emit sgnOnMouseWheel(index, userData.toInt());
        break;
    case ActiveType_RangeSelect:
        // Selected first, so that receivers of the range already find this cell selected.
        SetSelectRangeEnable(index, true);
        emit sgnRangeSelect(index, rect.left(), rect.top(), rect.right(), rect.bottom());
        break;
    case ActiveType_RangeSelectRight:
        break;
    case ActiveType_MouseMove:
        emit sgnMouseMove(index, rect.left(), rect.top(), rect.right(), rect.bottom());
        break;
    case ActiveType_MousePress:
        emit sgnMousePressEvent(index, point.x(), point.y());
        break;
    case ActiveType_MouseRelease:
        emit sgnMouseReleaseEvent(index);
        break;
    case ActiveType_MouseJustMove:
        emit sgnMouseJustMove(index, rect.left(), rect.top(), rect.right(), rect.bottom());
        break;
    }
}

void QWndManager::DropFromTree(int index, QByteArray bytes, GridDrop::Source source)
{
    SetSelectRangeEnable(index, true);
    // The first argument is the address of the local copy, valid only during the emission, so a
    // receiver has to copy what it wants to keep. The second is a number that tells which tree the
    // data came from.
    emit sgnAcceptDropEvent(&bytes, AsPointer(source));
}

void QWndManager::DropFromWidget(int index, const QByteArray* bytes)
{
    const QList<QByteArray> numbers = bytes ? bytes->split(',') : QList<QByteArray>();
    // Without exactly two fields the drop is ignored, before the selection is touched.
    if (numbers.size() != 2)
        return;
    SetSelectRangeEnable(index, true);
    // Both arguments are numbers here, not addresses: the bytes "12,3" arrive as 12 and 3. A field
    // that is not a number becomes 0.
    emit sgnAcceptDropEvent(AsPointer(numbers[0].toInt()), AsPointer(numbers[1].toInt()));
}
