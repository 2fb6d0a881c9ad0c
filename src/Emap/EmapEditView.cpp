/*
 * Shows a map for editing, with device points and markers of other maps, and turns nodes dragged
 * from the device tree into points. A drag runs from dragEnterEvent, which chooses the point type
 * and creates a preview, through dragMoveEvent, which moves it, to dropEvent, which removes it and
 * works out the real point afresh. Points from a drop and from addItem both go through Adopt,
 * which lists them for clearItems to delete. The mini map's rectangle follows the view by a timer,
 * and at once after a zoom or a resize.
 */
#include "Emap/EmapEditView.h"

#include "Common/ModuleManager.h"
#include "Emap/EmapMarker.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapScene.h"
#include "Emap/private/MapPoints.h"
#include "UICommonMdl/Skin.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOModel/GroupTreeModel.h"

#include <vector>

#include <QDragEnterEvent>
#include <QIcon>
#include <QTimerEvent>
#include <QToolButton>
#include <QtMath>

namespace Ambrel {
namespace {

// Scrolling and onGotoPoint do not update the mini map themselves; its rectangle catches up at the
// next tick.
constexpr int kRefreshMs = 200;
constexpr int kButtonSide = 20;
// The result of GetChannelInfo that ChannelRecord takes as success; with another result the record
// is not used.
constexpr int kFound = 0;

using Tree = ULVOModel::GroupTreeModel;
using ULVOModel::GroupTreeNode::Channel;
using ULVOModel::GroupTreeNode::Device;

/// The first dragged node; the map takes one at a time.
bool ParseNode(const QMimeData* mime, Tree::tagMimeData& node)
{
    std::vector<Tree::tagMimeData> nodes;
    if (!Tree::ParserMimeData(mime, nodes))
        return false;
    // Needs a list that is not empty, so a successful parse has to mean at least one node.
    node = nodes.front();
    return true;
}

/// The point type that a dropped node of a device type gives, or nothing for a refused one.
std::optional<int> PointTypeOf(const Tree::tagMimeData& node)
{
    // Decides for devices that stand for many channels: a recorder dragged whole gives nothing,
    // while one of its channels gives a camera point.
    const bool channel = node.nodeType == Channel;
    switch (node.deviceType) {
    case DeviceType::Camera:
    case DeviceType::ThermalCamera:
        return PointType::Camera;
    case DeviceType::DigitalRecorder:
    case DeviceType::NetworkRecorder:
    case DeviceType::IntelligentServer:
    case DeviceType::IndoorMonitor:
        return channel ? std::optional<int>(PointType::Camera) : std::nullopt;
    case DeviceType::AccessController:
        return channel ? std::optional<int>(PointType::Door) : std::nullopt;
    case DeviceType::TrafficCamera:
        // Tests the opposite way from the cases above: a whole device is refused and other node
        // types pass. dropEvent has by then returned for nodes that are neither device nor
        // channel.
        return node.nodeType == Device ? std::nullopt : std::optional<int>(PointType::Camera);
    default:
        return std::nullopt;
    }
}

/// A whole device node refines its camera icon by what the device can do.
int RefineDevicePoint(qint64 deviceId, int type)
{
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    if (!devices)
        return type;
    ULVOLogic::Held<ULVOLogic::IDevice> device(devices->GetDevice(deviceId));
    // Thermal cameras also arrive here from PointTypeOf, and keep the type they came with.
    if (!device || devices->GetDeviceType(deviceId) != DeviceType::Camera)
        return type;
    const auto* camera = dynamic_cast<const ULVOLogic::IDeviceIPC*>(device.get());
    // Tested before the streams, so a camera with track split and two assist streams becomes
    // CameraSecond, not CameraGroup.
    if (camera && camera->IsSupportTrackSplit())
        return PointType::CameraSecond;
    if (camera && camera->GetAssistStreamCount() > 1)
        return PointType::CameraGroup;
    return type;
}

// A missing manager or device counts as not having several channels, so dragEnterEvent does not
// refuse the node for it.
bool HasSeveralChannels(qint64 deviceId)
{
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    if (!devices)
        return false;
    ULVOLogic::Held<ULVOLogic::IDevice> device(devices->GetDevice(deviceId));
    return device && device->GetUnitCount(UnitType::Video) > 1;
}

// Takes the id of a channel node and gives nothing if there is no manager or the look-up fails.
// Callers then keep the type they had, and a drop places no point.
std::optional<ULVOLogic::ChannelInfo> ChannelRecord(qint64 uniqueId)
{
    ULVOLogic::ChannelInfo record;
    if (!g_ModuleManager.pDeviceManager || g_ModuleManager.pDeviceManager->GetChannelInfo(uniqueId, record) != kFound)
        return std::nullopt;
    return record;
}

} // namespace

EmapEditView::EmapEditView(QWidget* parent)
    : QGraphicsView(parent)
    , m_miniMap(new miniMapWidget(this))
    , m_eagleEye(new QToolButton(this))
    , m_parents(new listParentEmap(this))
{
    MapPoints::SetUpView(*this);
    setAcceptDrops(true);
    connect(m_miniMap, &miniMapWidget::gotoPoint, this, &EmapEditView::onGotoPoint);

    m_eagleEye->setAutoRaise(true);
    m_eagleEye->setCheckable(true);
    m_eagleEye->setIconSize(QSize(kButtonSide, kButtonSide));
    m_eagleEye->setStyleSheet("QToolButton{border:none}");
    // Checked stands for a visible mini map, as onMiniMapButtonClicked passes the state straight
    // to setVisible.
    m_eagleEye->setChecked(true);
    QIcon icon;
    const struct
    {
        const char* suffix;
        QIcon::Mode mode;
    } states[] = {{"n", QIcon::Normal}, {"h", QIcon::Active}, {"p", QIcon::Selected}, {"d", QIcon::Disabled}};
    for (const auto& state : states) {
        // The checked button (On) takes the "close" pictures and the unchecked one the "open"
        // pictures, so the icon shows what a click will do. The normal checked state, for example,
        // loads Emap/eagleEye_close_n.png.
        icon.addPixmap(UICommonMdl::Skin::Picture(QString("Emap/eagleEye_close_%1.png").arg(state.suffix)), state.mode,
                       QIcon::On);
        icon.addPixmap(UICommonMdl::Skin::Picture(QString("Emap/eagleEye_open_%1.png").arg(state.suffix)), state.mode,
                       QIcon::Off);
    }
    m_eagleEye->setIcon(icon);
    connect(m_eagleEye, &QToolButton::clicked, this, &EmapEditView::onMiniMapButtonClicked);

    viewport()->setCursor(Qt::ArrowCursor);
    m_refreshTimer = startTimer(kRefreshMs, Qt::CoarseTimer);
}

EmapEditView::~EmapEditView()
{
    clearItems();
    DropPreview();
}

// Points are held by plain pointers, so one deleted elsewhere must have left m_points first, as
// onItemDelete sees to. Markers are held by QPointer: one that is already gone reads as null, and
// deleting null does nothing.
void EmapEditView::clearItems()
{
    qDeleteAll(m_points);
    m_points.clear();
    for (const QPointer<mapMarker>& marker : m_markers)
        delete marker.data();
    m_markers.clear();
}

QList<mapMarker*> EmapEditView::markers() const
{
    QList<mapMarker*> alive;
    for (const QPointer<mapMarker>& marker : m_markers)
        if (marker)
            alive.append(marker);
    return alive;
}

// From here on the view deletes the point, in clearItems or onItemDelete. List a point once, or
// clearItems would delete it twice.
graphicsItems* EmapEditView::Adopt(graphicsItems* point)
{
    connect(point, &graphicsItems::needDelete, this, &EmapEditView::onItemDelete);
    m_points.append(point);
    return point;
}

// Does not look for a point of the same device and channel already on the map, as dropEvent does;
// the caller has to avoid duplicates.
graphicsItems* EmapEditView::addItem(qint64 deviceID, const QString& name, int type, int channel, int channelType,
                                     const QPointF& pos, double start, double span, double len)
{
    graphicsItems* point =
        MapPoints::Make(scene(), deviceID, type, channel, channelType, pos, start, span, len, m_opacity, true);
    point->setName(name, true);
    return Adopt(point);
}

graphicsItems* EmapEditView::addItem(qint64 deviceID, int type, int channel, int channelType, const QPointF& pos,
                                     double start, double span, double len)
{
    graphicsItems* point =
        MapPoints::Make(scene(), deviceID, type, channel, channelType, pos, start, span, len, m_opacity, true);
    // The name is looked up instead of given, and is set with false, as for a dropped point; the
    // overload above passes true for the caller's name.
    point->setName(MapPoints::LookUp(deviceID, channel, channelType).name, false);
    return Adopt(point);
}

mapMarker* EmapEditView::addMarker(qint64 mapID, const QString& mapName, const QString& imagePath, const QPointF& pos)
{
    mapMarker* marker = MapPoints::MakeMarker(scene(), mapID, mapName, imagePath, pos, true);
    connect(marker, &mapMarker::needDelete, this, &EmapEditView::onMarkerDelete);
    connect(marker, &mapMarker::needEnter, this, &EmapEditView::onMarkerEnter);
    m_markers.append(marker);
    return marker;
}

void EmapEditView::setItemOpacity(double opacity)
{
    // Kept as well as applied, so that points added later get the same opacity. Markers are not
    // affected.
    m_opacity = opacity;
    MapPoints::SetOpacity(m_points, opacity);
}

void EmapEditView::setMiniMapPixmap(const QPixmap& pixmap)
{
    m_miniMap->setPixmap(pixmap);
}

void EmapEditView::onMiniMapButtonClicked(bool visable)
{
    m_miniMap->setVisible(visable);
}

void EmapEditView::updateMiniMap()
{
    m_miniMap->setViewRect(mapToScene(contentsRect()).boundingRect().toRect());
}

void EmapEditView::onGotoPoint(QPoint pos)
{
    centerOn(pos);
}

void EmapEditView::onMarkerDelete()
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot finds
    // no marker and returns.
    auto* marker = qobject_cast<mapMarker*>(sender());
    const int index = marker ? m_markers.indexOf(marker) : -1;
    if (index < 0)
        return;
    // The request comes from inside the marker's close button: unlisted now, deleted once that is over.
    m_markers.removeAt(index);
    marker->hide();
    marker->deleteLater();
}

