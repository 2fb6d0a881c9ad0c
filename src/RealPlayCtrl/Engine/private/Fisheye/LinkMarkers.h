#pragma once

#include "KWX/Overlay.h"

#include <optional>
#include <vector>

namespace LiveEngine::Fisheye {

/// The markers of the PTZ cameras linked with one fisheye camera. Each stays at the position of its index.
class LinkMarkers
{
public:
    static constexpr int kCount = 3;

    /// Three markers that are not placed yet, with `front` stacked before the others.
    explicit LinkMarkers(int front);

    const std::vector<FishLinkMarker>& All() const { return m_markers; }

    /// With `select` it becomes the one selected marker, and comes to the front.
    void Place(int index, QPoint point, bool select);
    /// Selects the foremost placed marker near the point and brings it to the front. The others stay selected.
    std::optional<int> Pick(QPoint point);
    /// Any other number deselects all.
    void SelectOnly(int index);
    /// Leaves the marker selected, and behind the others.
    void Drag(int index, QPoint point);

private:
    void Raise(FishLinkMarker& marker);

    std::vector<FishLinkMarker> m_markers;
};

} // namespace LiveEngine::Fisheye
