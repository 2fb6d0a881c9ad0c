/*
 * Scales a position in a cell to the units that a command expects and sends it to the camera in
 * the cell's record. TrackPoint sends the scaled point itself, while TrackObjectAt first asks the
 * overlay which object lies there. Both go through PicturePoint, which refuses points outside the
 * picture; LockTarget scales two corners itself. Ok means that the command was sent, not that the
 * dome obeyed.
 */
#include "RealPlayCtrl/Engine/private/DomeTracking.h"

#include "JorvSdk/IJORVSDKIntelligent.h"

#include <cstdlib>

namespace LiveEngine {

namespace {

constexpr int kDeviceUnits = JorvSdk::IJORVSDKIntelligent::kPictureUnits;
constexpr int kOverlayUnits = 1024;

QPoint InUnits(const QPoint& point, const QSize& area, int units)
{
    // Multiplies before dividing, in 64 bits: x = 480 in an area 1920 wide becomes 256 of 1024
    // units. The area must not be empty.
    return {int(qint64(point.x()) * units / area.width()), int(qint64(point.y()) * units / area.height())};
}

/// Nothing for a point outside the cell's picture, or when no command could be sent.
std::optional<QPoint> PicturePoint(const EngineContext& context, int cell, const QPoint& point, int units)
{
    QRect picture;
    if (!context.intelligent || !context.grid || !context.grid->GetVideoPlayRect(cell, picture) || picture.isEmpty())
        return std::nullopt;
    const QPoint scaled = InUnits(point, picture.size(), units);
    // Both ends count as inside, so 0 and units are valid results.
    return QRect(QPoint(0, 0), QPoint(units, units)).contains(scaled) ? std::optional(scaled) : std::nullopt;
}

qint64 DeviceOf(const EngineContext& context, int cell)
{
    // An id that does not begin with a number gives 0.
    return std::strtoll(context.records.Find(cell)->strCameraID.c_str(), nullptr, 10);
}

} // namespace

int LockTarget(const EngineContext& context, int cell, const QPoint& from, const QPoint& to)
{
    QRect area;
    // A drag without width or height is refused. The corners are measured against the window
    // rectangle, not the play rectangle that PicturePoint uses.
    if (!context.intelligent || !context.grid || from.x() == to.x() || from.y() == to.y() ||
        !context.grid->GetVideoWndRect(cell, area) || area.isEmpty())
        return ResultCode::Failed;
    const QPoint first = InUnits(from, area.size(), kDeviceUnits);
    const QPoint second = InUnits(to, area.size(), kDeviceUnits);
    context.intelligent->LockTarget(context.records.Find(cell)->strCameraID.c_str(), 0, first.x(), first.y(),
                                    second.x(), second.y());
    return ResultCode::Ok;
}

int TrackPoint(const EngineContext& context, int cell, const QPoint& point)
{
    const auto target = PicturePoint(context, cell, point, kDeviceUnits);
    if (!target)
        return ResultCode::Failed;
    context.intelligent->TrackPoint(DeviceOf(context, cell), target->x(), target->y());
    return ResultCode::Ok;
}

int TrackObjectAt(const EngineContext& context, int cell, const QPoint& point)
{
    const auto target = PicturePoint(context, cell, point, kOverlayUnits);
    if (!target || !context.draw)
        return ResultCode::Failed;
    // The overlay has its own scale, hence kOverlayUnits above. A negative answer is taken as no
    // object at the point.
    const int object = context.draw->GetObjectID(context.records.PortOf(cell), target->x(), target->y());
    if (object < 0)
        return ResultCode::Failed;
    context.intelligent->TrackObject(DeviceOf(context, cell), object);
    return ResultCode::Ok;
}

} // namespace LiveEngine
