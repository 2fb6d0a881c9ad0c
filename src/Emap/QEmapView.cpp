/*
 * Shows one map and keeps its points current. A load goes from the map's record to its document
 * file, then through loadXML, which fills the graphics view with points and markers, and ends in
 * autoFit; a fit that cannot be made yet is left to a later show or resize through m_fitPending.
 * Callbacks from the device manager, the logic module and the alarm listener emit signals, and the
 * slots behind them find the points by device id. The camera strip and the TV wall are built from
 * the cameras that are online when they open. The strip must close before a load, because it
 * lights a point that the load removes.
 */
#include "Emap/QEmapView.h"

#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/AlarmEvent.h"
#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "Emap/EmapMarker.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapRealView.h"
#include "Emap/EmapScene.h"
#include "Emap/MapVideoPanels.h"
#include "Emap/private/MapDocument.h"
#include "Emap/private/MapFolder.h"
#include "Emap/private/MapPoints.h"
#include "Emap/private/MarkerEntry.h"
#include "KWX/AccessControl.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOLogic/ILogicModule.h"

#include <QEvent>
#include <QFile>
#include <QResizeEvent>

namespace Ambrel {
namespace {

/// A saved state of this many fields or more holds the centre of the view.
constexpr int kStateWithCentre = 4;
constexpr int kDoorQuery = 4;
// For this alarm type HandleAlarmNotify goes on even if the channel id does not split into four
// fields and the device is no camera.
constexpr int kExemptFromDeviceCheck = 10;
// The kinds that sgnDoorEvent carries; ResponseEvent maps three event types onto these two.
constexpr int kDoorOpened = 0;
constexpr int kDoorClosed = 1;
constexpr int kAcsDoorOpen = 104;
constexpr int kAcsDoorClosed = 105;

using namespace ULVOLogic;

/// Both event sources of the map: the device manager for devices and maps, the logic module for doors.
void Observe(IULVOLogicObserver* observer, bool add)
{
    for (IEventSource* source : {static_cast<IEventSource*>(g_ModuleManager.pDeviceManager),
                                 static_cast<IEventSource*>(g_ModuleManager.pLogicModule)}) {
        // Either module may be absent; the other one is still served.
        if (!source)
            continue;
        if (add)
            source->AddObserver(observer);
        else
            source->RemoveObserver(observer);
    }
}

} // namespace

QEmapView::QEmapView(QWidget* parent)
    : EmapCellView(parent)
    , m_real(new EmapRealView(this))
    , m_scene(new EMapScene(this))
{
    // A queued connection copies its arguments and finds their type by name, so without this the
    // alarm signal would not be delivered.
    qRegisterMetaType<AlarmEvent_t>("AlarmEvent_t");
    setAutoFillBackground(true);
    m_scene->setBackground(QPixmap(m_background));
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_real->setScene(m_scene);
    m_real->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_real->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    MapPoints::ConnectEntry(m_real, this, &QEmapView::onEnterMarker);
    connect(m_real, &EmapRealView::SignalSelectVideoChanged, this, &QEmapView::SignalSelectVideoChanged);
    connect(this, &QEmapView::sgnDoorEvent, this, &QEmapView::onDoorEvent);
    connect(this, &QEmapView::sgnAlarmEvent, this, &QEmapView::onAlarmEvent);
    connect(this, &QEmapView::sgnDeviceStatusChanged, this, &QEmapView::onDeviceStatusChanged);
    // Queued even within one thread: OnEventOccur returns to the alarm manager before any point is
    // looked up.
    connect(this, &QEmapView::sgnHandleAlarmNotify, this, &QEmapView::HandleAlarmNotify, Qt::QueuedConnection);

    // Registration follows the connections, so an event that arrives at once already has its slot.
    Observe(this, true);
    const QSharedPointer<AlarmEventManager> alarms = AlarmEventManager::Instance();
    alarms->AddListener(this);
    alarms->AddACSListener(this);
    m_alarms = alarms;

    // No layout is relied on to size the view: it takes the parent's whole area and follows it
    // through the event filter.
    if (parent) {
        m_watched = parent;
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    // A hidden frame hears of its size only when shown, and the map is fitted to the view before that.
    m_real->setGeometry(contentsRect());
}

// The view stops listening before anything is taken apart. The strip and the wall close while
// m_real still exists, because onCloseTaskView asks it for the lit point.
QEmapView::~QEmapView()
{
    if (const QSharedPointer<AlarmEventManager> alarms = m_alarms.toStrongRef()) {
        alarms->DelListener(this);
        alarms->DelACSListener(this);
    }
    Observe(this, false);
    onCloseTvWall();
    onCloseTaskView();
    if (m_watched)
        m_watched->removeEventFilter(this);
    // Deleted by hand so that it goes before the scene, which is a child object and falls only
    // with the base class.
    delete m_real;
}

// Sets only which map the view stands for; the callers load the content themselves.
void QEmapView::Show(const QString& name, qint64 mapId, qint64 parentId)
{
    m_name = name;
    setWindowTitle(name);
    m_mapId = mapId;
    m_parentId = parentId;
}

// Differs from onGotoMap when the document cannot be opened: here the view moves to the new map
// and shows it empty.
void QEmapView::loadMap(qint64 mapId)
{
    onCloseTaskView();
    const auto map = EmapFiles::FindMap(mapId);
    if (!map)
        return;
    Show(QString::fromStdString(map->name), mapId, map->parentId);
    QFile file(EmapFiles::PathOf(QString::fromStdString(map->mapFile)));
    if (!file.open(QIODevice::ReadOnly)) {
        // The name and id are the new map's now, so nothing of the old map may stay under them.
        m_real->clearItems();
        m_scene->setBackground(QPixmap());
        return;
    }
    loadXML(&file);
    autoFit();
}

// Name and id change only once the document is open, so a failed jump leaves the present map
// complete on the screen.
void QEmapView::onGotoMap(qint64 mapId)
{
    onCloseTaskView();
    if (mapId == -1)
        return;
    const auto map = EmapFiles::FindMap(mapId);
    if (!map)
        return;
    QFile file(EmapFiles::PathOf(QString::fromStdString(map->mapFile)));
    if (!file.open(QIODevice::ReadOnly))
        return;
    Show(QString::fromStdString(map->name), mapId, map->parentId);
    loadXML(&file);
    autoFit();
}

bool QEmapView::loadXML(QIODevice* device)
{
    m_real->clearItems();
    m_scene->setBackground(QPixmap());
    const EmapFiles::MapDocument document = EmapFiles::ReadMapDocument(*device);
    // This is a full path, whereas the document holds only a file name.
    m_background = EmapFiles::PathOf(document.background);
    m_scene->setBackground(m_background.isEmpty() ? QPixmap() : QPixmap(m_background));
    // The document stores percent: 70 becomes 0.7.
    m_real->setItemOpacity(document.opacity / 100.0);
    m_real->centerOn(m_scene->sceneRect().center());
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    for (const EmapFiles::PointRecord& point : document.points) {
        // A point has a name in the document only if it was changed in the editor; the others are
        // added without one.
        if (point.name)
            m_real->addItem(point.deviceId, *point.name, point.type, point.channel, point.channelType, point.pos,
                            point.start, point.span, point.len);
        else
            m_real->addItem(point.deviceId, point.type, point.channel, point.channelType, point.pos, point.start,
                            point.span, point.len);
        // Asked after the point is added, since onDoorEvent can only set points that are already
        // in the view.
        GetDoorStatus(point.deviceId, point.channel, point.type);
    }
    for (const EmapFiles::MarkerRecord& marker : document.markers) {
        // Name and picture come from the sub-map's own record, so a renamed map shows its new name
        // here; a marker whose map is gone is left out.
        if (const auto target = EmapFiles::FindMap(marker.mapId))
            m_real->addMarker(marker.mapId, QString::fromStdString(target->name),
                              EmapFiles::PathOf(QString::fromStdString(target->imageFile)), marker.pos);
    }
    return true;
}

void QEmapView::autoFit()
{
    const auto scale = MapPoints::FitScale(*m_real);
    // A scale set while the view is hidden counts as provisional, so the fit is repeated when the
    // view is shown.
    m_fitPending = !scale || !isVisible();
    if (scale)
        m_real->setViewScale(*scale);
}

// Writes map, scale and the scene position at the middle of the viewport. Map 12 at half size
// around (400, 300) gives "12$0.500$400.00$300.00".
QString QEmapView::saveState() const
{
    const QPointF centre = m_real->viewportTransform().inverted().map(QRectF(m_real->viewport()->rect()).center());
    return QString("%1$%2$%3$%4")
        .arg(m_mapId)
        .arg(m_real->transform().m11(), 0, 'f', 3)
        .arg(centre.x(), 0, 'f', 2)
        .arg(centre.y(), 0, 'f', 2);
}

// Loads the map first, as that fits it to the view, and then puts the saved scale and centre over
// the fit. A split text has at least one part, so parts[0] exists.
void QEmapView::loadMap(const QString& state)
{
    const QStringList parts = state.split('$');
    loadMap(parts[0].toLongLong());
    if (parts.size() >= 2) {
        const double scale = parts[1].toDouble();
        m_real->setTransform(QTransform::fromScale(scale, scale));
        // Otherwise the next show or resize would fit the map again and lose the restored scale.
        m_fitPending = false;
    }
    // A centre needs both coordinates; a state of three fields restores the scale alone.
    if (parts.size() >= kStateWithCentre)
        m_real->centerOn(parts[2].toDouble(), parts[3].toDouble());
}

bool QEmapView::taskViewOpened() const
{
    return m_taskView != nullptr;
}

bool QEmapView::tvWallOpened() const
{
    return m_tvWall != nullptr;
}

MapShowVideoWidget* QEmapView::taskView() const
{
    return m_taskView;
}

MapTVWall* QEmapView::tvWall() const
{
    return m_tvWall;
}

std::string QEmapView::GetEmapRealplayCameraID() const
{
    return m_real->currentCameraID();
}

void QEmapView::WindowMinimumorRestore(bool minimum)
{
    m_real->setPopupsVisible(!minimum);
}

void QEmapView::OnTVWallForMapShow(bool show)
{
    if (m_tvWall)
        m_tvWall->setVisible(show);
}

void QEmapView::onEnterMarker(mapMarker* marker)
{
    if (marker)
        onGotoMap(marker->getMapId());
}

// Camera types run from 0 up to, but not including, FirstNonCamera. Points that are offline or
// give no camera id are left out.
QList<QByteArray> QEmapView::OnlineCameras() const
{
    QList<QByteArray> cameras;
    for (const graphicsItems* point : m_real->points()) {
        if (!point->isOnline() || point->getPointType() >= PointType::FirstNonCamera || point->getPointType() < 0)
            continue;
        const QByteArray id = MapPoints::CameraIdOf(*point);
        if (!id.isEmpty())
            cameras.append(id);
    }
    return cameras;
}

// An open strip is deleted and built anew from the cameras online now. With none online, no strip
// is left, as the guarded pointer turns null with the delete.
void QEmapView::onOpenTaskView()
{
    if (m_taskView) {
        m_taskView->close();
        delete m_taskView.data();
    }
    const QList<QByteArray> cameras = OnlineCameras();
    if (cameras.isEmpty())
        return;
    auto* strip = new MapShowVideoWidget(cameras, this);
    // The strip chose its first camera in its constructor, before highLight was connected, so that
    // point is lit by hand.
    onHighLight(strip->currentCameraId());
    connect(strip, &MapShowVideoWidget::needClose, this, &QEmapView::onCloseTaskView);
    connect(strip, &MapShowVideoWidget::highLight, this, &QEmapView::onHighLight);
    m_taskView = strip;
    strip->show();
    strip->openVideos();
}

void QEmapView::onCloseTaskView()
{
    if (!m_taskView)
        return;
    m_taskView->close();
    // The request may come from the strip's own close button.
    m_taskView->hide();
    m_taskView->deleteLater();
    // Deletion is deferred, so the pointer is cleared here for taskViewOpened to answer false at
    // once.
    m_taskView = nullptr;
    if (graphicsItems* lit = m_real->highLighted()) {
        lit->setHighLight(false);
        m_real->setHighLighted(nullptr);
    }
}

void QEmapView::onOpenTvWall()
{
    if (m_tvWall) {
        m_tvWall->close();
        delete m_tvWall.data();
    }
    const QList<QByteArray> cameras = OnlineCameras();
    if (cameras.isEmpty())
        return;
    auto* wall = new MapTVWall(cameras, this);
    m_tvWall = wall;
    // Queued because onCloseTvWall deletes the wall outright, which must not happen while the wall
    // is still emitting this signal.
    connect(wall, &MapTVWall::needClose, this, &QEmapView::onCloseTvWall, Qt::QueuedConnection);
    wall->show();
}

void QEmapView::onCloseTvWall()
{
    if (!m_tvWall)
        return;
    m_tvWall->close();
    delete m_tvWall.data();
    m_tvWall = nullptr;
}

// Returns false so that the parent still handles its own resize.
bool QEmapView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && event->type() == QEvent::Resize) {
        setGeometry(m_watched->rect());
        m_real->setGeometry(contentsRect());
    }
    return false;
}

