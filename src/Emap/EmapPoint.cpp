/*
 * Builds one point of a map from separate scene items: a pin and, for some kinds, a yellow sector
 * whose radius, start and span are edited through three handles. graphicsItems is the hub: it
 * holds the position and the sector values, and the other items report hover, moves and drags to
 * it rather than to each other. Hover reports are answered after a short delay by mCheckLight,
 * which sets the light, the stacking order and the preview timer. The scene can delete the items
 * first, so the hub tests m_pin before it touches them.
 */
#include "Emap/EmapPoint.h"

#include "Common/ModuleManager.h"
#include "Emap/EmapItemDecor.h"
#include "Emap/private/ItemText.h"
#include "KWX/AccessControl.h"
#include "UICommonMdl/Skin.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMovie>
#include <QPainter>
#include <QTimer>
#include <QTimerEvent>
#include <QtMath>

#include <cmath>

namespace Ambrel {
namespace {

// Stacking runs from the sector (0, lit 1) over the pin (2, lit 3) to the handles (5), so even a
// lit sector stays beneath a plain pin. kDecorZ only orders children within their pin.
constexpr int kPinZ = 2;
constexpr int kLitPinZ = 3;
constexpr int kSectorZ = 0;
constexpr int kLitSectorZ = 1;
constexpr int kHandleZ = 5;
constexpr int kDecorZ = 5;
constexpr int kLitHeight = 38;
constexpr int kPlainHeight = 34;
// paint and onMovieUpdate must use the same offset, or the repainted region would miss the frame.
constexpr int kAlarmFrameTop = -28;
constexpr int kLightCheckMs = 100;
constexpr int kPreviewAfterMs = 2000;
constexpr double kSectorOpacity = 0.7;
const QRectF kPinBox(-16, -38, 44, 38);
const QPointF kLitOrigin(-16, -38);
const QPointF kPlainOrigin(-15, -34);
const QRectF kHandleBox(-7, -25, 14, 28);
const QRectF kHandleShape(-6, -24, 12, 25);

/// The picture set of a pin kind: the stem that "_normal", "_hover" and "_disable" complete.
QString PictureStem(int pointType, bool doorOpen)
{
    switch (pointType) {
    case PointType::CameraSecond:
        return "channel2";
    case PointType::AlarmInput:
        return "alarm";
    case PointType::Door:
        return doorOpen ? "DoorOpen" : "door";
    default:
        return "channel1";
    }
}

QPointF Clamped(QPointF pos, const QRectF& area)
{
    // In an area of 800 by 600 at the origin, (900, -5) becomes (800, 0).
    pos.setY(qBound(area.top(), pos.y(), area.bottom()));
    pos.setX(qBound(area.left(), pos.x(), area.right()));
    return pos;
}

/// An angle in degrees folded as a handle drag needs it: never a jump of a whole turn, never beyond one turn.
double FoldSpan(double newSpan, double span)
{
    // Crossing 0 degrees must not flip the sector: with start 350 and span 40, an end dragged to
    // 35 gives -315, which is 355 away from 40 and so becomes 45.
    if (newSpan - span > 180)
        newSpan -= 360;
    else if (span - newSpan > 180)
        newSpan += 360;
    // Past a full turn the sector opens the other way: with start 10 and span 350, an end dragged
    // to 20 gives 10, then 370, and here -350. The end still points at 20.
    if (newSpan > 360)
        newSpan -= 720;
    else if (newSpan < -360)
        newSpan += 720;
    return newSpan;
}

QPointF HandleOffset(double radius, double degrees)
{
    // Angles run counter-clockwise while scene y grows downwards, hence the negated sine.
    // Truncation gives whole units: radius 100 at 45 degrees yields (70, -70).
    const double angle = degrees * M_PI / 180.0;
    return {std::trunc(radius * std::cos(angle)), std::trunc(-radius * std::sin(angle))};
}

} // namespace

// The owner may be null; such a pin still draws and drags but reports no hover, move, click or
// delete to anyone.
PointItem::PointItem(graphicsItems* owner, int pointType, bool editMode, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_editMode(editMode)
    , m_pointType(pointType)
    , m_label(new TextItem(this))
    , m_owner(owner)
{
    setCursor(Qt::ArrowCursor);
    setAcceptHoverEvents(true);
    // Without ItemSendsGeometryChanges, itemChange would not hear of position changes, and the
    // sector and handles would stay behind when the pin moves.
    setFlags(ItemSendsGeometryChanges | ItemIgnoresTransformations);
    setCacheMode(DeviceCoordinateCache);
    setZValue(kPinZ);
    if (editMode) {
        m_close = new CloseItem(this);
        m_close->setPos(15, -37);
        m_close->setZValue(kDecorZ);
        if (owner)
            connect(m_close, &CloseItem::clicked, owner, &graphicsItems::needDelete);
    }
    m_label->setPos(-30, -80);
    m_label->hide();
    Refresh();
}

PointItem::~PointItem()
{
    // The movie is created without a parent, so the pin has to delete it.
    delete m_alarm;
}

QRectF PointItem::boundingRect() const
{
    return kPinBox;
}

QPainterPath PointItem::shape() const
{
    const QRect circle = m_light ? QRect(-16, -38, 32, 32) : QRect(-15, -34, 30, 30);
    // Traces a drop: from the tip at the origin to the circle's lower right, counter-clockwise
    // over the top to its lower left, and back to the tip.
    QPainterPath path(QPointF(0, 0));
    path.arcTo(circle, -30, 240);
    path.closeSubpath();
    return path;
}

void PointItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // An offline pin uses the same picture lit or not, so it keeps the plain origin; otherwise it
    // would jump when lit.
    painter->drawPixmap(m_online && m_light ? kLitOrigin : kPlainOrigin, m_picture);
    if (m_alarm)
        painter->drawPixmap(QPointF(0, kAlarmFrameTop), m_alarm->currentPixmap());
}

void PointItem::Refresh()
{
    const QString state = !m_online ? "_disable" : m_light ? "_hover" : "_normal";
    m_picture = MapPicture(PictureStem(m_pointType, m_doorOpen) + state + ".png");
    update();
}

void PointItem::setOnline(bool online)
{
    m_online = online;
    Refresh();
}

void PointItem::setDoorOpen(bool open)
{
    m_doorOpen = open;
    Refresh();
}

void PointItem::setLight(bool light)
{
    if (light != m_light) {
        // Must come before m_light changes, because shape() picks its circle by it.
        prepareGeometryChange();
        m_light = light;
        if (m_owner)
            ItemText::ShowName(*m_label, m_name, PinHeight(), false);
    }
    Refresh();
}

int PointItem::PinHeight() const
{
    return m_light ? kLitHeight : kPlainHeight;
}

void PointItem::setName(const QString& name)
{
    m_name = name;
    ItemText::ShowName(*m_label, name, PinHeight(), false);
}

QLineEdit* PointItem::startEdit()
{
    return m_label->startEdit(m_name);
}

QString PointItem::editText() const
{
    return m_label->editText();
}

void PointItem::endEdit()
{
    m_label->endEdit();
}

void PointItem::startAlarm()
{
    // A second alarm leaves the running movie alone; graphicsItems::startAlarm renews the time
    // limit.
    if (m_alarm)
        return;
    m_alarm = new QMovie(UICommonMdl::Skin::ResourcePath("Emap/map_alarm.gif"));
    connect(m_alarm, &QMovie::updated, this, &PointItem::onMovieUpdate);
    m_alarm->start();
}

void PointItem::stopAlarm()
{
    if (!m_alarm)
        return;
    m_alarm->stop();
    delete m_alarm;
    m_alarm = nullptr;
    // paint skips the frame now that m_alarm is null, so this repaint removes the last one shown.
    update();
}

void PointItem::onMovieUpdate(const QRect& rect)
{
    // Moves the changed region from movie to pin coordinates: a rectangle at (0, 0) repaints at
    // (0, -28).
    update(rect.x(), rect.y() + kAlarmFrameTop, rect.width(), rect.height());
}

void PointItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QGraphicsObject::mousePressEvent(event);
        return;
    }
    // Set in both modes: in the editor it allows the drag, elsewhere it lets the release count as
    // a click.
    m_pressed = true;
    m_pressPos = event->pos();
    if (m_editMode) {
        if (m_owner)
            m_owner->hideHandles(true);
        if (m_close)
            m_close->hide();
    }
    event->accept();
}

void PointItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pressed || !m_editMode || !scene()) {
        QGraphicsObject::mouseMoveEvent(event);
        return;
    }
    const QPointF target = Clamped(event->scenePos() - m_pressPos, scene()->sceneRect());
    // setPos already reaches the owner through itemChange, so the direct call below normally finds
    // the position unchanged and returns at once.
    setPos(target);
    if (m_owner)
        m_owner->onPointMoved(target);
    event->accept();
}

void PointItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pressed) {
        QGraphicsObject::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    if (m_editMode) {
        if (m_owner)
            m_owner->hideHandles(false);
        if (m_close)
            m_close->show();
    } else if (m_owner && shape().contains(event->pos())) {
        // The release must still be over the pin, so sliding off before letting go cancels the
        // click.
        m_owner->onPointClicked();
    }
    event->accept();
}

void PointItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = true;
    if (m_owner)
        m_owner->checkLight();
}

void PointItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = false;
    if (m_owner)
        m_owner->checkLight();
}

void PointItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    QMenu menu;
    // Outside the editor only the door kinds have a menu; in the editor every kind can be renamed.
    if (m_owner && !m_owner->isEditMode()) {
        if (m_pointType != PointType::Door && m_pointType != PointType::DoorMenu)
            return;
        QAction* open = menu.addAction(tr("Open Door"));
        QAction* close = menu.addAction(tr("Close Door"));
        // The menu runs its own event loop, in which the point may be deleted. After it the code
        // reads only locals and this guarded pointer, so the pin itself may be gone too.
        QPointer<graphicsItems> owner = m_owner;
        QAction* chosen = menu.exec(event->screenPos());
        if (owner && chosen == open)
            owner->controlDoor(true);
        else if (owner && chosen == close)
            owner->controlDoor(false);
        return;
    }
    QAction* edit = menu.addAction(tr("Edit Name"));
    QPointer<graphicsItems> owner = m_owner;
    if (menu.exec(event->screenPos()) == edit && owner)
        owner->startEditName();
}

