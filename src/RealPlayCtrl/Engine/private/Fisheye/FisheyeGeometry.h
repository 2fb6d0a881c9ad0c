#pragma once

#include "RealPlayCtrl/Engine/FisheyeTypes.h"
#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeModes.h"

#include <QLine>
#include <QList>
#include <QRect>

#include <optional>
#include <vector>

/// Where things lie in a fisheye cell. Nothing divides by zero: a conversion with an empty pane gives nothing.
namespace LiveEngine::Fisheye {

inline constexpr QPoint kNoPoint(-1, -1);

/// A cell's picture in one display mode.
struct Picture
{
    Fisheye_DisplayMode mode = FishMode_None;
    QRect rect;
    float splice = 0; ///< The share of the width or height that the first pane takes.
};

/// Points that are drawn as one connected line.
using Line = QList<QPoint>;

// Drawing. Panes begin at column and row 1.

struct Layout
{
    std::vector<QRect> panes; ///< By position.
    std::vector<QLine> dividers;
};

Layout LayoutOf(const Picture& picture);

/// Sets every point to `kNoPoint`.
void ClearCurve(FisheyeCurve& curve);
/// The points that the curve has.
Line PointsOf(const FisheyeCurve curve);
/// The curve in the source pane, broken where it leaves a panorama at one side and returns at the other.
std::vector<Line> CurveLines(const Picture& picture, const FisheyeCurve curve);
/// The box round a sub-view's mark, cut to the centre pane.
QRect MarkBox(const Picture& picture, QPoint mark);

// Pointing. Points are relative to the picture's top left corner.

/// Whether the line has a point in each of the four quadrants round `point`.
bool Surrounds(const Line& line, QPoint point);
/// The index of the line that surrounds the point and has its centre nearest to it; the first one of equals.
std::optional<int> NearestSurrounding(const std::vector<Line>& lines, QPoint point);

/// A point of an area of that size, in fisheye units.
std::optional<QPoint> ToUnits(QSize area, QPoint point);
/// Whether the sub-view shows the round source picture as it is.
bool ShowsCircle(Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView);
/// A point of a sub-view that shows the circle, in pixels of the source picture; nothing left of or above the circle.
std::optional<QPoint> CircleToSource(const Picture& picture, Fisheye_NewSelWndIdx subView, QPoint point,
                                     const KWX::FisheyeCircle& circle);
/// A point in fisheye units of a dewarped sub-view; `kNoPoint` for those of a separate window.
std::optional<QPoint> ToSubViewUnits(const Picture& picture, Fisheye_NewSelWndIdx subView, QPoint point);
/// The same as steering wants it, which measures some panes differently. `fishWindow` is the separate window's size.
std::optional<QPoint> ToSteeringUnits(const Picture& picture, int position, QPoint point, QSize fishWindow);

} // namespace LiveEngine::Fisheye