void QEmapView::resizeEvent(QResizeEvent* event)
{
    EmapCellView::resizeEvent(event);
    m_real->setGeometry(contentsRect());
    // A view made before its window was laid out fits its map once it first has a size; a restored scale stays.
    if (m_fitPending && !size().isEmpty())
        autoFit();
}

// The widget already counts as visible here, so a fit that succeeds also clears m_fitPending.
void QEmapView::showEvent(QShowEvent* event)
{
    EmapCellView::showEvent(event);
    if (m_fitPending)
        autoFit();
}

// The view takes no drops; an ignored drag is offered to the parent widgets. The three handlers
// below follow suit.
void QEmapView::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
}

void QEmapView::dragMoveEvent(QDragMoveEvent* event)
{
    event->ignore();
}

void QEmapView::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->ignore();
}

void QEmapView::dropEvent(QDropEvent* event)
{
    event->ignore();
}

int QEmapView::OnEventOccur(const AlarmEvent& event)
{
    emit sgnHandleAlarmNotify(event);
    return 0;
}

int QEmapView::OnEventDisappear(const AlarmEvent&)
{
    return 0;
}

// These alarms name their door by the event source text, not by device id and channel, so the
// graphics view does the matching.
int QEmapView::OnACSEventOccur(const AlarmEvent& event)
{
    const int type = event.typeInfo.AlarmType;
    if (type == kAcsDoorOpen || type == kAcsDoorClosed)
        m_real->onSetDoorStatus(event.typeInfo.strEventSource, type == kAcsDoorOpen);
    return 0;
}

