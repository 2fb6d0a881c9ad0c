/*
 * Fits the video surface into its cell and turns what the user does there into reports. Mouse
 * events go to m_pointer, which has the CellPointer::Cell overrides for band, cursor and drags;
 * wheel, enter, leave and drop events are reported directly. Moves, resizes, showing and hiding
 * emit queued signals, through which the crowd overlay follows once the current event is done.
 * Badge, band, overlay and wide view do not exist until they are needed, so their pointers are
 * tested before use.
 */
#include "RealPlayCtrl/VideoWindow/private/QSinglePlayMnger.h"

#include "RealPlayCtrl/VideoWindow/private/CrowdDistriWgt.h"
#include "RealPlayCtrl/VideoWindow/private/LayoutGeometry.h"
#include "RealPlayCtrl/VideoWindow/private/QPlayWnd.h"
#include "RealPlayCtrl/VideoWindow/private/QRegionSelDlg.h"
#include "RealPlayCtrl/VideoWindow/private/QWideViewWidget.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

#include <iterator>
#include <utility>

namespace {

constexpr int kBandIntervalMs = 200;
constexpr int kLargestHiddenBand = 3;
constexpr QSize kBadgeSize(35, 20);
constexpr QPoint kBadgeFromBottomLeft(5, -25);
constexpr char kBadgeStyle[] = "QLabel{border-radius: 2px; background-color: #FCFCFC; color:#2B2B2B; font-size: 14px;}";

/// Empty for a scale that has no fixed ratio.
QSize FixedRatio(QVideoWindow::Video_Scale_e scale)
{
    // Indexed by the scale, so the order has to follow Video_Scale_e. The first two entries have
    // no fixed ratio.
    static constexpr QSize kRatios[] = {{},     {},      {1, 1},  {4, 3},  {3, 4}, {5, 4},
                                        {4, 5}, {16, 9}, {9, 16}, {64, 9}, {9, 64}};
    // As an unsigned number a negative scale becomes huge, so one comparison covers both ends of
    // the range.
    return static_cast<std::size_t>(scale) < std::size(kRatios) ? kRatios[scale] : QSize();
}

QVariant AddressOf(const void* object)
{
    // The receiver has to know the type behind the number from the kind of report, and may use it
    // only while the object lives.
    return QVariant::fromValue(reinterpret_cast<qint64>(object));
}

} // namespace

QSinglePlayMnger::QSinglePlayMnger(QWidget* parent, int nIndex, bool bSecondSurface, bool bExtraMessage)
    : QWidget(parent)
    , m_nIndex(nIndex)
    , m_pPlayWnd(new QPlayWnd(this))
{
    setAcceptDrops(true);
    setMouseTracking(true);
    // Created after the play window, and so stacked above it.
    if (bSecondSurface)
        m_pSecondSurface = new QWidget(this);
    if (bExtraMessage) {
        m_pExtraMessageWidget = new QWidget(this);
        m_pExtraMessageWidget->hide();
    }

    connect(&m_timerBand, &QTimer::timeout, this, &QSinglePlayMnger::OnTimerOut);
    // Queued, so that the overlay's image is scaled once the layout has settled.
    connect(this, &QSinglePlayMnger::sgnRreshCrowd, this, &QSinglePlayMnger::OnRreshCrowd, Qt::QueuedConnection);
    // Queued because a show event arrives just before the widget becomes visible; the overlay is
    // switched after that.
    connect(this, &QSinglePlayMnger::sgnShow, this, &QSinglePlayMnger::OnShow, Qt::QueuedConnection);
}

QRect QSinglePlayMnger::SurfaceFor(QVideoWindow::Video_Scale_e eScale, int nW, int nH, const QSize& cell)
{
    return FitCentred(eScale == QVideoWindow::Scale_Original ? QSize(nW, nH) : FixedRatio(eScale), cell);
}

