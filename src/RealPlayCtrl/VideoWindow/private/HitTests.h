#pragma once

#include "RealPlayCtrl/VideoWindow/GridTypes.h"

#include <QPoint>
#include <QRect>

#include <optional>

/// Turns pointer positions into the sub-view numbers and PTZ commands that the grid's callers work with.
///
/// The cell's own `SubViewLayout` numbers and rounds sub-views differently, and callers rely on both.
namespace HitTests {

/// `extent` is the picture's last column and row; `splice` the share of the mode's main view. A point outside the
/// picture, or on some dividing lines, is in no sub-view.
Fisheye_NewSelWndIdx FishSubView(Fisheye_DisplayMode mode, float splice, QSize extent, QPoint point);

/// The main window unless the last `click` was inside the picture. The 2 x 2 layout goes by that click alone.
Split_WndIdx SplitSubWindow(int layout, QSize extent, QPoint point, QPoint click);

/// How a drag is read.
enum MoveMode : int
{
    Circular = 0, ///< Gives no movement.
    Panorama = 1,
    Region = 2,
    Quadrant = 3
};

struct PtzMove
{
    PtzFunc::FuncBtnType direction = PtzFunc::Right;
    int step = 0; ///< One more for each eighth of the view that the drag covers; 0 for no movement.
};

/// The drag from `from` to `to` in a view of the given size.
PtzMove DragToPtz(QSize view, QPoint from, QPoint to);

/// The same for `MoveMode::Quadrant`, where `to` must lie in one of the view's quadrants.
PtzMove QuadrantDragToPtz(QSize view, QPoint from, QPoint to);

/// Nothing when the drag ends outside the surface or the sub-view has no area.
std::optional<PtzMove> FishDrag(Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView, float splice, QSize surface,
                                QPoint from, QPoint to);

struct PictureRegion
{
    QPoint centre;
    float widthRatio = 0;
};

/// The rectangle between two corners in a cell, in the picture's own pixels. Nothing for an empty cell or picture.
std::optional<PictureRegion> RegionInPicture(QSize cell, QSize picture, QPoint corner, QPoint opposite);

} // namespace HitTests
