#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <optional>

class QGraphicsScene;
class QGraphicsView;

class QObject;
template <typename T>
class QList;

namespace Ambrel {
class graphicsItems;
class mapMarker;
} // namespace Ambrel

/// What the run-time view and the editor share: points made the same way, and zooming within limits.
namespace Ambrel::MapPoints {

/// A point's name and state as the device manager has them.
struct Lookup
{
    QString name; ///< Empty when not found.
    bool online = false;
};

/// The channel's name and state (channel >= 0) or the device's (channel < 0).
Lookup LookUp(qint64 deviceId, int channel, int channelType);

/// A new point on the scene with its sector and the view's sector opacity.
graphicsItems* Make(QGraphicsScene* scene, qint64 deviceId, int type, int channel, int channelType, const QPointF& pos,
                    double start, double span, double len, double opacity, bool editMode);

/// A new marker on the scene, linked to its map.
mapMarker* MakeMarker(QGraphicsScene* scene, qint64 mapId, const QString& name, const QString& picture,
                      const QPointF& pos, bool editMode);
/// Gives every point the sector opacity.
void SetOpacity(const QList<graphicsItems*>& points, double opacity);
/// The settings that both map views share: hand panning, a cached background, antialiasing, zoom under the mouse.
void SetUpView(QGraphicsView& view);

/// The camera id of a point: "device$1$0$channel", or the device's own with channel 0. Whole values, never cut.
QByteArray CameraIdOf(const graphicsItems& point);

/// Scales the view by `factor` unless that takes the unit square out of [minimum, maximum]. True if it did.
bool ZoomBy(QGraphicsView& view, double factor, double minimum, double maximum);
/// The factor of one wheel step: 2 to the power delta / 480.
double WheelFactor(int angleDelta);
/// The scale that fits the scene into the view; nothing when either is empty.
std::optional<double> FitScale(const QGraphicsView& view);

} // namespace Ambrel::MapPoints