bool QSinglePlayMnger::SetWndScale(QVideoWindow::Video_Scale_e eScale, int nW, int nH)
{
    m_eScale = eScale;
    // A scale other than Scale_Original drops the custom ratio. An empty size with Scale_Original
    // leaves the stored one alone, and the next Place or SwitchScale uses it again.
    if (eScale != QVideoWindow::Scale_Original) {
        m_nScaleW = m_nScaleH = 0;
    } else if (!QSize(nW, nH).isEmpty()) {
        m_nScaleW = nW;
        m_nScaleH = nH;
    }

    const QRect surface = SurfaceFor(eScale, nW, nH, size());
    // An unchanged surface ends here, so neither the overlay nor the listeners of sgnWndSizeChange
    // are bothered.
    if (surface == m_pPlayWnd->geometry())
        return false;

    m_pPlayWnd->setGeometry(surface);
    emit sgnRreshCrowd();
    emit sgnWndSizeChange(m_nIndex);
    return true;
}

void QSinglePlayMnger::Place(const QRect& rect)
{
    setGeometry(rect);
    // Has to follow setGeometry, because the surface is fitted into the cell's current size.
    SwitchScale(m_eScale);
}

void QSinglePlayMnger::ArrangeChildren()
{
    if (m_pSecondSurface) {
        // The corner is in the cell's coordinates, so the thirds are measured from the cell's
        // origin, not from the surface's. A surface of 300 by 150 at the origin has its corner at
        // (299, 149); the second surface then gets 99 by 49 at (200, 100). Call this after the
        // surface has been placed.
        const QPoint corner = m_pPlayWnd->geometry().bottomRight();
        const QPoint third(corner.x() / 3, corner.y() / 3);
        m_pSecondSurface->setGeometry({corner - third, QSize(third.x(), third.y())});
    }
    if (m_pExtraMessageWidget)
        m_pExtraMessageWidget->setGeometry(0, height() - kExtraMessageHeight, width(), kExtraMessageHeight);
    m_pPlayWnd->setUpdatesEnabled(true);
    m_pPlayWnd->update();
}

void QSinglePlayMnger::SetWndMonitorMode(QVideoWindow::Wnd_Monitor_Mode_e mode)
{
    m_eMonitorMode = mode;
    UpdateBadge();
}

void QSinglePlayMnger::SetShowWndMonitorMode(bool show)
{
    m_bShowMonitorMode = show;
    UpdateBadge();
}

void QSinglePlayMnger::UpdateBadge()
{
    // The label is created when the badge is first to be shown. From then on its text and place
    // are kept up to date even while it is hidden.
    if (!m_pModeLabel) {
        if (!m_bShowMonitorMode)
            return;
        m_pModeLabel = new QLabel(this);
        m_pModeLabel->setStyleSheet(kBadgeStyle);
        m_pModeLabel->setAlignment(Qt::AlignCenter);
        m_pModeLabel->setFixedSize(kBadgeSize);
    }

    // A mode other than these two leaves the text as it was.
    if (m_eMonitorMode == QVideoWindow::Monitor_Live)
        m_pModeLabel->setText(QStringLiteral("Live"));
    else if (m_eMonitorMode == QVideoWindow::Monitor_Playback)
        m_pModeLabel->setText(QStringLiteral("Play"));
    // bottomLeft() is the last row inside the cell: at a height of 200 the badge starts at 199 -
    // 25 = 174 and, being 20 high, leaves 6 rows free below.
    m_pModeLabel->move(rect().bottomLeft() + kBadgeFromBottomLeft);
    m_pModeLabel->setVisible(m_bShowMonitorMode);
}

void QSinglePlayMnger::ShowWideViewWidget(bool show)
{
    if (!show) {
        // The member is null before the destructor runs, so code reached from there finds no
        // half-destroyed widget.
        delete std::exchange(m_pWideView, nullptr);
        return;
    }
    if (!m_pWideView) {
        m_pWideView = new QWideViewWidget(this);
        connect(m_pWideView, &QWideViewWidget::SignalPositionChanged, this, &QSinglePlayMnger::OnSignalPositionChanged);
        connect(m_pWideView, &QWideViewWidget::SignalAreaChanged, this, &QSinglePlayMnger::OnSignalAreaChanged);
    }
    // Comes after the connections: sizing emits SignalPositionChanged, and the slot for it moves
    // the widget into its corner.
    ResizeWideView();
    m_pWideView->show();
}

void QSinglePlayMnger::ResizeWideView()
{
    if (m_pWideView)
        m_pWideView->SetWideViewSize(m_bWideNormalArea, width(), height());
}

void QSinglePlayMnger::OnSignalPositionChanged(bool /*bShrink*/)
{
    // Shrunk, small or large, it ends in the bottom-right corner.
    m_pWideView->move(width() - m_pWideView->width(), height() - m_pWideView->height());
}

