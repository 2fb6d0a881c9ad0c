/*
 * Draws the decorations that hang on a pin or marker: a shaded name label that can swap itself for
 * an in-place line edit, and a delete button with pressed and hover pictures. The label paints
 * nothing while its editor exists, so startEdit and endEdit work as a pair around m_editor. The
 * button turns a press and a release inside its box into one signal for its owner.
 */
#include "Emap/EmapItemDecor.h"

#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskWidgets.h"

#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace Ambrel {
namespace {

constexpr int kLabelRadius = 5;
constexpr int kLabelAlpha = 150;
constexpr int kEditorWidth = 120;
const QRectF kCloseBox(-6, -6, 13, 13);

} // namespace

QPixmap MapPicture(const QString& file)
{
    return UICommonMdl::Skin::Picture("Emap/" + file);
}

TextItem::TextItem(QGraphicsItem* parent)
    : QGraphicsTextItem(parent)
{
    setCursor(Qt::ArrowCursor);
}

void TextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_editor)
        return;
    const QColor shade(0, 0, 0, kLabelAlpha);
    painter->setPen(shade);
    painter->setBrush(shade);
    painter->drawRoundedRect(boundingRect(), kLabelRadius, kLabelRadius);
    QGraphicsTextItem::paint(painter, option, widget);
}

QPainterPath TextItem::shape() const
{
    // An empty path fails the scene's hit tests; the editor is a child item with a shape of its
    // own and still gets clicks.
    return {};
}

QLineEdit* TextItem::startEdit(const QString& text)
{
    if (m_editor)
        return nullptr;
    m_editor = new QGraphicsProxyWidget(this);
    auto* edit = new VeskGUI::VeskLineEdit;
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(R"(^[^*|\\:'"<>?/]*$)"), edit));
    edit->setText(text);
    edit->selectAll();
    m_editor->setWidget(edit);
    const QRectF box = boundingRect();
    // Centres the editor on the label: a box from -40 to 60 gives a left edge of -50 and a right
    // edge of 70.
    m_editor->setGeometry(QRectF((box.left() + box.right() - kEditorWidth) / 2, box.top(), kEditorWidth, box.height()));
    update();
    return edit;
}

QString TextItem::editText() const
{
    auto* edit = m_editor ? qobject_cast<QLineEdit*>(m_editor->widget()) : nullptr;
    return edit ? edit->text().trimmed() : QString();
}

void TextItem::endEdit()
{
    if (!m_editor)
        return;
    // This can run from an event filter on the line edit itself, so the proxy must outlive the
    // current event.
    m_editor->deleteLater();
    m_editor = nullptr;
    update();
}

CloseItem::CloseItem(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    setCursor(Qt::ArrowCursor);
    setAcceptHoverEvents(true);
    setCacheMode(DeviceCoordinateCache);
}

QRectF CloseItem::boundingRect() const
{
    return kCloseBox;
}

QPainterPath CloseItem::shape() const
{
    QPainterPath path;
    path.addRect(kCloseBox);
    return path;
}

void CloseItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const char* file = m_pressed ? "close2_pressed.png" : m_hover ? "close2_hover.png" : "close2_normal.png";
    painter->drawPixmap(QPointF(-6, -6), MapPicture(file));
}

void CloseItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressed = true;
    update();
    event->accept();
    setZValue(zValue() + 1);
}

void CloseItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressed = false;
    update();
    event->accept();
    setZValue(zValue() - 1);
    // The box ends at 7, so a release at (6, 6) counts and one at (10, 0) cancels. The signal
    // comes last, so nothing touches the button after the slots have run.
    if (shape().contains(event->pos()))
        emit clicked();
}

void CloseItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = true;
    update();
}

void CloseItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = false;
    update();
}

} // namespace Ambrel
