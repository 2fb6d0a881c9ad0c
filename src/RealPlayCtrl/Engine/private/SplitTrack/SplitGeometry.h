#pragma once

#include "KWX/Overlay.h"
#include "KWX/Render.h"
#include "RealPlayCtrl/Engine/SplitTypes.h"

#include <QPoint>
#include <QSize>

#include <map>
#include <vector>

// The geometry of split-track cells: a panorama of the whole picture beside sub-windows that each show one region of
// it. Plain functions of values; regions are in picture pixels, cells in their own pixels.
namespace LiveEngine::Split {

using Region = KWX::DISPLAYRECT_RENDER;
/// A camera's regions in one mode, by region index.
using Regions = std::map<int, Region>;

/// What one split mode with regions is.
struct ModeInfo
{
    int mode;         ///< A `Split_Mode`.
    const char* name; ///< As the state file names it.
    int regions;
    float dragFactor;  ///< A drag over the panorama moves the region by this many times its distance, on both axes.
    int fewestRegions; ///< Fewer stored regions than this are not drawn.
    int slot;          ///< Position among the four modes.
};

inline constexpr int kModeCount = 4;
/// The largest number of regions of any mode.
inline constexpr int kMostRegions = 5;

/// Null for a mode without regions, 0 included.
const ModeInfo* FindMode(int mode);
/// The modes with regions, in the order the state file lists them.
const std::vector<ModeInfo>& Modes();

/// Where a cell of this size shows the panorama, as left, top, right, bottom.
tagRECT PanoramaArea(int mode, QSize cell);
/// The regions a camera starts with when it has none stored, for a picture of this size.
Regions DefaultRegions(int mode, QSize picture);

/// The regions brought to a new picture size, when they were stored for another. Regions stored without a size
/// keep their edges.
Regions Rescaled(const ModeInfo& mode, Regions regions, QSize picture);

/// The region whose centre is nearest to a point of the panorama, in cell pixels; -1 if the point is in none.
/// In the modes whose panorama is region 0, that region is never chosen. The cell must not be empty.
int RegionAtPoint(const ModeInfo& mode, const Regions& regions, QSize picture, QSize cell, QPoint point);

/// One step of the user on region `index`: `drag` is the distance dragged in cell pixels since `control` was taken,
/// `steps` the number of zoom steps; `direction` is a `Split_Direction`. Fills the mode's missing regions with zeros,
/// and is true when every region then lies inside the picture. Picture and cell must not be empty.
bool MoveRegion(const ModeInfo& mode, Regions& regions, int index, const Region& control, int direction, int steps,
                QPoint drag, QSize picture, QSize cell);

/// The area a tracking sub-window shows: the stored region's size centred on the target, kept inside the picture.
tagRECT TrackedArea(const tagRECT& target, const Region& stored, QSize picture);

/// The guide overlay of a cell: the regions' outlines in the panorama, the frame of the selected sub-window and the
/// dividers. `surface` is the cell in device pixels; the picture must not be empty. For modes without regions
/// `regions` is not read.
std::vector<OverlayLineItem> SplitLines(int mode, int selected, const Regions& regions, QSize picture, QSize surface);

} // namespace LiveEngine::Split