int QEmapView::OnACSEventDisappear(const AlarmEvent&)
{
    return 0;
}

// Brings door commands and state reports to one form. A failed result or a missing device emits
// nothing, and the point keeps the state it shows.
int QEmapView::ResponseEvent(const ULVOLogicEvent* event)
{
    if (!event)
        return 0;
    int kind = -1;
    if (event->type == ULVOLOGIC_EVENT_DOOR_OPENED)
        kind = kDoorOpened;
    else if (event->type == ULVOLOGIC_EVENT_DOOR_CLOSED)
        kind = kDoorClosed;
    else if (event->type == ULVOLOGIC_EVENT_DOOR_STATE)
        kind = event->doorOpen ? kDoorOpened : kDoorClosed;
    if (kind >= 0 && event->result == ULVOLogicEvent::kSuccess && event->deviceId != -1)
        emit sgnDoorEvent(kind, event->deviceId, event->channel);
    return 0;
}

int QEmapView::NotifyEvent(const ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_CONNECT_STATUS)
        emit sgnDeviceStatusChanged(event->deviceId, event->online);
    return 0;
}

// The alarm scheme decides whether the map flashes at all. Device and channel then come from the
// channel id, and the matching points flash for kAlarmMs.
int QEmapView::HandleAlarmNotify(const AlarmEvent_t& event)
{
    AlarmNotify notify;
    if (AlarmSchemeManager::Instance()->GetAlarmNotifyByType(event.typeInfo, notify) != 0)
        return -1;
    if (!notify.bEmapTwinkle)
        return 0;
    const qint64 deviceId = ChannelId::DeviceOf(event.strSdkChannelID).value_or(0);
    int channel = 0;
    // If the id does not split into four fields, channel stays 0, which is accepted only for a
    // camera device or the exempt alarm type.
    if (const auto id = ChannelId::ReadFourFields(event.strSdkChannelID)) {
        channel = id->ChannelNumber().value_or(0);
    } else if (event.typeInfo.AlarmType != kExemptFromDeviceCheck) {
        IDeviceManager* devices = g_ModuleManager.pDeviceManager;
        if (!devices || devices->GetDeviceType(deviceId) != DeviceType::Camera)
            return -1;
    }
    const bool alarmInput = event.typeInfo.AlarmType == AlarmTypeInfo::kAlarmInput;
    for (graphicsItems* point : m_real->pointsOfDevice(deviceId)) {
        const int own = point->getChannel();
        const bool isInput = point->getPointType() == PointType::AlarmInput;
        // An input alarm needs an input point with exactly its channel. Other alarms skip input
        // points, and a point with a negative channel counts as channel 0: channel 0 flashes
        // points with 0 or -1, channel 2 only those with 2.
        const bool matches = alarmInput ? (isInput && own >= 0 && own == channel)
                                        : (!isInput && (own >= 0 ? own == channel : channel == 0));
        if (matches)
            point->startAlarm(kAlarmMs);
    }
    return 0;
}

