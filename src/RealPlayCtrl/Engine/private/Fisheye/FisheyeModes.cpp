/*
 * Answers questions about fisheye display modes and their sub-views from one constant table.
 * InfoOf picks the row for a mode, and ConvertIntToFishIdx and SetCurrentInputType go through it;
 * ConvertFishIdxToInt is given no mode, so it searches the rows instead. The row number is the
 * mode's value, so a new mode needs its row at the matching place. Nothing here changes state, so
 * the calls need no order.
 */
#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeModes.h"

#include <algorithm>

namespace LiveEngine::Fisheye {

namespace {

// One row for each Fisheye_DisplayMode, in its order.
// clang-format off
constexpr ModeInfo kModes[] = {
    {FishWnd_None,         1, Guide::None,         FishWnd_None,        Splice::Fixed,    Offset::Panorama, {}},
    {FishWnd_None,         1, Guide::None,         FishWnd_None,        Splice::Fixed,    Offset::Panorama, {}},
    {FishWnd_Plus1Top,     2, Guide::CurvesInBand, FishWnd_None,        Splice::ByHeight, Offset::Panorama, {1, 4}},
    {FishWnd_TopHalf,      2, Guide::Hidden,       FishWnd_None,        Splice::Fixed,    Offset::Panorama, {4, 4}, 4},
    {FishWnd_QuadTopLeft,  4, Guide::Curves,       FishWnd_QuadTopLeft, Splice::Fixed,    Offset::Circular, {}},
    {FishWnd_QuadTopLeft,  4, Guide::Curves,       FishWnd_QuadTopLeft, Splice::Fixed,    Offset::Panorama, {4, 1, 1, 1}},
    {FishWnd_Plus2Left,    3, Guide::Curves,       FishWnd_Plus2Left,   Splice::ByWidth,  Offset::Circular, {}},
    {FishWnd_Plus4Main,    5, Guide::Curves,       FishWnd_Plus4Main,   Splice::ByWidth,  Offset::Circular, {}},
    {FishWnd_Plus4Main,    5, Guide::Curves,       FishWnd_Plus4Main,   Splice::ByWidth,  Offset::Panorama, {4, 1, 1, 1, 1}},
    {FishWnd_Plus6TopLeft, 7, Guide::CurvesInBand, FishWnd_Plus6Band,   Splice::ByHeight, Offset::Panorama, {1, 1, 1, 1, 1, 1, 4}},
    {FishWnd_Plus8TopLeft, 9, Guide::MarkBoxes,    FishWnd_Plus8Centre, Splice::Fixed,    Offset::Circular, {}},
    {FishWnd_Plus8TopLeft, 9, Guide::MarkBoxes,    FishWnd_Plus8Centre, Splice::Fixed,    Offset::Panorama, {1, 1, 1, 1, 4, 1, 1, 1, 1, 1}},
    {FishWnd_LeftHalf,     2, Guide::BoundWindow,  FishWnd_None,        Splice::Fixed,    Offset::Panorama, {}},
    {FishWnd_QuadTopLeft,  4, Guide::BoundWindow,  FishWnd_None,        Splice::Fixed,    Offset::Panorama, {}},
    {FishWnd_QuadTopLeft,  4, Guide::BoundWindow,  FishWnd_None,        Splice::Fixed,    Offset::Panorama, {1, 1, 1, 1}, 1},
    {FishWnd_None,         1, Guide::None,         FishWnd_None,        Splice::Fixed,    Offset::Panorama, {}},
};
// clang-format on
static_assert(std::size(kModes) == FishMode_None + 1);

/// The panoramas and the source panes.
constexpr Fisheye_NewSelWndIdx kWithoutLines[] = {FishWnd_Plus1Bottom, FishWnd_TopHalf,   FishWnd_BottomHalf,
                                                  FishWnd_QuadTopLeft, FishWnd_Plus4Main, FishWnd_Plus6Band,
                                                  FishWnd_Plus8Centre};

} // namespace

// Negative values and those from FishMode_None up share the last row, so the index stays inside
// the table. The static_assert checks the number of rows, not their order.
const ModeInfo& InfoOf(int mode)
{
    return kModes[mode >= 0 && mode < FishMode_None ? mode : FishMode_None];
}

int ConvertFishIdxToInt(Fisheye_NewSelWndIdx subView)
{
    for (const ModeInfo& mode : kModes) {
        // Modes that share a layout name the same first sub-view, so the first matching row gives
        // the right position for each of them. The values of one layout must be consecutive: first
        // + 2 gives position 2.
        if (subView >= mode.firstSubView && subView < mode.firstSubView + mode.subViewCount)
            return subView - mode.firstSubView;
    }
    return 0;
}

Fisheye_NewSelWndIdx ConvertIntToFishIdx(int mode, int position)
{
    const ModeInfo& info = InfoOf(mode);
    // A row with FishWnd_None and a count of 1 returns FishWnd_None for position 0 as well, by way
    // of the sum below.
    if (position < 0 || position >= info.subViewCount)
        return FishWnd_None;
    return Fisheye_NewSelWndIdx(info.firstSubView + position);
}

int SetCurrentInputType(int mode, int position)
{
    const ModeInfo& info = InfoOf(mode);
    // A zero in the list counts as not listed. With {1, 4}, position 1 gives 4, while position 2
    // falls back to otherInputType, which is 0 unless the row sets it.
    const bool listed = position >= 0 && position < int(info.inputTypes.size()) && info.inputTypes[position] != 0;
    return listed ? info.inputTypes[position] : info.otherInputType;
}

bool GetPaintEnabledStatus(Fisheye_NewSelWndIdx subView)
{
    // A value outside the list gives true, FishWnd_None included.
    return std::find(std::begin(kWithoutLines), std::end(kWithoutLines), subView) == std::end(kWithoutLines);
}

} // namespace LiveEngine::Fisheye
