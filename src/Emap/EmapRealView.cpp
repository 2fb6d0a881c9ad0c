/*
 * Puts map points and markers into the scene and ties camera points to live video. A point's
 * needRealPlay signal opens or closes the one preview, while its clicked signal toggles a popup
 * pinned to that point. The camera ids of pinned popups form a list with the current one in front,
 * and SignalSelectVideoChanged carries that front id, or an empty string once the list is empty.
 * The view owns the points and also indexes them by device, so that a door event can find its
 * pins. The slots for points, markers and closed popups find their object through sender(), so
 * they do nothing when called directly.
 */
#include "Emap/EmapRealView.h"

#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "Emap/EmapMarker.h"
#include "Emap/EmapPoint.h"
#include "Emap/RealPlayFormap.h"
#include "Emap/private/MapPoints.h"
#include "RealPlayCtrl/VideoWindow/QVideoWindow.h"
#include "ULVOLogic/IDeviceManager.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QtMath>

#include <algorithm>

namespace Ambrel {
namespace {

// The GetChannelInfo result that lets the record be used; with any other result the door event is
// dropped.
constexpr int kFound = 0;
// How many grid cells are searched for the one that holds this view.
constexpr int kCells = 64;

} // namespace

const QSize EmapRealView::kPopupSize(300, 225);

EmapRealView::EmapRealView(QWidget* parent)
    : QGraphicsView(parent)
{
    MapPoints::SetUpView(*this);
}

EmapRealView::~EmapRealView()
{
    clearItems();
}

void EmapRealView::clearItems()
{
    // Only a borrowed pointer to one of the points, so it is cleared before they are deleted.
    m_highLighted = nullptr;
    qDeleteAll(m_points);
    m_points.clear();
    // Markers are held by QPointer, so one that is already gone reads as null and deleting it is
    // harmless.
    for (const QPointer<mapMarker>& marker : m_markers)
        delete marker.data();
    m_markers.clear();
    m_byDevice.clear();
    // This deletes the map's values. The keys are points already deleted above and must not be
    // dereferenced here.
    qDeleteAll(m_popups);
    m_popups.clear();
    ClosePreview();
    // Listeners are told only if a camera was pinned, so clearing an empty map sends no signal.
    if (!m_cameraIds.empty()) {
        m_cameraIds.clear();
        emit SignalSelectVideoChanged(std::string());
    }
}

graphicsItems* EmapRealView::addItem(qint64 deviceID, const QString& name, int type, int channel, int channelType,
                                     const QPointF& pos, double start, double span, double len)
{
    graphicsItems* point =
        MapPoints::Make(scene(), deviceID, type, channel, channelType, pos, start, span, len, m_opacity, false);
    const bool online = g_ModuleManager.pDeviceManager && g_ModuleManager.pDeviceManager->IsDeviceOnline(deviceID);
    // With true the name counts as the point's own; the overload without a name argument sets this
    // back to false.
    point->setName(name, true);
    point->setOnline(online);
    m_points.append(point);
    m_byDevice.insert(deviceID, point);
    connect(point, &graphicsItems::needRealPlay, this, &EmapRealView::onRealPlay);
    connect(point, &graphicsItems::clicked, this, &EmapRealView::onItemClicked);
    return point;
}

graphicsItems* EmapRealView::addItem(qint64 deviceID, int type, int channel, int channelType, const QPointF& pos,
                                     double start, double span, double len)
{
    const MapPoints::Lookup found = MapPoints::LookUp(deviceID, channel, channelType);
    graphicsItems* point = addItem(deviceID, found.name, type, channel, channelType, pos, start, span, len);
    // The call above marked the looked-up name as the point's own. Setting it again with false
    // undoes that, so the name still counts as derived from the device or channel.
    point->setName(found.name, false);
    point->setOnline(found.online);
    return point;
}

mapMarker* EmapRealView::addMarker(qint64 mapID, const QString& mapName, const QString& imagePath, const QPointF& pos)
{
    mapMarker* marker = MapPoints::MakeMarker(scene(), mapID, mapName, imagePath, pos, false);
    connect(marker, &mapMarker::needEnter, this, &EmapRealView::onMarkerEnter);
    m_markers.append(marker);
    return marker;
}

void EmapRealView::setItemOpacity(double opacity)
{
    // Kept as well as applied, because points added later are made with this value.
    m_opacity = opacity;
    MapPoints::SetOpacity(m_points, opacity);
}

void EmapRealView::setViewScale(double scale)
{
    scale = qBound(kMinScale, scale, kMaxScale);
    // Replaces the whole transform, so the scale is absolute and does not multiply the previous
    // one. It is also uniform, which lets resizeEvent read the current scale from m11.
    setTransform(QTransform::fromScale(scale, scale));
    PlacePopups();
}

std::string EmapRealView::currentCameraID() const
{
    return m_cameraIds.empty() ? std::string() : m_cameraIds.front();
}

void EmapRealView::setPopupsVisible(bool visible)
{
    // Covers pinned popups that are playing; the preview is left as it is.
    for (RealPlayFormap* popup : qAsConst(m_popups))
        if (popup->isPlaying())
            popup->setVisible(visible);
}

QList<graphicsItems*> EmapRealView::pointsOfDevice(qint64 deviceId) const
{
    // The result is a copy in the order the points were added, and it is empty for an unknown
    // device.
    QList<graphicsItems*> points = m_byDevice.values(deviceId);
    std::reverse(points.begin(), points.end()); // QMultiMap gives the latest first.
    return points;
}

void EmapRealView::onMarkerEnter()
{
    if (auto* marker = qobject_cast<mapMarker*>(sender()))
        emit enterMarker(marker);
}

QPoint EmapRealView::ScreenPosOf(const graphicsItems& point) const
{
    // Goes from scene to viewport to global screen coordinates, so the result depends on the
    // current scroll and scale.
    return viewport()->mapToGlobal(mapFromScene(point.pos()));
}

RealPlayFormap* EmapRealView::OpenPopup(graphicsItems& point, const QByteArray& cameraId)
{
    auto* popup = new RealPlayFormap(this);
    popup->setFixedSize(kPopupSize);
    popup->move(ScreenPosOf(point));
    popup->show();
    popup->raise();
    popup->openVideo(cameraId.constData());
    return popup;
}

void EmapRealView::ClosePreview()
{
    if (m_preview) {
        // Closing may already destroy the widget. The QPointer is then null and the delete does
        // nothing.
        m_preview->close();
        delete m_preview.data();
    }
    m_preview = nullptr;
}

void EmapRealView::onItemClicked()
{
    // Done before the kind check, so a click on a door or alarm point selects the grid cell too.
    selectOwnerCell();
    auto* point = qobject_cast<graphicsItems*>(sender());
    if (!point || point->getPointType() >= PointType::FirstNonCamera)
        return;
    // A second click on the same point closes its popup. The camera id is read from the popup, so
    // it has to leave the list before the popup is deleted.
    if (RealPlayFormap* popup = m_popups.value(point)) {
        removeCameraID(popup->cameraID());
        popup->close();
        delete popup;
        m_popups.remove(point);
        return;
    }
    const QByteArray cameraId = MapPoints::CameraIdOf(*point);
    if (cameraId.isEmpty())
        return;
    RealPlayFormap* popup = OpenPopup(*point, cameraId);
    // Goes in front before the signal is sent, because currentCameraID reads the front.
    m_cameraIds.push_front(cameraId.toStdString());
    emit SignalSelectVideoChanged(currentCameraID());
    connect(popup, &RealPlayFormap::SignalVideoClosed, this, &EmapRealView::OnVideoClosed);
    connect(popup, &RealPlayFormap::SignalSelected, this, &EmapRealView::OnVideoSelected);
    m_popups.insert(point, popup);
    // A pinned popup takes the place of the preview.
    ClosePreview();
}

void EmapRealView::onRealPlay(bool start)
{
    auto* point = qobject_cast<graphicsItems*>(sender());
    // A point with a pinned popup gets no preview, and its start and stop signals leave the
    // current preview alone.
    if (!point || m_popups.contains(point))
        return;
    // Closed on start as well as on stop, so there is never more than one preview.
    ClosePreview();
    if (!start)
        return;
    const QByteArray cameraId = MapPoints::CameraIdOf(*point);
    if (!cameraId.isEmpty())
        m_preview = OpenPopup(*point, cameraId);
}

void EmapRealView::OnVideoClosed(std::string strCameraID)
{
    if (auto* popup = qobject_cast<RealPlayFormap*>(sender())) {
        // The map is keyed by point, so the closed popup has to be searched for by value.
        for (auto it = m_popups.begin(); it != m_popups.end(); ++it) {
            if (it.value() == popup) {
                m_popups.erase(it);
                break;
            }
        }
        // The popup is inside its own button's handling; it goes once that is over.
        popup->deleteLater();
        // Removes one entry only. If two points show the same camera, the id stays listed for the
        // other popup.
        const auto found = std::find(m_cameraIds.begin(), m_cameraIds.end(), strCameraID);
        if (found != m_cameraIds.end())
            m_cameraIds.erase(found);
    }
    emit SignalSelectVideoChanged(currentCameraID());
}

void EmapRealView::OnVideoSelected(std::string strCameraID)
{
    selectOwnerCell();
    // Moves the id to the front: with A, B, C listed, selecting C gives C, A, B.
    const auto found = std::find(m_cameraIds.begin(), m_cameraIds.end(), strCameraID);
    if (found != m_cameraIds.end())
        m_cameraIds.erase(found);
    m_cameraIds.push_front(strCameraID);
    emit SignalSelectVideoChanged(currentCameraID());
}

void EmapRealView::removeCameraID(const std::string& id)
{
    const auto found = std::find(m_cameraIds.begin(), m_cameraIds.end(), id);
    if (found != m_cameraIds.end())
        m_cameraIds.erase(found);
    emit SignalSelectVideoChanged(currentCameraID());
}

void EmapRealView::selectOwnerCell()
{
    QVideoWindow* grid = nullptr;
    // Climbs to the nearest video grid. A view used outside a grid has none, and nothing is
    // selected.
    for (QWidget* ancestor = parentWidget(); ancestor && !grid; ancestor = ancestor->parentWidget())
        grid = qobject_cast<QVideoWindow*>(ancestor);
    if (!grid)
        return;
    for (int cell = 0; cell < kCells; ++cell) {
        // A cell may have no widget, so null is checked before asking whether it contains this
        // view.
        QWidget* surface = grid->GetVideoWidget(cell, false);
        if (surface && surface->isAncestorOf(this)) {
            grid->SetSelectRangeEnable(cell, true);
            return;
        }
    }
}

void EmapRealView::onSetDoorStatus(QString DevName, bool bOpenDoor)
{
    const auto id = ChannelId::ReadFourOrMoreFields(DevName);
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    if (!id || !devices)
        return;
    ULVOLogic::ChannelInfo record;
    if (devices->GetChannelInfo(id->channel, record) != kFound)
        return;
    // One door can be on the map more than once, so the loop updates each pin that matches.
    // DoorMenu points are not touched.
    for (graphicsItems* point : pointsOfDevice(id->deviceId))
        if (point->getPointType() == PointType::Door && point->getChannel() == record.number)
            point->setDoorOpen(bOpenDoor);
}

bool EmapRealView::OverPin(const QPoint& pos) const
{
    // Looks at the whole stack of items under the position, so a pin covered by a view sector
    // still counts.
    const QList<QGraphicsItem*> under = items(pos);
    return std::any_of(under.begin(), under.end(),
                       [](QGraphicsItem* item) { return item->type() == PointItem::kType; });
}

void EmapRealView::mousePressEvent(QMouseEvent* event)
{
    // The scene handles the press first. Ignoring it afterwards, away from pins, passes it on to
    // the parent widget as well.
    QGraphicsView::mousePressEvent(event);
    if (!OverPin(event->pos()))
        event->ignore();
}

void EmapRealView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    viewport()->setCursor(Qt::ArrowCursor);
    if (!OverPin(event->pos()))
        event->ignore();
}