QVariant PointItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Catches a move from any source, including graphicsItems::setPos, which moves nothing but the
    // pin.
    if (change == ItemPositionHasChanged && m_owner)
        m_owner->onPointMoved(value.toPointF());
    return QGraphicsObject::itemChange(change, value);
}

LocationItem::LocationItem(double radius, double start, double span, graphicsItems* owner, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_radius(radius)
    , m_start(start)
    , m_span(span)
    , m_owner(owner)
{
    setOpacity(kSectorOpacity);
    setCursor(Qt::ArrowCursor);
    setFlags(ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
}

QRectF LocationItem::boundingRect() const
{
    // A margin of 2 leaves room for the outline: radius 100 gives a box from -102 to 102. shape()
    // uses the same margin.
    return {-m_radius - 2, -m_radius - 2, 2 * m_radius + 4, 2 * m_radius + 4};
}

QPainterPath LocationItem::shape() const
{
    const double s = m_radius + 2;
    const QRect circle(int(std::trunc(-s)), int(std::trunc(-s)), int(std::trunc(2 * s)), int(std::trunc(2 * s)));
    QPainterPath path(QPointF(0, 0));
    path.arcTo(circle, m_start, m_span);
    path.closeSubpath();
    return path;
}

void LocationItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(Qt::yellow);
    painter->setBrush(Qt::yellow);
    // drawPie counts in sixteenths of a degree, so 45 becomes 720; arcTo in shape() takes plain
    // degrees.
    painter->drawPie(QRectF(-m_radius, -m_radius, 2 * m_radius, 2 * m_radius), qRound(m_start * 16),
                     qRound(m_span * 16));
}

void LocationItem::setLocation(double radius, double start, double span)
{
    // The bounding box depends on the radius, so the scene must be told before it changes or its
    // index would hold the old box.
    prepareGeometryChange();
    m_radius = radius;
    m_start = start;
    m_span = span;
}

void LocationItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = true;
    m_owner->checkLight();
}

void LocationItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = false;
    m_owner->checkLight();
}

ButtonItem::ButtonItem(graphicsItems* owner, int handleType, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_handleType(handleType)
    , m_owner(owner)
{
    setAcceptHoverEvents(true);
    setCacheMode(DeviceCoordinateCache);
    setFlag(ItemIgnoresTransformations);
    setCursor(Qt::ArrowCursor);
}

QRectF ButtonItem::boundingRect() const
{
    return kHandleBox;
}

QPainterPath ButtonItem::shape() const
{
    QPainterPath path;
    path.addRect(kHandleShape);
    return path;
}

void ButtonItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_shown)
        painter->drawPixmap(kHandleBox.topLeft(),
                            MapPicture(m_handleType == Middle ? "mark_span.png" : "mark_point.png"));
}

