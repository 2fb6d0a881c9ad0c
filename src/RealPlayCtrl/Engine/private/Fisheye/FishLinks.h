#pragma once

#include "RealPlayCtrl/Engine/private/Fisheye/LinkMarkers.h"

#include <map>
#include <string>

namespace LiveEngine {

struct EngineContext;

/// Shows the markers of linked PTZ cameras over fisheye cells. They belong to the camera, and outlive its cell.
class FishLinks
{
public:
    explicit FishLinks(EngineContext& context);

    void SetControlMode(bool on);
    void Place(int fishCell, int index, QPoint point, bool select);
    /// A click in the fisheye cell gives the marker under it. One in another cell selects that cell's marker.
    std::optional<int> Select(int clickedCell, QPoint point, int fishCell);
    /// Not shown before the next `Place` or `Select`. False for a cell without a camera.
    bool Drag(int fishCell, int index, QPoint point);

private:
    /// Empty for a cell without a camera.
    std::string CameraOf(int cell) const;
    Fisheye::LinkMarkers* MarkersOf(int cell);
    void Show(int cell, const Fisheye::LinkMarkers& markers, bool visible) const;

    EngineContext& m_context;
    std::map<std::string, Fisheye::LinkMarkers> m_mapFishLinkMarker;
    bool m_bFishLinkControlMode = true;
};

} // namespace LiveEngine
