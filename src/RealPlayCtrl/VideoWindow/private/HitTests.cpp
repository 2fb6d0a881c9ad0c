/*
 * Maps points to sub-view numbers and drags to a direction with a step count, as pure functions
 * without shared state. For a hit test, a helper for the shape of the grid yields an index or
 * kNone, and the public function adds that index to the first enumerator of the mode's group. This
 * relies on consecutive enumerators in the helpers' index order. For a drag, the size of the
 * sub-view is worked out first, and the longer share of that size decides the axis. The helpers
 * differ in who owns a dividing line, so they are not interchangeable.
 */
#include "RealPlayCtrl/VideoWindow/private/HitTests.h"

#include <algorithm>
#include <cstdlib>

namespace HitTests {
namespace {

constexpr int kNone = -1;
constexpr int kFine = 100; // Borders are compared in hundredths of a pixel.
constexpr int kStepsPerView = 8;
constexpr int kShareScale = 10000;

// Both far edges count as inside, because the extent is the last column and row and not a size.
bool Contains(QSize extent, QPoint point)
{
    return point.x() >= 0 && point.x() <= extent.width() && point.y() >= 0 && point.y() <= extent.height();
}

/// Which third holds the value; none exactly on a border.
int Third(int value, int extent)
{
    // Scaling first keeps the fraction of a third: for extent 100 the borders are 3333 and 6666,
    // so 33 is in the first third and 34 in the middle. A value can hit a border exactly only if
    // the extent divides by 3, as 33 does for 99.
    const int fine = value * kFine;
    const int first = extent * kFine / 3;
    const int second = extent * 2 * kFine / 3;
    if (fine == first || fine == second)
        return kNone;
    return fine < first ? 0 : fine < second ? 1 : 2;
}

/// The middle third, widened so that it takes in its borders.
bool InWideMiddle(int value, int extent)
{
    const int fine = value * kFine;
    return fine >= (extent - 1) * kFine / 3 && fine <= (extent + 1) * 2 * kFine / 3;
}

int ThirdWithWideMiddle(int value, int extent)
{
    // An exact border goes to the middle, so the result is not kNone. The first third is tested
    // before the widening: for extent 100, value 33 also passes InWideMiddle but stays in third 0.
    const int third = Third(value, extent);
    return third != 0 && InWideMiddle(value, extent) ? 1 : third;
}

/// The index in 2 x 2. The vertical middle line belongs to the right above and to the left below.
int Quarter(QSize extent, QPoint point)
{
    // In an extent of 100 x 80, (50, 40) gives 1 and (50, 41) gives 2. A point on the horizontal
    // middle line counts as above.
    if (point.y() * 2 > extent.height())
        return point.x() * 2 > extent.width() ? 3 : 2;
    return point.x() * 2 >= extent.width() ? 1 : 0;
}

/// The index in 3 x 3.
int Ninth(QSize extent, QPoint point)
{
    if (point.x() <= 0)
        return kNone;

    int row = 0;
    if (point.y() >= extent.height() / 3) {
        row = InWideMiddle(point.y(), extent.height()) ? 1 : 2;
        // The integer third above can let a point through that is still short of the border. For
        // height 101, y = 33 passes, is not in the wide middle and lies in third 0, so it belongs
        // to no row.
        if (row == 2 && Third(point.y(), extent.height()) != 2)
            return kNone;
    }
    // Vertical borders belong to the middle column in the middle row, but to no view in the outer
    // rows. For width 99, x = 33 gives index 4 in row 1 and kNone in row 0.
    const int column = row == 1 ? ThirdWithWideMiddle(point.x(), extent.width()) : Third(point.x(), extent.width());
    return column == kNone ? kNone : row * 3 + column;
}

float SecondBorder(float splice)
{
    // Halves what the main view leaves over: a splice of 0.5 puts the second border at 0.75.
    return splice + (1 - splice) / 2;
}

int InThreeColumns(float splice, QSize extent, QPoint point)
{
    const auto x = static_cast<float>(point.x() * kFine);
    const auto width = static_cast<float>(extent.width() * kFine);
    // A border belongs to the column on its left. With splice 0.5 and width 200, x = 100 gives 0,
    // 150 gives 1 and 151 gives 2.
    if (width * splice >= x)
        return 0;
    return width * SecondBorder(splice) >= x ? 1 : 2;
}

int InColumnAndQuad(float splice, QSize extent, QPoint point)
{
    const auto x = static_cast<float>(point.x() * kFine);
    const auto width = static_cast<float>(extent.width() * kFine);
    // The main column is decided first, so the dividing lines of the quad do not cut into it. With
    // splice 0.5 and an extent of 200 x 100, (160, 20) gives 2, (160, 60) gives 4, and x = 150 or
    // y = 50 right of the main column gives kNone.
    if (width * splice >= x)
        return 0;

    const float border = width * SecondBorder(splice);
    if (x == border || point.y() * 2 == extent.height())
        return kNone;
    return (point.y() * 2 < extent.height() ? 1 : 3) + (x > border ? 1 : 0);
}

int InSixAndBand(float splice, QSize extent, QPoint point)
{
    if (point.x() <= 0)
        return kNone;

    // Rows are measured from y - 1. With splice 0.25 and height 200 a row is 5000 hundredths, so
    // the band starts at y = 101 and the second row at y = 51, where the left column alone yields
    // kNone.
    const auto y = static_cast<float>((point.y() - 1) * kFine);
    const float rowHeight = static_cast<float>(extent.height() * kFine) * splice;
    if (y >= 2 * rowHeight)
        return 6;

    const int x = point.x() * kFine;
    const int third = extent.width() * kFine / 3;
    if (x == third || (x < third && y == rowHeight))
        return kNone;
    // The extra kFine gives the second border to the middle column: for width 300, x = 200 is
    // still column 1 and 201 is column 2, while x = 100 was rejected above.
    const int column = x < third ? 0 : x < 2 * third + kFine ? 1 : 2;
    return (y < rowHeight ? 0 : 3) + column;
}

Fisheye_NewSelWndIdx Counted(Fisheye_NewSelWndIdx first, int index)
{
    return index == kNone ? FishWnd_None : static_cast<Fisheye_NewSelWndIdx>(first + index);
}

QSize SubViewSize(Fisheye_NewSelWndIdx subView, float splice, QSize surface)
{
    // The ranges need the enumerators of a group to stay consecutive. A sub-view that no test
    // matches gets 0 x 0, which FishDrag turns into no result.
    const auto within = [subView](Fisheye_NewSelWndIdx first, Fisheye_NewSelWndIdx last) {
        return subView >= first && subView <= last;
    };
    const auto share = [](int extent, float part) { return static_cast<int>(static_cast<float>(extent) * part); };
    const int width = surface.width();
    const int height = surface.height();

    if (subView == FishWnd_Plus1Top || within(FishWnd_TopHalf, FishWnd_BottomHalf))
        return {width, share(height, splice)};
    if (subView == FishWnd_Plus1Bottom)
        return {width, share(height, 1 - splice)};
    if (subView == FishWnd_Plus2Left || subView == FishWnd_Plus4Main || within(FishWnd_LeftHalf, FishWnd_RightHalf))
        return {share(width, splice), height};
    if (within(FishWnd_Plus2Middle, FishWnd_Plus2Right))
        return {share(width, 1 - splice) / 2, height};
    if (within(FishWnd_Plus4TopLeft, FishWnd_Plus4BottomRight))
        return {share(width, 1 - splice) / 2, height / 2};
    if (within(FishWnd_Plus6TopLeft, FishWnd_Plus6BottomRight))
        return {width / 3, share(height, splice)};
    if (subView == FishWnd_Plus6Band)
        return {width, share(height, 1 - 2 * splice)};
    if (within(FishWnd_QuadTopLeft, FishWnd_QuadBottomRight) || within(FishWnd_Plus8TopLeft, FishWnd_Plus8BottomRight))
        return {share(width, splice), share(height, splice)};
    return subView == FishWnd_WholeCell ? surface : QSize(0, 0);
}

/// The sub-view shows the round original picture, which cannot be steered.
bool IsCircular(Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView)
{
    // The quad, plus-4 and plus-8 numbers are shared between modes, so the mode must be checked as
    // well; FishSubView gives out FishWnd_Plus2Left in one mode only.
    return subView == FishWnd_Plus2Left || (mode == FishMode_OriginalPlus3 && subView == FishWnd_QuadTopLeft) ||
           (mode == FishMode_OriginalPlus4 && subView == FishWnd_Plus4Main) ||
           (mode == FishMode_OriginalPlus8 && subView == FishWnd_Plus8Centre);
}

qint64 Distance(int from, int to)
{
    // Widened before the subtraction, so that coordinates far apart do not overflow an int.
    return std::abs(qint64{to} - from);
}

} // namespace

Fisheye_NewSelWndIdx FishSubView(Fisheye_DisplayMode mode, float splice, QSize extent, QPoint point)
{
    if (!Contains(extent, point))
        return FishWnd_None;

    switch (mode) {
    case FishMode_PanoramaPlus1:
        return static_cast<float>(extent.height()) * splice >= static_cast<float>(point.y()) ? FishWnd_Plus1Top
                                                                                             : FishWnd_Plus1Bottom;
    case FishMode_DoublePanorama:
        return point.y() > extent.height() / 2 ? FishWnd_BottomHalf : FishWnd_TopHalf;
    case FishMode_SideBySide:
        return point.x() > extent.width() / 2 ? FishWnd_RightHalf : FishWnd_LeftHalf;
    case FishMode_OriginalPlus3:
    case FishMode_PanoramaPlus3:
    case FishMode_OriginalQuad:
    case FishMode_PanoramaQuad:
        return Counted(FishWnd_QuadTopLeft, Quarter(extent, point));
    case FishMode_OriginalPlus2:
        return Counted(FishWnd_Plus2Left, InThreeColumns(splice, extent, point));
    case FishMode_OriginalPlus4:
    case FishMode_PanoramaPlus4:
        return Counted(FishWnd_Plus4Main, InColumnAndQuad(splice, extent, point));
    case FishMode_PanoramaPlus6:
        return Counted(FishWnd_Plus6TopLeft, InSixAndBand(splice, extent, point));
    case FishMode_OriginalPlus8:
    case FishMode_PanoramaPlus8:
        return Counted(FishWnd_Plus8TopLeft, Ninth(extent, point));
    default:
        return FishWnd_None;
    }
}

Split_WndIdx SplitSubWindow(int layout, QSize extent, QPoint point, QPoint click)
{
    if (!Contains(extent, click))
        return SplitWnd_Main;

    const bool inBottomBand = point.x() > 0 && point.y() > extent.height() * 2 / 3;
    switch (layout) {
    case SplitMode_1Plus3:
        return static_cast<Split_WndIdx>(Quarter(extent, click));
    case SplitMode_1Plus5: {
        // The main window covers the upper left 2 x 2 ninths; the others run down the right side
        // and then along the bottom.
        static constexpr Split_WndIdx kByNinth[] = {SplitWnd_Main, SplitWnd_Main, SplitWnd_1,
                                                    SplitWnd_Main, SplitWnd_Main, SplitWnd_2,
                                                    SplitWnd_3,    SplitWnd_4,    SplitWnd_5};
        const int ninth = Ninth(extent, point);
        return ninth == kNone ? SplitWnd_Main : kByNinth[ninth];
    }
    case SplitMode_1Plus1UD:
        return inBottomBand && InWideMiddle(point.x(), extent.width()) ? SplitWnd_2 : SplitWnd_Main;
    case SplitMode_1Plus3UD: {
        const int column = inBottomBand ? ThirdWithWideMiddle(point.x(), extent.width()) : kNone;
        return column == kNone ? SplitWnd_Main : static_cast<Split_WndIdx>(SplitWnd_2 + column);
    }
    default:
        return SplitWnd_Main;
    }
}

PtzMove DragToPtz(QSize view, QPoint from, QPoint to)
{
    if (view.isEmpty())
        return {};

    const qint64 dx = Distance(from.x(), to.x());
    const qint64 dy = Distance(from.y(), to.y());
    // Compares shares of the view, not pixels, and a tie goes to the horizontal. In 800 x 400, a
    // drag by (200, 50) has shares 2500 and 1250, so it goes right with step 200 * 8 / 800 + 1 =
    // 3.
    if (dx * kShareScale / view.width() >= dy * kShareScale / view.height())
        return {to.x() > from.x() ? PtzFunc::Right : PtzFunc::Left,
                static_cast<int>(dx * kStepsPerView / view.width() + 1)};
    return {to.y() > from.y() ? PtzFunc::Down : PtzFunc::Up, static_cast<int>(dy * kStepsPerView / view.height() + 1)};
}

PtzMove QuadrantDragToPtz(QSize view, QPoint from, QPoint to)
{
    const QSize stepSize(view.width() / kStepsPerView, view.height() / kStepsPerView);
    const QRect quadrants(0, 0, view.width() / 2 * 2, view.height() / 2 * 2);
    // A view under 8 pixels either way has a step size of 0 and would divide by zero below. An odd
    // last column or row lies in no quadrant: 101 x 81 accepts up to (99, 79).
    if (stepSize.isEmpty() || !quadrants.contains(to))
        return {};

    const qint64 dx = Distance(from.x(), to.x());
    const qint64 dy = Distance(from.y(), to.y());
    // Cross-multiplying compares the shares without rounding. The steps use the truncated eighth,
    // so results can differ from DragToPtz: for width 100 and dx = 24 this gives 24 / 12 + 1 = 3,
    // there it is 2.
    if (dx * view.height() >= dy * view.width())
        return {from.x() > to.x() ? PtzFunc::Left : PtzFunc::Right, static_cast<int>(dx / stepSize.width() + 1)};
    return {from.y() > to.y() ? PtzFunc::Up : PtzFunc::Down, static_cast<int>(dy / stepSize.height() + 1)};
}

std::optional<PtzMove> FishDrag(Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView, float splice, QSize surface,
                                QPoint from, QPoint to)
{
    const QSize view = SubViewSize(subView, splice, surface);
    if (mode < 0 || view.isEmpty() || !QRect({}, surface).contains(to))
        return std::nullopt;
    // The round picture yields a result with step 0, which callers can tell from nullopt, the
    // answer for a drag that does not count.
    return IsCircular(mode, subView) ? PtzMove{} : DragToPtz(view, from, to);
}

std::optional<PictureRegion> RegionInPicture(QSize cell, QSize picture, QPoint corner, QPoint opposite)
{
    if (cell.isEmpty() || picture.isEmpty())
        return std::nullopt;

    const auto scaled = [&](int x, int y) {
        return QPoint(static_cast<int>(qint64{x} * picture.width() / cell.width()),
                      static_cast<int>(qint64{y} * picture.height() / cell.height()));
    };
    // Sorting the corners allows a drag in any direction. Cell 400 x 300, picture 1600 x 1200 and
    // corners (300, 200) and (100, 50) give (400, 200) to (1200, 800); with inclusive edges the
    // width is 801, the centre (800, 500) and the ratio 801 / 1600.
    const QRect region(scaled(std::min(corner.x(), opposite.x()), std::min(corner.y(), opposite.y())),
                       scaled(std::max(corner.x(), opposite.x()), std::max(corner.y(), opposite.y())));
    return PictureRegion{region.topLeft() + QPoint(region.width() / 2, region.height() / 2),
                         static_cast<float>(static_cast<double>(region.width()) / picture.width())};
}

} // namespace HitTests