void ButtonItem::setShown(bool shown)
{
    // Only the painting depends on this flag. The handle stays in the scene and still takes hover,
    // so pointing at it can light the point.
    m_shown = shown;
    update();
}

void ButtonItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressed = true;
    // Lifts the pressed handle above the other two where they overlap; the release takes the step
    // back.
    setZValue(zValue() + 1);
    update();
    event->accept();
}

void ButtonItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pressed) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    // Passes the cursor position, not an offset. The hub recomputes the sector and then moves this
    // handle through PlaceHandles.
    m_owner->dragHandle(m_handleType, event->scenePos());
    event->accept();
}

void ButtonItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressed = false;
    setZValue(zValue() - 1);
    update();
    event->accept();
}

void ButtonItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = true;
    update();
    m_owner->checkLight();
}

void ButtonItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = false;
    update();
    m_owner->checkLight();
}

graphicsItems::graphicsItems(QGraphicsScene* scene, const QPointF& pos, int pointType, qint64 deviceId, int channel,
                             int channelType, bool editMode)
    : m_channel(channel)
    , m_editMode(editMode)
    , m_pos(pos)
    , m_scene(scene)
    , m_pointType(pointType)
    , m_channelType(channelType)
    , m_deviceId(deviceId)
{
    // Kinds from FirstNonCamera up to DoorMenu get a pin alone; kinds on either side of that range
    // also get a sector.
    const bool hasSector = pointType < PointType::FirstNonCamera || pointType > PointType::DoorMenu;
    if (hasSector) {
        m_sector = new LocationItem(m_radius, m_start, m_span, this);
        scene->addItem(m_sector);
        m_sector->setZValue(kSectorZ);
        m_sector->setPos(pos);
    }
    m_pin = new PointItem(this, pointType, editMode);
    scene->addItem(m_pin);
    m_pin->setZValue(kPinZ);
    // m_pos already holds this position, so onPointMoved drops the report that the move causes.
    m_pin->setPos(pos);
    // In the other cases no handles are made, which is why the loops over m_handles test for null.
    if (hasSector && editMode) {
        for (int type : {ButtonItem::Start, ButtonItem::End, ButtonItem::Middle}) {
            auto* handle = new ButtonItem(this, type);
            scene->addItem(handle);
            handle->setShown(false);
            handle->setZValue(kHandleZ);
            m_handles[type] = handle;
        }
        PlaceHandles();
    }
}

graphicsItems::~graphicsItems()
{
    // Without the scene, or once it has taken the pin, the scene has deleted every item of the group.
    if (!m_scene || !m_pin)
        return;
    // The label and delete button are children and go with the pin. The sector and handles are
    // top-level items and need their own delete.
    delete m_pin;
    delete m_sector;
    for (ButtonItem* handle : m_handles)
        delete handle;
}

void graphicsItems::setOnline(bool online)
{
    if (m_pin)
        m_pin->setOnline(online);
}

bool graphicsItems::isOnline() const
{
    return m_pin && m_pin->isOnline();
}

void graphicsItems::setDoorOpen(bool open)
{
    if (m_pin)
        m_pin->setDoorOpen(open);
}

bool graphicsItems::isDoorOpen() const
{
    return m_pin && m_pin->isDoorOpen();
}

void graphicsItems::setName(const QString& text, bool changed)
{
    setName(text);
    // Only this overload touches the changed mark; the one below leaves it as it was.
    m_nameChanged = changed;
}

void graphicsItems::setName(const QString& text)
{
    if (m_pin)
        m_pin->setName(text);
}

QString graphicsItems::name() const
{
    return m_pin ? m_pin->name() : QString();
}

void graphicsItems::setHighLight(bool on)
{
    m_highlight = on;
    checkLight();
}

void graphicsItems::setPos(const QPointF& pos)
{
    // Moving the pin is enough: its itemChange calls onPointMoved, which updates m_pos and brings
    // the sector and handles along.
    if (m_pin)
        m_pin->setPos(pos);
}

void graphicsItems::getLocation(double& radius, double& start, double& span) const
{
    radius = m_radius;
    start = m_start;
    span = m_span;
}