void EmapRealView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Unlike press and release, an item of any kind keeps the double click here.
    if (itemAt(event->pos()))
        QGraphicsView::mouseDoubleClickEvent(event);
    else
        event->ignore();
}

void EmapRealView::wheelEvent(QWheelEvent* event)
{
    // Only the topmost item counts. Over a pin the view does not zoom and the wheel goes to the
    // parent.
    QGraphicsItem* top = itemAt(event->position().toPoint());
    if (top && top->type() == PointItem::kType) {
        event->ignore();
        return;
    }
    zoomBy(MapPoints::WheelFactor(event->angleDelta().y()));
}

void EmapRealView::zoomBy(double factor)
{
    if (MapPoints::ZoomBy(*this, factor, kMinScale, kMaxScale))
        PlacePopups();
}

void EmapRealView::PlacePopups()
{
    for (auto it = m_popups.cbegin(); it != m_popups.cend(); ++it) {
        it.value()->setFixedSize(kPopupSize);
        // A popup that the user dragged stays where it was put.
        if (it.value()->movedPos() == QPoint(-1, -1))
            it.value()->move(ScreenPosOf(*it.key()));
    }
}

void EmapRealView::resizeEvent(QResizeEvent* event)
{
    // Taken with the old size and before the base class adjusts the view, so the scene point in
    // the middle can be restored below.
    const QPointF centre = mapToScene(QRect(QPoint(0, 0), event->oldSize()).center());
    QGraphicsView::resizeEvent(event);
    const QSize before = event->oldSize();
    const QSize after = event->size();
    // Scales by the square root of the change in area. Going from 400x300 to 800x600 gives sqrt(2
    // * 2) = 2, so a scale of 0.5 becomes 1.0; widening 400x300 to 800x300 gives about 1.41. The
    // result is clamped by setViewScale, and an empty old or new size is skipped to avoid dividing
    // by zero or collapsing the scale.
    if (!before.isEmpty() && !after.isEmpty())
        setViewScale(qSqrt(double(after.width()) / before.width() * double(after.height()) / before.height()) *
                     transform().m11());
    centerOn(centre);
    // Needed again although setViewScale places the popups, because centerOn has scrolled the view
    // since.
    PlacePopups();
}

void EmapRealView::dragEnterEvent(QDragEnterEvent* event)
{
    // Refuses the drag in place of the base class, which would offer it to the scene; a parent
    // that accepts drops can then take it.
    event->ignore();
}

void EmapRealView::dragMoveEvent(QDragMoveEvent* event)
{
    event->ignore();
}

void EmapRealView::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->ignore();
}

void EmapRealView::dropEvent(QDropEvent* event)
{
    event->ignore();
}

} // namespace Ambrel