void EmapEditView::onItemDelete()
{
    auto* point = qobject_cast<graphicsItems*>(sender());
    const int index = point ? m_points.indexOf(point) : -1;
    if (index < 0)
        return;
    // Unlisted before the deferred deletion, so a clearItems in between does not delete the point
    // a second time. The pin is hidden now because the point lives on until the event loop deletes
    // it.
    m_points.removeAt(index);
    if (point->pin())
        point->pin()->hide();
    point->deleteLater();
}

void EmapEditView::onMarkerEnter()
{
    if (auto* marker = qobject_cast<mapMarker*>(sender()))
        emit enterMarker(marker);
}

void EmapEditView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_refreshTimer)
        updateMiniMap();
    else
        QGraphicsView::timerEvent(event);
}

void EmapEditView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base comes first: in hand-drag mode it sets an open hand on release, which the next line
    // replaces.
    QGraphicsView::mouseReleaseEvent(event);
    viewport()->setCursor(Qt::ArrowCursor);
}

void EmapEditView::wheelEvent(QWheelEvent* event)
{
    // The base is not called, so the wheel zooms and does not scroll.
    zoomBy(MapPoints::WheelFactor(event->angleDelta().y()));
}

void EmapEditView::zoomBy(double factor)
{
    if (MapPoints::ZoomBy(*this, factor, kMinScale, kMaxScale))
        updateMiniMap();
}