void graphicsItems::setLocation(double radius, double start, double span)
{
    // The values are stored even when the pin is gone, so getLocation still returns the last ones
    // set.
    m_radius = radius;
    m_start = start;
    m_span = span;
    if (!m_pin)
        return;
    if (m_sector)
        m_sector->setLocation(radius, start, span);
    PlaceHandles();
}

void graphicsItems::setOpacity(double opacity)
{
    if (m_pin && m_sector)
        m_sector->setOpacity(opacity);
}

void graphicsItems::startAlarm(int msec)
{
    // A new alarm restarts the countdown: with 5000 ms, a second call after 3 seconds ends the
    // alarm 8 seconds after the first.
    if (m_alarmTimer)
        killTimer(m_alarmTimer);
    m_alarmTimer = startTimer(msec, Qt::CoarseTimer);
    if (m_pin)
        m_pin->startAlarm();
}

void graphicsItems::stopAlarm()
{
    if (m_alarmTimer)
        killTimer(m_alarmTimer);
    m_alarmTimer = 0;
    if (m_pin)
        m_pin->stopAlarm();
}

void graphicsItems::controlDoor(bool open)
{
    KWX::IAccessControlComponent* doors = g_ModuleManager.pKIVService36;
    if (!doors)
        return;
    if (open)
        doors->OpenDoor(m_deviceId, m_channel, 0, "");
    else
        doors->CloseDoor(m_deviceId, m_channel);
}

void graphicsItems::startEditName()
{
    if (!m_pin)
        return;
    if (QLineEdit* edit = m_pin->startEdit()) {
        edit->setFocus(Qt::OtherFocusReason);
        connect(edit, &QLineEdit::textEdited, this, &graphicsItems::onNameEdited);
        edit->installEventFilter(this);
    }
}

void graphicsItems::onNameEdited(const QString& str)
{
    ItemText::CutWhileTyping(qobject_cast<QLineEdit*>(sender()), str);
}

void graphicsItems::stopEdit(bool accept)
{
    if (!m_pin)
        return;
    // Must be read before endEdit removes the editor. Accepting a text that equals the old name
    // still sets the changed mark; an empty one changes nothing.
    const QString text = m_pin->editText();
    if (accept && !text.isEmpty())
        setName(text, true);
    m_pin->endEdit();
}

bool graphicsItems::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    return ItemText::FilterEditor(watched, event, [this](bool accept) { stopEdit(accept); });
}

void graphicsItems::checkLight()
{
    // Going from the pin to its sector gives a leave and then an enter. Looking only after 100 ms
    // lets such pairs settle, so the light does not flicker. Each report queues its own check, and
    // a check that finds nothing new does no harm. The shot is dropped if the point is destroyed
    // first.
    QTimer::singleShot(kLightCheckMs, this, &graphicsItems::mCheckLight);
}

bool graphicsItems::IsHovered() const
{
    // The caller must have tested m_pin.
    if (m_pin->isHover())
        return true;
    // The sector and handles count only in the editor, where the point must stay lit while the
    // cursor travels from the pin to a handle.
    if (!m_editMode)
        return false;
    if (m_sector && m_sector->isHover())
        return true;
    for (const ButtonItem* handle : m_handles)
        if (handle && handle->isHover())
            return true;
    return false;
}

