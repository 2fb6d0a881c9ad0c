#include "CapturePhoto/private/RegionGeometry.h"

#include <algorithm>
#include <cmath>

namespace Ambrel::RegionGeometry {
namespace {

bool Near(int value, int edge)
{
    return edge - kGrabMargin < value && value < edge + kGrabMargin;
}

bool Within(int value, int from, int to)
{
    return from - kGrabMargin < value && value < to + kGrabMargin;
}

bool FitsWidth(const Edges& edges, const Limits& limits)
{
    const double width = std::abs(edges.right - edges.left);
    return width >= limits.minWidth && width <= limits.maxWidth;
}

bool FitsHeight(const Edges& edges, const Limits& limits)
{
    const double height = std::abs(edges.bottom - edges.top);
    return height >= limits.minHeight && height <= limits.maxHeight;
}

} // namespace

Zone HitZone(const QRect& geometry, const QPoint& point)
{
    const int x = geometry.x();
    const int y = geometry.y();
    const int right = x + geometry.width();
    const int bottom = y + geometry.height();
    const int px = point.x();
    const int py = point.y();
    if (Near(px, x) && Near(py, y))
        return Zone::TopLeft;
    if (Near(px, right) && Near(py, y))
        return Zone::TopRight;
    if (Near(px, right) && Near(py, bottom))
        return Zone::BottomRight;
    if (Near(px, x) && Near(py, bottom))
        return Zone::BottomLeft;
    if (Within(px, x, right) && Near(py, y))
        return Zone::Top;
    if (Within(px, x, right) && Near(py, bottom))
        return Zone::Bottom;
    if (Near(px, right) && Within(py, y, bottom))
        return Zone::Right;
    if (Near(px, x) && Within(py, y, bottom))
        return Zone::Left;
    return Zone::Inside;
}

DragResult Apply(const Drag& drag, const QPoint& at)
{
    Edges e = drag.edges;
    const Edges& b = drag.bounds;
    const auto moveLeft = [&] { e.left = std::min(std::max(at.x(), b.left), e.right); };
    const auto moveTop = [&] { e.top = std::min(std::max(at.y(), b.top), e.bottom); };
    const auto moveRight = [&] { e.right = std::max(std::min(at.x(), b.right), e.left); };
    const auto moveBottom = [&] { e.bottom = std::max(std::min(at.y(), b.bottom), e.top); };
    bool width = false;
    bool height = false;
    switch (drag.zone) {
    case Zone::TopLeft:
        moveLeft();
        moveTop();
        width = height = true;
        break;
    case Zone::Top:
        moveTop();
        height = true;
        break;
    case Zone::TopRight:
        moveTop();
        moveRight();
        width = height = true;
        break;
    case Zone::Right:
        moveRight();
        width = true;
        break;
    case Zone::BottomRight:
        moveRight();
        moveBottom();
        width = height = true;
        break;
    case Zone::Bottom:
        moveBottom();
        height = true;
        break;
    case Zone::BottomLeft:
        moveLeft();
        moveBottom();
        width = height = true;
        break;
    case Zone::Left:
        moveLeft();
        width = true;
        break;
    case Zone::Inside: {
        const int sw = e.right - e.left;
        const int sh = e.bottom - e.top;
        const QPoint d = at - drag.press;
        const int nx = std::max(b.left, drag.pressTopLeft.x() + d.x());
        const int ny = std::max(b.top, drag.pressTopLeft.y() + d.y());
        const int rx = std::min(b.right, drag.pressTopLeft.x() + sw + d.x());
        const int ry = std::min(b.bottom, drag.pressTopLeft.y() + sh + d.y());
        const int lx = std::max(b.left, rx - drag.boxSize.width());
        const int ly = std::max(b.top, ry - drag.boxSize.height());
        e.left = std::min(nx, lx);
        e.top = std::min(ny, ly);
        e.right = e.left + sw;
        e.bottom = e.top + sh;
        width = height = true;
        break;
    }
    }
    const bool refused = (width && !FitsWidth(e, drag.limits)) || (height && !FitsHeight(e, drag.limits));
    // A refused resize leaves the edges where the box is drawn, so that what is reported is what is seen.
    if (refused && drag.zone != Zone::Inside)
        e = drag.edges;
    return {e, refused};
}

} // namespace Ambrel::RegionGeometry