void EmapEditView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // Taken before the scale changes, so that centerOn below can bring the same scene point back
    // to the middle.
    const QPointF centre = mapToScene(QRect(QPoint(0, 0), event->oldSize()).center());
    const QSize before = event->oldSize();
    const QSize after = event->size();
    // The first resize has no valid old size; skipping it keeps the scale and avoids a division by
    // zero.
    if (!before.isEmpty() && !after.isEmpty()) {
        // The scale grows by the geometric mean of both ratios: from 400x300 to 800x600 by sqrt(2
        // * 2) = 2, to 800x300 by sqrt(2 * 1), about 1.41. The result stays between kMinScale and
        // kMaxScale.
        const double scale =
            qBound(kMinScale,
                   qSqrt(double(after.width()) / before.width() * double(after.height()) / before.height()) *
                       transform().m11(),
                   kMaxScale);
        setTransform(QTransform::fromScale(scale, scale));
    }
    centerOn(centre);
    const QRect r = contentsRect();
    m_parents->adjustGeometry(r);
    // QRect::right() is the last pixel inside, hence the side less one: with a right edge of 199,
    // the button of 20 starts at 180 and ends at 199.
    m_miniMap->setGeometry(r.right() - (kMiniMapSide - 1), r.bottom() - (kMiniMapSide - 1), kMiniMapSide, kMiniMapSide);
    m_eagleEye->setGeometry(r.right() - (kButtonSide - 1), r.bottom() - (kButtonSide - 1), kButtonSide, kButtonSide);
    // The button lies in the same corner as the mini map and would be covered by it.
    m_eagleEye->raise();
    updateMiniMap();
}

