#pragma once

#include "RealPlayCtrl/VideoWindow/GridTypes.h"

#include <array>

namespace LiveEngine::Fisheye {

using Shape = FisheyeShape;

/// How a display mode shows where its sub-views look.
enum class Guide
{
    None,         ///< It has no place for a curve, and draws nothing when it is given one.
    Hidden,       ///< Curves are passed over.
    CurvesInBand, ///< In the bottom pane, where the render component does the hit test.
    Curves,       ///< In the first pane.
    MarkBoxes,    ///< In the centre pane.
    BoundWindow   ///< Curves are kept for a separate fisheye window.
};

/// Along which side the render component, rather than the grid, sets the size of the first pane.
enum class Splice
{
    Fixed,
    ByWidth,
    ByHeight
};

/// Which field of a `FisheyeInitModeInfo` holds the mode's offset.
enum class Offset
{
    Panorama,
    Circular
};

struct ModeInfo
{
    Fisheye_NewSelWndIdx firstSubView;
    int subViewCount;
    Guide guide;
    /// While this sub-view is the current one, the sub-view that a point in it leads to is outlined too.
    Fisheye_NewSelWndIdx leadingSubView;
    Splice splice;
    Offset offset;
    std::array<int, 10> inputTypes; ///< By position.
    int otherInputType = 0;
};

/// Any value that is no display mode gives one sub-view.
const ModeInfo& InfoOf(int mode);

/// The position of a sub-view in its display mode; 0 for a value that is none.
int ConvertFishIdxToInt(Fisheye_NewSelWndIdx subView);
/// `FishWnd_None` for a position that the mode does not have.
Fisheye_NewSelWndIdx ConvertIntToFishIdx(int mode, int position);
/// The input type that goes with a request for the sub-view's parameters.
int SetCurrentInputType(int mode, int position);
/// Whether lines are painted for the sub-view.
bool GetPaintEnabledStatus(Fisheye_NewSelWndIdx subView);

} // namespace LiveEngine::Fisheye
