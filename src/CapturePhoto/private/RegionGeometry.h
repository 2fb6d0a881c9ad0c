#pragma once

#include <QPoint>
#include <QRect>

namespace Ambrel::RegionGeometry {

/// Where a point grabs a face box.
enum class Zone
{
    Left = 1,
    TopLeft = 2,
    Top = 3,
    TopRight = 4,
    Right = 5,
    BottomRight = 6,
    Bottom = 7,
    BottomLeft = 8,
    Inside = 9
};

/// The reach of a box's edges and corners on each side, in pixels.
constexpr int kGrabMargin = 6;

/// A box's edges in its parent's pixels; right and bottom are exclusive.
struct Edges
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Edges Of(const QRect& geometry)
    {
        return {geometry.x(), geometry.y(), geometry.x() + geometry.width(), geometry.y() + geometry.height()};
    }
    QRect Rect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const Edges& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

struct Limits
{
    double maxWidth = 0;
    double maxHeight = 0;
    double minWidth = 0;
    double minHeight = 0;
};

/// One drag step, from the press to the pointer `at`, all in the parent's pixels.
struct Drag
{
    Zone zone = Zone::Inside;
    Edges edges;  ///< before this step
    Edges bounds; ///< where the box must stay
    Limits limits;
    QPoint press;        ///< where the drag started
    QPoint pressTopLeft; ///< the box's corner at the press
    QSize boxSize;       ///< the widget's size
};

struct DragResult
{
    Edges edges;
    /// A size limit refused the step; an inside drag still moves the box.
    bool refused = false;
};

/// The first zone, in the order of corners, then top and bottom, then sides, whose reach holds the point.
Zone HitZone(const QRect& geometry, const QPoint& point);
DragResult Apply(const Drag& drag, const QPoint& at);

} // namespace Ambrel::RegionGeometry