void QSinglePlayMnger::OnSignalAreaChanged(bool bNormal)
{
    // Kept in the cell, so that the choice outlives the wide view and applies to one created
    // later. SetWideViewSize does not emit SignalAreaChanged, so this cannot loop.
    m_bWideNormalArea = bNormal;
    ResizeWideView();
}

CCrowdDistriWgt& QSinglePlayMnger::Crowd()
{
    if (!m_pCrowdWgt)
        m_pCrowdWgt = new CCrowdDistriWgt(*m_pPlayWnd, this);
    return *m_pCrowdWgt;
}

void QSinglePlayMnger::SetCrowdPixmap(const QImage& image)
{
    Crowd().SetImage(image);
}

void QSinglePlayMnger::SetCrowdVisible(bool show)
{
    // Hiding an overlay that does not exist must not create one.
    if (show || m_pCrowdWgt)
        Crowd().SetShow(show);
}

void QSinglePlayMnger::RefreshCrowd()
{
    if (m_pCrowdWgt)
        m_pCrowdWgt->Refresh();
}

void QSinglePlayMnger::CloseCrowd()
{
    delete std::exchange(m_pCrowdWgt, nullptr);
}

quint64 QSinglePlayMnger::GetCrowdHWND() const
{
    return m_pCrowdWgt ? m_pCrowdWgt->GetHWND() : 0;
}

void QSinglePlayMnger::OnShow(bool bShow)
{
    // The signal is queued, so CloseCrowd may have run since it was emitted.
    if (m_pCrowdWgt)
        m_pCrowdWgt->SetShow(bShow);
}

void QSinglePlayMnger::OnRreshCrowd()
{
    RefreshCrowd();
}

void QSinglePlayMnger::EmitChildActive(_ActiveType type, const QVariant& userData)
{
    emit sgnChildActive(this, type, userData);
}

QRect QSinglePlayMnger::SurfaceGeometry() const
{
    return m_pPlayWnd->geometry();
}

void QSinglePlayMnger::TrackBand(bool track)
{
    if (!track) {
        m_timerBand.stop();
    } else if (!m_timerBand.isActive()) {
        // Shows the band at once instead of after the first 200 ms. A call while the timer runs
        // changes nothing.
        OnTimerOut();
        m_timerBand.start(kBandIntervalMs);
    }
}

void QSinglePlayMnger::HideBand()
{
    if (m_pRubberBand)
        m_pRubberBand->hide();
}

void QSinglePlayMnger::OnTimerOut()
{
    if (m_pointer.IsBandIdle())
        return;
    // Once the pointer has left the cell the polling ends and the band goes; a link line may lead
    // outside.
    if (!m_pointer.IsLinkLine() && !rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_timerBand.stop();
        return HideBand();
    }

    const QRect band = m_pointer.BandRect();
    // Hidden only if both sides are small: 3 by 3 is left out, 3 by 40 is shown.
    if (band.width() <= kLargestHiddenBand && band.height() <= kLargestHiddenBand)
        return HideBand();

    if (!m_pRubberBand)
        m_pRubberBand = new QRegionSelDlg(this);
    // The band is relative to the surface, while its widget is a child of the cell, hence the
    // shift.
    m_pRubberBand->setGeometry(band.translated(m_pPlayWnd->pos()));
    m_pRubberBand->raise();
    m_pRubberBand->show();
}

void QSinglePlayMnger::ShowHandCursor()
{
    setCursor(Qt::OpenHandCursor);
}

void QSinglePlayMnger::StartCellDrag()
{
    auto* data = new QMimeData;
    // The index travels as decimal text, which ReportCellDrop turns back into a number.
    data->setData(GridDrop::kCellFormat, QByteArray::number(m_nIndex));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Blocks until the drag has ended, so a drop on another cell of this program is handled before
    // it returns. The drag object owns the data.
    drag->exec(Qt::MoveAction);
}

void QSinglePlayMnger::mousePressEvent(QMouseEvent* event)
{
    // The play window handles no mouse events, so Qt passes them on to the cell, with positions in
    // the cell's coordinates.
    m_pointer.Press(event->pos());
}

