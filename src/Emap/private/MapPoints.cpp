#include "Emap/private/MapPoints.h"

#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "Emap/EmapMarker.h"
#include "Emap/EmapPoint.h"
#include "ULVOLogic/IDeviceManager.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <cmath>

namespace Ambrel::MapPoints {
namespace {

constexpr int kFound = 0;
constexpr double kWheelDivisor = 480.0;

} // namespace

Lookup LookUp(qint64 deviceId, int channel, int channelType)
{
    Lookup result;
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    if (!devices)
        return result;
    if (channel >= 0) {
        const qint64 uniqueId = QCommon::GetUniqueIDByDeviceIDAndCameraNo(deviceId, channel, channelType);
        ULVOLogic::ChannelInfo record;
        if (uniqueId > 0 && devices->GetChannelInfo(uniqueId, record) == kFound) {
            result.name = QString::fromStdString(record.name);
            result.online = devices->GetChannelState(record.deviceId, record.number) == ChannelState::Online;
        }
        return result;
    }
    ULVOLogic::DeviceInfo record;
    if (devices->GetDeviceInfo(deviceId, record) == kFound) {
        result.name = QString::fromStdString(record.name);
        result.online = devices->IsDeviceOnline(deviceId);
    }
    return result;
}

graphicsItems* Make(QGraphicsScene* scene, qint64 deviceId, int type, int channel, int channelType, const QPointF& pos,
                    double start, double span, double len, double opacity, bool editMode)
{
    auto* point = new graphicsItems(scene, pos, type, deviceId, channel, channelType, editMode);
    point->setLocation(len, start, span);
    point->setOpacity(opacity);
    return point;
}

mapMarker* MakeMarker(QGraphicsScene* scene, qint64 mapId, const QString& name, const QString& picture,
                      const QPointF& pos, bool editMode)
{
    auto* marker = new mapMarker(name, picture, editMode);
    marker->setMapId(mapId);
    scene->addItem(marker);
    marker->setPos(pos);
    return marker;
}

void SetOpacity(const QList<graphicsItems*>& points, double opacity)
{
    for (graphicsItems* point : points)
        point->setOpacity(opacity);
}

void SetUpView(QGraphicsView& view)
{
    view.setDragMode(QGraphicsView::ScrollHandDrag);
    view.setCacheMode(QGraphicsView::CacheBackground);
    view.setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    view.setRenderHint(QPainter::Antialiasing);
    view.setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    view.setFrameShape(QFrame::NoFrame);
    view.viewport()->setCursor(Qt::ArrowCursor);
}

QByteArray CameraIdOf(const graphicsItems& point)
{
    const int channel = point.getChannel() >= 0 ? point.getChannel() : 0;
    return ChannelId::Video(point.getDeviceId(), channel).ToText().toUtf8();
}

bool ZoomBy(QGraphicsView& view, double factor, double minimum, double maximum)
{
    const double width = view.transform().scale(factor, factor).mapRect(QRectF(0, 0, 1, 1)).width();
    if (width < minimum || width > maximum)
        return false;
    view.scale(factor, factor);
    return true;
}

double WheelFactor(int angleDelta)
{
    return std::pow(2.0, angleDelta / kWheelDivisor);
}

std::optional<double> FitScale(const QGraphicsView& view)
{
    const QSizeF scene = view.scene() ? view.scene()->sceneRect().size() : QSizeF();
    const QSize size = view.size();
    if (scene.isEmpty() || size.isEmpty())
        return std::nullopt;
    const double byWidth = size.width() / scene.width();
    const double byHeight = size.height() / scene.height();
    return byWidth < byHeight ? byWidth : byHeight;
}

} // namespace Ambrel::MapPoints