// Flashes without asking the alarm scheme and without regard to the point's type.
void QEmapView::onAlarmEvent(qint64 deviceId, int channel)
{
    for (graphicsItems* point : m_real->pointsOfDevice(deviceId))
        if (channel == -1 || point->getChannel() == channel)
            point->startAlarm(kAlarmMs);
}

void QEmapView::onDoorEvent(int kind, qint64 deviceId, int channel)
{
    if (kind != kDoorOpened && kind != kDoorClosed)
        return;
    for (graphicsItems* point : m_real->pointsOfDevice(deviceId))
        if (point->getPointType() == PointType::Door && point->getChannel() == channel)
            point->setDoorOpen(kind == kDoorOpened);
}

// Covers all points of the device, whatever their channel. Names are looked up again only when it
// comes online, so an offline device keeps its last one.
void QEmapView::onDeviceStatusChanged(qint64 deviceId, bool online)
{
    for (graphicsItems* point : m_real->pointsOfDevice(deviceId)) {
        point->setOnline(online);
        if (online)
            point->setName(MapPoints::LookUp(deviceId, point->getChannel(), point->getChannelType()).name, false);
        point->checkLight();
    }
}

// An unreadable id leaves the present highlight alone; a readable one that matches no camera point
// switches it off. The first match wins.
void QEmapView::onHighLight(QByteArray cameraId)
{
    const auto id = ChannelId::ReadFourOrMoreFields(QString::fromUtf8(cameraId));
    if (!id)
        return;
    const qint64 deviceId = id->deviceId;
    const int channel = id->ChannelNumber().value_or(0);
    graphicsItems* found = nullptr;
    for (graphicsItems* point : m_real->pointsOfDevice(deviceId)) {
        if (point->getPointType() < 0 || point->getPointType() >= PointType::FirstNonCamera)
            continue;
        if (point->getChannel() == channel || (point->getChannel() < 0 && channel == 0)) {
            found = point;
            break;
        }
    }
    // The old point goes dark before the new one is lit, so a point that is both ends up lit.
    if (graphicsItems* previous = m_real->highLighted())
        previous->setHighLight(false);
    m_real->setHighLighted(found);
    if (found)
        found->setHighLight(true);
}