void graphicsItems::mCheckLight()
{
    if (!m_pin)
        return;
    // An offline pin never counts as hovered, though a highlight can still light it.
    const bool lit = m_pin->isOnline() && IsHovered();
    const bool isCamera = m_pointType < PointType::FirstNonCamera;
    // The hover state is unchanged, so only the highlight can have altered the light, for example
    // setHighLight(true) on a point the cursor is not over. In the editor the highlight is not
    // applied here.
    if (lit == m_lit) {
        if (m_editMode)
            return;
        const bool show = m_highlight || lit;
        if (m_pin->light() == show)
            return;
        m_pin->setZValue(show ? kLitPinZ : kPinZ);
        m_pin->setLight(show);
        if (m_sector)
            m_sector->setZValue(show ? kLitSectorZ : kSectorZ);
        return;
    }
    m_lit = lit;
    if (lit) {
        m_pin->setZValue(kLitPinZ);
        m_pin->setLight(true);
        if (m_sector)
            m_sector->setZValue(kLitSectorZ);
        if (!m_editMode && isCamera) {
            if (m_realPlayTimer)
                killTimer(m_realPlayTimer);
            // The preview is asked for only once the hover has lasted; timerEvent sends the
            // request.
            m_realPlayTimer = startTimer(kPreviewAfterMs, Qt::CoarseTimer);
        }
    } else {
        // When the hover ends, the point falls back to its highlight rather than straight to
        // plain.
        m_pin->setZValue(m_highlight ? kLitPinZ : kPinZ);
        m_pin->setLight(m_highlight);
        if (m_sector)
            m_sector->setZValue(m_highlight ? kLitSectorZ : kSectorZ);
        if (!m_editMode && isCamera) {
            // A running timer means the preview was not requested yet, so cancelling it is enough.
            // Leaving after about 1.5 seconds sends nothing; leaving after 5 seconds finds the id
            // at 0 and sends needRealPlay(false).
            if (m_realPlayTimer) {
                killTimer(m_realPlayTimer);
                m_realPlayTimer = 0;
            } else {
                emit needRealPlay(false);
            }
        }
    }
    for (ButtonItem* handle : m_handles)
        if (handle)
            handle->setShown(lit);
    m_pin->update();
}

void graphicsItems::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_realPlayTimer) {
        // Qt timers repeat, so it is killed to fire once. The id goes to 0 before the signal,
        // which tells mCheckLight that a preview was requested.
        killTimer(m_realPlayTimer);
        m_realPlayTimer = 0;
        emit needRealPlay(true);
    } else if (event->timerId() == m_alarmTimer) {
        stopAlarm();
    }
}

void graphicsItems::hideHandles(bool hide)
{
    // Unlike setShown, this also takes the handles out of hit testing while the pin is dragged.
    for (ButtonItem* handle : m_handles)
        if (handle && m_pin)
            handle->setVisible(!hide);
}

void graphicsItems::onPointMoved(const QPointF& pos)
{
    if (pos == m_pos || !m_pin) // QPointF compares fuzzily.
        return;
    // Must be set before PlaceHandles, which computes the handle positions from it.
    m_pos = pos;
    if (m_sector)
        m_sector->setPos(pos);
    PlaceHandles();
}

void graphicsItems::onPointClicked()
{
    // Emitting from the event loop lets the pin's release handler finish before any slot runs.
    // Offline points do not react to clicks.
    if (m_pin && m_pin->isOnline())
        QTimer::singleShot(0, this, &graphicsItems::clicked);
}

void graphicsItems::dragHandle(int handleType, const QPointF& scenePos)
{
    const double dx = scenePos.x() - m_pos.x();
    const double dy = scenePos.y() - m_pos.y();
    const double radius = std::sqrt(dx * dx + dy * dy);
    // Negating dy makes angles grow counter-clockwise, and the step below moves them into 0 to
    // 360. An offset of (30, -40) gives radius 50 and about 53 degrees; (30, 40) gives about -53,
    // then 307.
    double mouse = qRadiansToDegrees(std::atan2(-dy, dx));
    if (mouse < 0)
        mouse += 360;
    switch (handleType) {
    case ButtonItem::Start:
        // The end stays put while the start moves: start 30 and span 60 end at 90, so dragging to
        // 50 gives span 40.
        setLocation(radius, mouse, FoldSpan(m_start + m_span - mouse, m_span));
        break;
    case ButtonItem::Middle:
        // Turns the whole sector with its span unchanged. The start may fall below 0: dragging to
        // 10 with span 60 gives -20.
        setLocation(radius, mouse - m_span / 2, m_span);
        break;
    case ButtonItem::End:
        setLocation(radius, m_start, FoldSpan(mouse - m_start, m_span));
        break;
    default:
        break;
    }
}

void graphicsItems::PlaceHandles()
{
    if (!m_pin)
        return;
    // The middle angle is the start plus half the span: start 30 and span 60 give 30, 60 and 90.
    // The order must match types below, since both are read with the same index.
    const double angles[3] = {m_start, (m_start + m_start + m_span) / 2, m_start + m_span};
    const int types[3] = {ButtonItem::Start, ButtonItem::Middle, ButtonItem::End};
    for (int i = 0; i < 3; ++i)
        if (ButtonItem* handle = m_handles[types[i]])
            handle->setPos(m_pos + HandleOffset(m_radius, angles[i]));
}

} // namespace Ambrel