// Can be called with no preview, and leaves m_preview null in each case.
void EmapEditView::DropPreview()
{
    if (m_preview) {
        if (m_preview->scene())
            m_preview->scene()->removeItem(m_preview);
        delete m_preview.data();
    }
    m_preview = nullptr;
}

void EmapEditView::dragEnterEvent(QDragEnterEvent* event)
{
    Tree::tagMimeData node;
    if (!ParseNode(event->mimeData(), node)) {
        QGraphicsView::dragEnterEvent(event);
        return;
    }
    DropPreview();
    std::optional<int> type = PointTypeOf(node);
    if (type && node.nodeType == Device &&
        (node.deviceType == DeviceType::Camera || node.deviceType == DeviceType::ThermalCamera)) {
        // A camera with several video channels has to be dragged channel by channel. dropEvent
        // does not repeat this test: Qt sends a drop only where the drag was accepted.
        if (HasSeveralChannels(node.nodeId))
            type.reset();
    }
    if (!type) {
        event->ignore();
        return;
    }
    if (node.nodeType == Channel) {
        const auto record = ChannelRecord(node.nodeId);
        // PointTypeOf sees the device type alone, so an alarm input of a recorder comes out as a
        // camera until its unit type corrects it here.
        if (record && record->unitType == UnitType::AlarmInput)
            type = PointType::AlarmInput;
    } else {
        type = RefineDevicePoint(node.nodeId, *type);
    }
    m_preview = new PointItem(nullptr, *type, false);
    m_preview->setLight(true);
    scene()->addItem(m_preview);
    m_preview->setPos(mapToScene(event->pos()));
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void EmapEditView::dragMoveEvent(QDragMoveEvent* event)
{
    // Checks the format without parsing the node again, as the preview already has its type.
    if (!event->mimeData()->hasFormat(Tree::kMimeType)) {
        QGraphicsView::dragMoveEvent(event);
        return;
    }
    if (m_preview)
        m_preview->setPos(mapToScene(event->pos()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void EmapEditView::dragLeaveEvent(QDragLeaveEvent* event)
{
    DropPreview();
    event->accept();
}

void EmapEditView::dropEvent(QDropEvent* event)
{
    Tree::tagMimeData node;
    if (!ParseNode(event->mimeData(), node)) {
        QGraphicsView::dropEvent(event);
        return;
    }
    // Removed before the checks below, so that no early return leaves the preview in the scene.
    DropPreview();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (node.nodeType != Device && node.nodeType != Channel)
        return;
    std::optional<int> type = PointTypeOf(node);
    if (!type)
        return;
    qint64 deviceId = 0;
    // A channel and channel type of -1 stand for the whole device, here and in the comparison with
    // the points already placed.
    int channel = -1;
    int channelType = -1;
    QString name;
    if (node.nodeType == Device) {
        deviceId = node.nodeId;
        name = MapPoints::LookUp(deviceId, -1, -1).name;
        type = RefineDevicePoint(deviceId, *type);
    } else if (const auto record = ChannelRecord(node.nodeId)) {
        // The point keeps the owning device and the channel's number, not the node's own id.
        // Without a record deviceId stays 0, and the drop ends at the check below.
        deviceId = record->deviceId;
        channel = record->number;
        channelType = record->unitType;
        name = QString::fromStdString(record->name);
        if (record->unitType == UnitType::AlarmInput)
            type = PointType::AlarmInput;
    }
    const QPointF pos = mapToScene(event->pos());
    if (deviceId == 0 || !scene()->sceneRect().contains(pos))
        return;
    // A point is the same only if all three values match: video channel 1 and alarm input 1 of one
    // device can both be placed, and so can a device beside its own channel.
    for (const graphicsItems* point : qAsConst(m_points))
        if (point->getDeviceId() == deviceId && point->getChannel() == channel &&
            point->getChannelType() == channelType)
            return;
    auto* point = new graphicsItems(scene(), pos, *type, deviceId, channel, channelType, true);
    // Set by hand because this point is not built by MapPoints::Make, which addItem gives the
    // opacity to.
    point->setOpacity(m_opacity);
    point->setName(name, false);
    Adopt(point);
}

} // namespace Ambrel
