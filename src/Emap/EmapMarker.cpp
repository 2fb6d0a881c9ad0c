/*
 * Shows a tag that links one map to another: it draws one of two pictures, keeps a name label
 * above itself and, in edit mode, carries a delete button. Hovering switches the light state,
 * which changes the picture, the hit shape and the label's height together. A left press, the
 * moves and the release form one drag, whose state lies in m_pressed, m_dragging and m_pressPos.
 * Renaming opens an editor in the label, whose events come back through eventFilter and can end in
 * stopEdit.
 */
#include "Emap/EmapMarker.h"

#include "Emap/EmapItemDecor.h"
#include "Emap/private/ItemText.h"
#include "Emap/private/MapFolder.h"
#include "ULVOLogic/IDeviceManager.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPolygonF>

namespace Ambrel {
namespace {

constexpr int kLitHeight = 38;
constexpr int kPlainHeight = 34;
constexpr int kMarkerZ = 2;
constexpr int kDecorZ = 5;

} // namespace

mapMarker::mapMarker(const QString& name, const QString& picturePath, bool editMode, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_editMode(editMode)
    , m_name(name)
    , m_picture(picturePath)
    , m_label(new TextItem(this))
{
    setCursor(Qt::ArrowCursor);
    setAcceptHoverEvents(true);
    setCacheMode(DeviceCoordinateCache);
    // Keeps the tag at a constant size on screen while the view zooms; its origin, the tip, stays
    // on its map position.
    setFlag(ItemIgnoresTransformations);
    setZValue(kMarkerZ);
    if (editMode) {
        m_close = new CloseItem(this);
        m_close->setPos(16, -37);
        m_close->setZValue(kDecorZ);
        connect(m_close, &CloseItem::clicked, this, &mapMarker::needDelete);
    }
    // m_name is already set; this call is for the label.
    setName(name);
}

QRectF mapMarker::boundingRect() const
{
    // One box serves both light states, so it must hold the larger lit picture as well as the
    // plain one.
    return {-16, -38, 44, 38};
}

QPainterPath mapMarker::shape() const
{
    const QPolygonF lit(QVector<QPointF>{{0, 0}, {-12, -10}, {-12, -33}, {11, -33}, {11, -10}});
    const QPolygonF plain(QVector<QPointF>{{0, 0}, {-13, -10}, {-13, -37}, {12, -37}, {12, -10}});
    QPainterPath path;
    path.addPolygon(m_light ? lit : plain);
    path.closeSubpath();
    return path;
}

void mapMarker::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_light)
        painter->drawPixmap(QPointF(-16, -38), MapPicture("hotBlock_hover.png"));
    else
        painter->drawPixmap(QPointF(-15, -34), MapPicture("hotBlock_normal.png"));
}

void mapMarker::setMapId(qint64 id)
{
    // The id is kept even when no map is found for it; name and picture then stay as they were.
    m_mapId = id;
    if (id == kNotLinked)
        return;
    if (const auto map = EmapFiles::FindMap(id)) {
        // A picture name that would lead out of the map folder keeps the picture the marker had.
        const QString picture = EmapFiles::PathOf(QString::fromStdString(map->imageFile));
        if (!picture.isEmpty())
            m_picture = picture;
        setName(QString::fromStdString(map->name));
    }
}

int mapMarker::PinHeight() const
{
    return m_light ? kLitHeight : kPlainHeight;
}

void mapMarker::setName(const QString& text)
{
    m_name = text;
    ItemText::ShowName(*m_label, text, PinHeight(), true);
}

void mapMarker::setLight(bool light)
{
    if (light == m_light)
        return;
    // Must come before m_light changes, because shape() depends on it.
    prepareGeometryChange();
    m_light = light;
    ItemText::ShowName(*m_label, m_name, PinHeight(), true);
    update();
}

void mapMarker::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsObject::mousePressEvent(event);
        return;
    }
    // Outside edit mode the press is accepted but leaves no state, so the moves and the release
    // fall through to the base class.
    if (m_editMode) {
        m_pressed = true;
        m_pressPos = event->pos();
        if (m_close)
            m_close->hide();
    }
    event->accept();
}

void mapMarker::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pressed || !m_editMode || !scene()) {
        QGraphicsObject::mouseMoveEvent(event);
        return;
    }
    // With a platform distance of 10, an offset of (6, 4) starts the drag and (5, 4) does not.
    // Once set, m_dragging holds until the release, so small moves back towards the start still
    // count.
    if (!m_dragging && (event->pos() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        m_dragging = true;
    if (m_dragging) {
        const QRectF area = scene()->sceneRect();
        QPointF target = event->scenePos() - m_pressPos;
        target.setY(qBound(area.top(), target.y(), area.bottom()));
        target.setX(qBound(area.left(), target.x(), area.right()));
        setPos(target);
    }
    event->accept();
}

void mapMarker::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pressed) {
        QGraphicsObject::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    if (m_close)
        m_close->show();
    m_dragging = false;
    event->accept();
}

void mapMarker::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    emit needEnter();
    event->accept();
}

void mapMarker::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = true;
    setLight(true);
}

void mapMarker::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = false;
    setLight(false);
}

void mapMarker::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (!m_editMode)
        return;
    QMenu menu;
    QAction* edit = menu.addAction(tr("Edit Name"));
    // The menu runs its own event loop, in which the marker may be deleted; the guarded pointer is
    // then null and the rename is skipped.
    QPointer<mapMarker> self = this;
    if (menu.exec(event->screenPos()) == edit && self)
        startEditName();
}

void mapMarker::startEditName()
{
    if (QLineEdit* edit = ItemText::OpenEditor(*m_label, m_name, this))
        connect(edit, &QLineEdit::textEdited, this, &mapMarker::onNameEdited);
}

void mapMarker::onNameEdited(const QString& str)
{
    // sender() is the line edit only when the signal makes the call; a direct call would pass
    // null.
    ItemText::CutWhileTyping(qobject_cast<QLineEdit*>(sender()), str);
}

void mapMarker::stopEdit(bool accept)
{
    // Must be read before endEdit, after which editText returns an empty string. An empty or
    // unchanged text leaves the name alone.
    const QString text = m_label->editText();
    if (accept && !text.isEmpty() && text != m_name)
        setName(text);
    m_label->endEdit();
}

bool mapMarker::eventFilter(QObject* watched, QEvent* event)
{
    return ItemText::FilterEditor(watched, event, [this](bool accept) { stopEdit(accept); });
}

} // namespace Ambrel
