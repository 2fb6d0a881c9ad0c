/*
 * Shows a panel that can shrink to an icon and on which the left button drags out a red rectangle.
 * Sizing works together with the owner: a click on the size icon flips the flag and emits
 * SignalAreaChanged, and the panel changes when the owner answers with SetWideViewSize. Each
 * resize ends in SetShrunk, whose signal lets the owner move the panel to its place.
 */
#include "RealPlayCtrl/VideoWindow/private/QWideViewWidget.h"

#include "UICommonMdl/Skin.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

using UICommonMdl::Skin::Picture;

namespace {

/// Whether the point lies in the lower right half of an icon that ends at `corner`.
bool InCornerTriangle(QPoint point, QPoint corner, QSize icon)
{
    // For an icon of 20 by 20 ending at (100, 100), the point (95, 95) is inside and (82, 82) is
    // not.
    const QPolygon triangle({corner - QPoint(0, icon.height()), corner, corner - QPoint(icon.width(), 0)});
    return QRegion(triangle, Qt::OddEvenFill).contains(point);
}

QRect Confined(QRect area, QSize panel)
{
    // Moving one edge leaves the opposite one in place, so the area is cut, not shifted.
    area.setLeft(std::max(area.left(), 0));
    area.setTop(std::max(area.top(), 0));
    // drawRect puts its right line one pixel beyond right(): in a panel of 100 the edge becomes 98
    // and the line falls on column 99, the last visible one.
    if (area.right() >= panel.width())
        area.setRight(panel.width() - 2);
    if (area.bottom() >= panel.height())
        area.setBottom(panel.height() - 2);
    return area;
}

} // namespace

QWideViewWidget::QWideViewWidget(QWidget* parent)
    : QWidget(parent)
    , m_pixArea(Picture("RealPlayCtrl/EagleEyeArea.png"))
    , m_pixShrink(Picture("RealPlayCtrl/ShrinkEagleEye.png"))
    , m_pixExpand(Picture("RealPlayCtrl/ExpandEagleEye.png"))
    , m_pixWide1(Picture("RealPlayCtrl/wideview_1.png"))
    , m_pixWide2(Picture("RealPlayCtrl/wideview_2.png"))
{}

void QWideViewWidget::SetWideViewSize(bool bNormal, int nCellWidth, int nCellHeight)
{
    m_bNormal = bNormal;
    // A cell of 400 by 400 gives 200 by 100 in the normal size and 400 by 200 in the large one.
    m_fullSize = bNormal ? QSize(nCellWidth / 2, nCellHeight / 4) : QSize(nCellWidth, nCellHeight / 2);
    SetShrunk(m_bShrink);
}

void QWideViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_ptPress = event->pos();
}

void QWideViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    // An exact comparison: with a second button held down the area stays as it is.
    if (event->buttons() != Qt::LeftButton)
        return;
    const QPoint reach = event->pos() - m_ptPress;
    const QRect dragged(std::min(m_ptPress.x(), event->x()), std::min(m_ptPress.y(), event->y()), std::abs(reach.x()),
                        std::abs(reach.y()));
    m_rcArea = Confined(dragged, m_fullSize);
    update();
}

void QWideViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QSize reach = m_bShrink ? m_pixShrink.size() : m_fullSize;
    const QRect sizeIcon(QPoint(m_fullSize.width() - m_pixWide2.width(), 0), m_pixWide2.size());
    if (InCornerTriangle(event->pos(), {reach.width(), reach.height()}, m_pixShrink.size())) {
        // Needs no help from the owner for the size, since m_fullSize is still known from the last
        // SetWideViewSize.
        SetShrunk(!m_bShrink);
    } else if (!m_bShrink && sizeIcon.contains(event->pos())) {
        m_bNormal = !m_bNormal;
        emit SignalAreaChanged(m_bNormal);
    }
}

void QWideViewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& cornerIcon = m_bShrink ? m_pixExpand : m_pixShrink;
    if (!m_bShrink) {
        const QPixmap& sizeIcon = m_bNormal ? m_pixWide2 : m_pixWide1;
        painter.drawPixmap(rect(), m_pixArea);
        painter.setPen(Qt::red);
        // Null until the first drag. The area is kept after the release and stays visible.
        if (!m_rcArea.isNull())
            painter.drawRect(m_rcArea);
        painter.drawPixmap(width() - sizeIcon.width(), 0, sizeIcon);
    }
    painter.drawPixmap(width() - cornerIcon.width(), height() - cornerIcon.height(), cornerIcon);
}

void QWideViewWidget::SetShrunk(bool shrunk)
{
    m_bShrink = shrunk;
    // Resized before the signal, because the owner works out the position from the new width and
    // height.
    resize(shrunk ? m_pixExpand.size() : m_fullSize);
    emit SignalPositionChanged(shrunk);
}
