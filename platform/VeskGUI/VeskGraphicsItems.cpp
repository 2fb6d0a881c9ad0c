/*
 * Two items for a graphics scene: a line of text that is shortened to fit a rectangle, and a check
 * box that flips on a left click. Both draw themselves from their stored state, so a setter has to
 * tell the scene of the change.
 */
#include "VeskGUI/VeskGraphicsItems.h"

#include "VeskGUI/VeskSkin.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace VeskGUI {
namespace {

constexpr int kCheckBoxSize = 16;

} // namespace

void VeskSimpleTextItem::SetRect(const QRectF& rect)
{
    // Has to come before the change, while boundingRect still gives the old area to the scene.
    prepareGeometryChange();
    m_rect = rect;
}

void VeskSimpleTextItem::SetTextPen(const QPen& pen)
{
    // The base class fills its letters with the brush, and paint takes the text colour from there.
    setBrush(pen.brush());
}

QRectF VeskSimpleTextItem::boundingRect() const
{
    // Until a rectangle is set, the text's own bounds apply and nothing is shortened.
    return m_rect.isNull() ? QGraphicsSimpleTextItem::boundingRect() : m_rect;
}

QPainterPath VeskSimpleTextItem::shape() const
{
    QPainterPath path;
    // Makes the whole rectangle respond to the mouse, not just the letters.
    path.addRect(boundingRect());
    return path;
}

void VeskSimpleTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QString shown =
        m_rect.isNull() ? text() : QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, m_rect.width());
    painter->save();
    painter->setFont(font());
    painter->setPen(brush().color());
    painter->drawText(boundingRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
}

bool VeskCheckBoxItem::IsChecked() const
{
    return m_checked;
}

void VeskCheckBoxItem::SetChecked(bool checked)
{
    m_checked = checked;
    update();
}

QRectF VeskCheckBoxItem::boundingRect() const
{
    return {0, 0, kCheckBoxSize, kCheckBoxSize};
}

void VeskCheckBoxItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->drawPixmap(0, 0, VeskGUI::Picture(m_checked ? "check_on.png" : "check_off.png", "VeskGUI"));
}

void VeskCheckBoxItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SetChecked(!m_checked);
    else
        event->ignore();
}

} // namespace VeskGUI