// Each flag tells whether that command has a door to act on: with one door open and one closed,
// both are true.
void QEmapView::checkAction(bool& openAll, bool& closeAll)
{
    openAll = false;
    closeAll = false;
    for (const graphicsItems* point : m_real->points()) {
        if (point->getPointType() != PointType::Door)
            continue;
        if (point->isDoorOpen())
            closeAll = true;
        else
            openAll = true;
    }
}

// Doors already open get no command, and points without a channel are skipped.
void QEmapView::onOpenAllDoor()
{
    for (graphicsItems* point : m_real->points())
        if (point->getPointType() == PointType::Door && point->getChannel() >= 0 && !point->isDoorOpen())
            point->controlDoor(true);
}

void QEmapView::onCloseAllDoor()
{
    for (graphicsItems* point : m_real->points())
        if (point->getPointType() == PointType::Door && point->getChannel() >= 0 && point->isDoorOpen())
            point->controlDoor(false);
}

// The call's result is not used; a reported state reaches the point through ResponseEvent and
// onDoorEvent.
void QEmapView::GetDoorStatus(qint64 deviceId, int channel, int pointType)
{
    if (pointType == PointType::Door && g_ModuleManager.pKIVService36)
        g_ModuleManager.pKIVService36->GetDoorState(deviceId, channel, kDoorQuery);
}

} // namespace Ambrel
