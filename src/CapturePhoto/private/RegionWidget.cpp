/*
 * Shows a head-shaped box over a parent widget and lets the mouse move or resize it. A press
 * records the starting edges and marks the grabbed zone in m_dragging, moves hand that state to
 * RegionGeometry::Apply and take over the edges it returns, and the release reports a change and
 * ends the drag. Press points and hit tests use the parent's coordinates, because the box itself
 * moves under the cursor. Painting fills the box green and cuts it to the mask of the head
 * picture.
 */
#include "CapturePhoto/private/RegionWidget.h"

#include "Common/Paths.h"
#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskSkin.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace Ambrel {
namespace {

using RegionGeometry::Zone;

constexpr int kHintTop = 420;
constexpr int kHintHeight = 20;
constexpr int kHintPointSize = 13;

Qt::CursorShape CursorOf(Zone zone)
{
    switch (zone) {
    case Zone::TopLeft:
    case Zone::BottomRight:
        return Qt::SizeFDiagCursor;
    case Zone::TopRight:
    case Zone::BottomLeft:
        return Qt::SizeBDiagCursor;
    case Zone::Top:
    case Zone::Bottom:
        return Qt::SizeVerCursor;
    case Zone::Left:
    case Zone::Right:
        return Qt::SizeHorCursor;
    case Zone::Inside:
        break;
    }
    return Qt::ArrowCursor;
}

QPixmap HeadPicture()
{
    // The application's own resource comes first; the skin's picture stands in when that resource
    // does not load.
    const QPixmap resource(QStringLiteral(":/%1/common/common/lie_head.png").arg(VeskGUI::GetAppName()));
    return resource.isNull() ? UICommonMdl::Skin::Picture(QStringLiteral("CaptureUsbPhoto/lie_head.png")) : resource;
}

} // namespace

RegionWidget::RegionWidget(QWidget* parent)
    : QWidget(parent)
    , m_head(HeadPicture())
{
    // Without tracking, Qt sends moves only while a button is down, and the cursor could not
    // follow the zones on hover.
    setMouseTracking(true);
    PlayTipSound();
}

// Stores the edges without moving the widget. The far edges build on the truncated near ones: x
// 10.6 and w 20.7 give left 10 and right 30.
void RegionWidget::SetRect(double x, double y, double w, double h)
{
    m_edges.left = static_cast<int>(x);
    m_edges.top = static_cast<int>(y);
    m_edges.right = static_cast<int>(m_edges.left + w);
    m_edges.bottom = static_cast<int>(m_edges.top + h);
}

void RegionWidget::SetMargins(int left, int top, int right, int bottom)
{
    m_bounds = {left, top, right, bottom};
}

void RegionWidget::SetMaxSize(double w, double h)
{
    m_limits.maxWidth = w;
    m_limits.maxHeight = h;
}

void RegionWidget::SetMinSize(double w, double h)
{
    m_limits.minWidth = w;
    m_limits.minHeight = h;
}

void RegionWidget::GetPos(double& x, double& y, double& w, double& h) const
{
    x = m_edges.left;
    y = m_edges.top;
    w = m_edges.right - m_edges.left;
    h = m_edges.bottom - m_edges.top;
}

void RegionWidget::PlayTipSound()
{
    // A prompt that is still sounding plays to its end instead of starting over.
    if (m_prompt.isPlaying())
        return;
    m_prompt.stop();
    m_prompt.setSource(QUrl::fromLocalFile(QGetSoundDirPath() + kPromptFile));
    m_prompt.play();
}

void RegionWidget::DrawFaceFrame()
{
    // Outside a paint event only the shape is set; the paint event fills it.
    if (testAttribute(Qt::WA_WState_InPaintEvent)) {
        QPainter fill(this);
        fill.fillRect(rect(), Qt::green);
    }
    if (m_head.isNull() || width() <= 0 || height() <= 0)
        return;
    QPixmap shape = m_head.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Text painted on transparent pixels makes them opaque, so the mask taken below includes the
    // letters and the green fill shows through them.
    QPainter hint(&shape);
    hint.setFont(QFont(QStringLiteral("Microsoft YaHei"), kHintPointSize));
    hint.setPen(Qt::green);
    hint.drawText(QRect(0, kHintTop, width(), kHintHeight), Qt::AlignCenter, tr("Please look at the camera!"));
    hint.end();
    setMask(shape.mask());
}

RegionGeometry::Zone RegionWidget::GetHitZone(QPoint point) const
{
    return RegionGeometry::HitZone(geometry(), InParent(point));
}

// A box at (100, 50) turns the local point (5, 5) into (105, 55), the same system that geometry()
// uses.
QPoint RegionWidget::InParent(const QPoint& local) const
{
    return parentWidget() ? mapToParent(local) : local;
}

void RegionWidget::mousePressEvent(QMouseEvent* event)
{
    if (!m_editable)
        return;
    emit singleClicked(this);
    m_changed = false;
    m_press = InParent(event->pos());
    m_edges = RegionGeometry::Edges::Of(geometry());
    m_pressTopLeft = QPoint(m_edges.left, m_edges.top);
    m_dragging.fill(false);
    // The flags are indexed by zone value minus one; mouseMoveEvent adds the one back.
    m_dragging[static_cast<int>(GetHitZone(event->pos())) - 1] = true;
    update();
    raise();
}

void RegionWidget::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(Qt::ArrowCursor);
    if (!m_editable)
        return;
    setCursor(CursorOf(GetHitZone(event->pos())));
    // With no flag set this is mere hovering, and only the cursor changes.
    const auto zone = std::find(m_dragging.begin(), m_dragging.end(), true);
    if (zone == m_dragging.end())
        return;
    RegionGeometry::Drag drag;
    drag.zone = static_cast<Zone>(zone - m_dragging.begin() + 1);
    drag.edges = m_edges;
    drag.bounds = m_bounds;
    drag.limits = m_limits;
    drag.press = m_press;
    drag.pressTopLeft = m_pressTopLeft;
    drag.boxSize = size();
    const RegionGeometry::DragResult result = RegionGeometry::Apply(drag, InParent(event->pos()));
    m_edges = result.edges;
    m_refused = result.refused;
    m_changed = !result.refused;
    // A refused resize leaves the widget where it is, while a drag by the inside is applied even
    // then, with the edges that Apply returned.
    if (!result.refused || drag.zone == Zone::Inside)
        setGeometry(m_edges.Rect());
    update();
}

void RegionWidget::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_editable)
        return;
    // A click without a move leaves the flag false from the press, so nothing is reported.
    if (m_changed)
        emit changedFram(this);
    m_changed = false;
    setCursor(Qt::ArrowCursor);
    m_dragging.fill(false);
}

void RegionWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_editable)
        emit doubleClicked(this);
}

void RegionWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    DrawFaceFrame();
}

void RegionWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

} // namespace Ambrel
