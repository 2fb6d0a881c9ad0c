#pragma once

#include "RealPlayCtrl/Engine/private/EngineContext.h"

// Commands for the speed dome that a cell shows. Positions are in the cell's pixels. 0 once sent, else -1.
namespace LiveEngine {

/// The corners go out as they are given, neither ordered nor clamped.
int LockTarget(const EngineContext& context, int cell, const QPoint& from, const QPoint& to);
int TrackPoint(const EngineContext& context, int cell, const QPoint& point);
/// Tracks the object that the overlay shows at the point.
int TrackObjectAt(const EngineContext& context, int cell, const QPoint& point);

} // namespace LiveEngine
