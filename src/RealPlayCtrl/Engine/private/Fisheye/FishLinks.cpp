/*
 * Keeps one set of link markers per camera id and draws it over the cell that shows the camera.
 * Place creates the set on first use; Select and Drag only work on an existing one. Cells are
 * turned into cameras through the play records on each call, so the markers follow a camera that
 * moves to another cell.
 */
#include "RealPlayCtrl/Engine/private/Fisheye/FishLinks.h"

#include "KWX/Playback.h"
#include "KWX/Query.h"
#include "KWX/RealStream.h"
#include "KWX/TalkStream.h"
#include "RealPlayCtrl/Engine/private/CellPorts.h"
#include "RealPlayCtrl/Engine/private/EngineContext.h"

namespace LiveEngine {

using Fisheye::LinkMarkers;

namespace {

// A linkage view shows the fisheye camera first, then its PTZ cameras.
constexpr int kFisheyeCell = 0;
constexpr int kFirstPtzCell = 1;

} // namespace

FishLinks::FishLinks(EngineContext& context)
    : m_context(context)
{}

void FishLinks::SetControlMode(bool on)
{
    // Switches the drawing in the first cell at once; the stored flag decides what a later Select
    // shows.
    EnablePictureDraw(m_context, kFisheyeCell, on);
    m_bFishLinkControlMode = on;
}

void FishLinks::Place(int fishCell, int index, QPoint point, bool select)
{
    const std::string camera = CameraOf(fishCell);
    if (camera.empty() || index < 0 || index >= LinkMarkers::kCount || !m_context.draw)
        return;
    // The index reaches the constructor only when the camera has no markers yet; later calls reuse
    // the existing set.
    LinkMarkers& markers = m_mapFishLinkMarker.try_emplace(camera, index).first->second;
    markers.Place(index, point, select);
    Show(fishCell, markers, true);
}

std::optional<int> FishLinks::Select(int clickedCell, QPoint point, int fishCell)
{
    LinkMarkers* markers = MarkersOf(fishCell);
    if (!markers || !IsGridCell(clickedCell))
        return std::nullopt;
    // A click in the fisheye cell itself only looks up a marker and redraws nothing.
    if (clickedCell == fishCell)
        return markers->Pick(point);
    // PTZ cells start at 1 and markers at 0, so cell 3 selects marker 2.
    markers->SelectOnly(clickedCell - kFirstPtzCell);
    Show(fishCell, *markers, m_bFishLinkControlMode);
    return std::nullopt;
}

bool FishLinks::Drag(int fishCell, int index, QPoint point)
{
    if (LinkMarkers* markers = MarkersOf(fishCell))
        markers->Drag(index, point);
    return !CameraOf(fishCell).empty();
}

std::string FishLinks::CameraOf(int cell) const
{
    const std::optional<Play_Wnd_Info> record = m_context.records.Find(cell);
    return record ? record->strCameraID : std::string();
}

LinkMarkers* FishLinks::MarkersOf(int cell)
{
    // Place never stores an empty id, so a cell without a camera finds nothing.
    const auto found = m_mapFishLinkMarker.find(CameraOf(cell));
    return found == m_mapFishLinkMarker.end() ? nullptr : &found->second;
}

void FishLinks::Show(int cell, const LinkMarkers& markers, bool visible) const
{
    if (!m_context.draw)
        return;
    const int port = m_context.records.PortOf(cell);
    m_context.draw->EnablePictureDraw(port, visible);
    m_context.draw->SetLinkMarkers(port, markers.All());
}

} // namespace LiveEngine