void QSinglePlayMnger::mouseReleaseEvent(QMouseEvent* event)
{
    // Undoes the cursor set by ShowHandCursor.
    setCursor(Qt::ArrowCursor);
    m_pointer.Release(event->pos(), event->button());
}

void QSinglePlayMnger::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pointer.DoubleClick(event->pos());
}

void QSinglePlayMnger::mouseMoveEvent(QMouseEvent* event)
{
    // In a move event button() is empty, so the held button is read from buttons(). With mouse
    // tracking on, moves without a button arrive too.
    m_pointer.Move(event->pos(), event->buttons().testFlag(Qt::LeftButton), m_bDragDropEnabled);
}

void QSinglePlayMnger::wheelEvent(QWheelEvent* event)
{
    const QPoint turn = event->angleDelta();
    // Reported in whole steps of 120: 240 gives 2 and -120 gives -1, while a turn of 60 is still
    // reported, as 0. A purely horizontal turn counts as well.
    EmitChildActive(ActiveType_Wheel, (turn.y() != 0 ? turn.y() : turn.x()) / QWheelEvent::DefaultDeltasPerStep);
}

void QSinglePlayMnger::enterEvent(QEvent*)
{
    EmitChildActive(ActiveType_Enter, 0);
}

void QSinglePlayMnger::leaveEvent(QEvent*)
{
    EmitChildActive(ActiveType_Leave, 0);
}

void QSinglePlayMnger::moveEvent(QMoveEvent*)
{
    emit sgnRreshCrowd();
}

void QSinglePlayMnger::resizeEvent(QResizeEvent*)
{
    m_pointer.AbandonSelection();
    // The badge hangs from the bottom edge and has to move with it.
    UpdateBadge();
    emit sgnRreshCrowd();
}

void QSinglePlayMnger::showEvent(QShowEvent*)
{
    emit sgnShow(true);
}

void QSinglePlayMnger::hideEvent(QHideEvent*)
{
    emit sgnShow(false);
}

void QSinglePlayMnger::dragEnterEvent(QDragEnterEvent* event)
{
    // Null for a drag from another program. A cell also refuses what was dragged from itself.
    const auto* source = qobject_cast<QWidget*>(event->source());
    if (!m_bDragDropEnabled || !source || source == this)
        return event->ignore();

    const QMimeData& data = *event->mimeData();
    // Cells can be exchanged only within one grid, that is, between children of the same parent.
    const bool fromThisGrid = data.hasFormat(GridDrop::kCellFormat) && source->parentWidget() == parentWidget();
    if (fromThisGrid || data.hasFormat(GridDrop::kGroupTreeFormat) || data.hasFormat(GridDrop::kRegionTreeFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QSinglePlayMnger::dropEvent(QDropEvent* event)
{
    if (!event->source())
        return;
    // Refused unless a branch below accepts it, which covers formats none of them knows.
    event->ignore();
    if (!m_bDragDropEnabled)
        return;

    const QMimeData& data = *event->mimeData();
    // Tested first, so data that also carries a tree format counts as a cell; with exchange off it
    // is refused and the tree formats are not tried.
    if (data.hasFormat(GridDrop::kCellFormat)) {
        event->setAccepted(m_bExchangeEnabled);
        if (m_bExchangeEnabled)
            ReportCellDrop(*event->source(), data.data(GridDrop::kCellFormat));
    } else if (data.hasFormat(GridDrop::kGroupTreeFormat)) {
        event->accept();
        EmitChildActive(ActiveType_DropGroupTree, data.data(GridDrop::kGroupTreeFormat));
    } else if (data.hasFormat(GridDrop::kRegionTreeFormat)) {
        event->accept();
        EmitChildActive(ActiveType_DropRegionTree, data.data(GridDrop::kRegionTreeFormat));
    }
}

void QSinglePlayMnger::ReportCellDrop(const QObject& source, const QByteArray& payload)
{
    if (qobject_cast<const QSinglePlayMnger*>(&source)) {
        // Source first, then target: dragging cell 2 onto cell 5 gives {2, 5}.
        const CellExchange exchange{payload.toInt(), m_nIndex};
        EmitChildActive(ActiveType_ChangeOrder, AddressOf(&exchange));
    } else {
        // Here the address is that of the raw byte array, not of a CellExchange.
        EmitChildActive(ActiveType_DropForeign, AddressOf(&payload));
    }
}
