#include "RealPlayCtrl/Engine/private/Fisheye/LinkMarkers.h"

namespace LiveEngine::Fisheye {

namespace {

constexpr int kUnplacedSpacing = 30;
constexpr int kHitReach = 15;
constexpr int kDraggedOrder = 10;

void MoveTo(FishLinkMarker& marker, QPoint point)
{
    marker.x = point.x();
    marker.y = point.y();
    marker.valid = true;
}

bool IsHit(const FishLinkMarker& marker, QPoint point)
{
    return marker.valid && qAbs(qint64(marker.x) - point.x()) < kHitReach &&
           qAbs(qint64(marker.y) - point.y()) < kHitReach;
}

} // namespace

LinkMarkers::LinkMarkers(int front)
{
    for (int index = 0; index < kCount; ++index) {
        const int spot = kUnplacedSpacing * (index + 1);
        m_markers.push_back({spot, spot, index, false, index, false});
    }
    Raise(m_markers[front]);
}

void LinkMarkers::Place(int index, QPoint point, bool select)
{
    FishLinkMarker& marker = m_markers[index];
    MoveTo(marker, point);
    marker.selected = false;
    if (select) {
        SelectOnly(index);
        Raise(marker);
    }
}

std::optional<int> LinkMarkers::Pick(QPoint point)
{
    FishLinkMarker* foremost = nullptr;
    for (FishLinkMarker& marker : m_markers) {
        if (IsHit(marker, point) && (!foremost || marker.order < foremost->order))
            foremost = &marker;
    }
    if (!foremost)
        return std::nullopt;
    foremost->selected = true;
    Raise(*foremost);
    return foremost->index;
}

void LinkMarkers::SelectOnly(int index)
{
    for (FishLinkMarker& marker : m_markers)
        marker.selected = marker.index == index;
}

void LinkMarkers::Drag(int index, QPoint point)
{
    SelectOnly(index);
    for (FishLinkMarker& marker : m_markers) {
        marker.order = marker.selected ? kDraggedOrder : 0;
        if (marker.selected)
            MoveTo(marker, point);
    }
}

void LinkMarkers::Raise(FishLinkMarker& marker)
{
    for (FishLinkMarker& other : m_markers) {
        if (other.order < marker.order)
            ++other.order;
    }
    marker.order = 0;
}

} // namespace LiveEngine::Fisheye
