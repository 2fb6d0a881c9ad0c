#pragma once

/// How one step of the user changes a split-track region.
enum Split_Direction : int
{
    Split_DragPanorama = 0,  ///< The region follows the pointer over the panorama.
    Split_DragSubWindow = 1, ///< The picture in the sub-window follows the pointer.
    Split_ZoomIn = 2,
    Split_ZoomOut = 3
};
