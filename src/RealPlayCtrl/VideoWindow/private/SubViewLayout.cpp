/*
 * Turns a cell's display mode into named shapes and answers three questions about them: which
 * sub-view a point is in, what rectangle a sub-view has, and where a dragged selection must stop.
 * Each mode maps to a `Shape`. `SpanOf` gives a sub-view's edges as line numbers, and `FishLines`
 * gives those lines' positions for one surface size. Hit testing in `GetSubWndIndex` doesn't use
 * the lines: it has its own comparisons per shape, because the shapes assign their border pixels
 * differently. A change to a shape therefore has to be made in both places. The state is the two
 * modes and the splice points, so the setters take effect at the next query.
 */
#include "RealPlayCtrl/VideoWindow/private/SubViewLayout.h"

#include <initializer_list>
#include <vector>

namespace {

constexpr int kNone = SubViewLayout::kNoSubView;
constexpr int kFine = 100; // Some borders are compared in hundredths of a pixel.

// The shapes from `MainAndFive` on come only from splice modes, so `FishLines` has no lines for
// them. `Quad` serves both kinds of mode.
enum class Shape
{
    Single,
    TwoRows,
    TwoColumns,
    Quad,
    ThreeColumns,
    ColumnAndQuad,
    SixAndBand,
    Nine,
    MainAndFive,
    MainAndBand,
    MainAndThree
};

Shape FishShape(Fisheye_DisplayMode mode)
{
    switch (FisheyeShapeOf(mode)) {
    case FisheyeShape::TwoRows:
        return Shape::TwoRows;
    case FisheyeShape::TwoColumns:
        return Shape::TwoColumns;
    case FisheyeShape::Quad:
        return Shape::Quad;
    case FisheyeShape::ThreeColumns:
        return Shape::ThreeColumns;
    case FisheyeShape::ColumnAndQuad:
        return Shape::ColumnAndQuad;
    case FisheyeShape::SixAndBand:
        return Shape::SixAndBand;
    case FisheyeShape::Nine:
        return Shape::Nine;
    // Whole and unknown modes both end as `Single`; `GetSubWndIndex` looks at the mode itself to
    // tell them apart.
    case FisheyeShape::Whole:
    case FisheyeShape::Unknown:
        break;
    }
    return Shape::Single;
}

// The fisheye mode counts only while no splice mode is set. An unlisted splice mode gives `Single`
// and does not fall back to the fisheye shape.
Shape ShapeOf(int spliceMode, Fisheye_DisplayMode fishMode)
{
    switch (spliceMode) {
    case SplitMode_None:
        return FishShape(fishMode);
    case SplitMode_1Plus3:
        return Shape::Quad;
    case SplitMode_1Plus5:
        return Shape::MainAndFive;
    case SplitMode_1Plus1UD:
        return Shape::MainAndBand;
    case SplitMode_1Plus3UD:
        return Shape::MainAndThree;
    default:
        return Shape::Single;
    }
}

/// A sub-view's edges as numbers of the shape's dividing lines.
struct Span
{
    int left;
    int top;
    int right;
    int bottom;
};

// Empty for an index the shape does not have, which includes `kNone`, and for index 1 of the two
// shapes that leave that number out.
std::optional<Span> SpanOf(Shape shape, int index)
{
    const auto inGrid = [index](int columns, int rows) -> std::optional<Span> {
        if (index < 0 || index >= columns * rows)
            return std::nullopt;
        // Index 4 in three columns gives column 1 and row 1, so its lines are 1 to 2 on both axes.
        return Span{index % columns, index / columns, index % columns + 1, index / columns + 1};
    };
    const auto among = [index](std::initializer_list<std::optional<Span>> spans) {
        return index >= 0 && index < static_cast<int>(spans.size()) ? spans.begin()[index] : std::nullopt;
    };

    switch (shape) {
    case Shape::Single:
        break;
    case Shape::TwoRows:
        return inGrid(1, 2);
    case Shape::TwoColumns:
        return inGrid(2, 1);
    case Shape::Quad:
        return inGrid(2, 2);
    case Shape::ThreeColumns:
        return inGrid(3, 1);
    case Shape::Nine:
        return inGrid(3, 3);
    case Shape::SixAndBand:
        return index == 6 ? Span{0, 2, 3, 3} : inGrid(3, 2);
    case Shape::ColumnAndQuad:
        return among({Span{0, 0, 1, 2}, Span{1, 0, 2, 1}, Span{2, 0, 3, 1}, Span{1, 1, 2, 2}, Span{2, 1, 3, 2}});
    case Shape::MainAndFive:
        // The main view takes four ninths. The numbering must agree with `kByNinth` in
        // `GetSubWndIndex`.
        return among({Span{0, 0, 2, 2}, Span{2, 0, 3, 1}, Span{2, 1, 3, 2}, Span{0, 2, 1, 3}, Span{1, 2, 2, 3},
                      Span{2, 2, 3, 3}});
    case Shape::MainAndBand:
        // Index 1 stays empty because `IndexInMainAndBottom` numbers the lower views from 2.
        return among({Span{0, 0, 1, 1}, std::nullopt, Span{0, 1, 1, 2}});
    case Shape::MainAndThree:
        return among({Span{0, 0, 3, 1}, std::nullopt, Span{0, 1, 1, 2}, Span{1, 1, 2, 2}, Span{2, 1, 3, 2}});
    }
    return std::nullopt;
}

float Share(int extent, float ratio)
{
    return static_cast<float>(extent) * ratio;
}

/// The border that halves what the first column leaves.
float SecondBorder(int width, float ratio)
{
    // With a ratio of 11/30 and a width of 600, the first border is at 220. The remaining 380 is
    // halved, which puts this one at 410.
    return Share(width, ratio + (1 - ratio) / 2);
}

/// The dividing lines of a fisheye shape, the outer edges included.
struct Lines
{
    // Positions keep their fractions, so `Between` compares against the exact border; `Rect` cuts
    // them to whole pixels.
    std::vector<float> x;
    std::vector<float> y;

    QRect Rect(const Span& span) const
    {
        // `QRect` includes both corner points, so neighbouring views share the pixel column or row
        // on their common line.
        return {QPoint(static_cast<int>(x[span.left]), static_cast<int>(y[span.top])),
                QPoint(static_cast<int>(x[span.right]), static_cast<int>(y[span.bottom]))};
    }
};

Lines FishLines(Shape shape, QSize size, float ratio)
{
    const int w = size.width();
    const int h = size.height();
    const auto whole = [](int value) { return static_cast<float>(value); };
    const auto thirds = [&](int extent) {
        // Whole-number division: an extent of 100 has its lines at 0, 33, 66 and 100.
        return std::vector<float>{0, whole(extent / 3), whole(2 * extent / 3), whole(extent)};
    };

    switch (shape) {
    case Shape::TwoRows:
        return {{0, whole(w)}, {0, Share(h, ratio), whole(h)}};
    case Shape::TwoColumns:
        return {{0, Share(w, ratio), whole(w)}, {0, whole(h)}};
    case Shape::Quad:
        return {{0, Share(w, ratio), whole(w)}, {0, Share(h, ratio), whole(h)}};
    case Shape::ThreeColumns:
        return {{0, Share(w, ratio), SecondBorder(w, ratio), whole(w)}, {0, whole(h)}};
    case Shape::ColumnAndQuad:
        // The ratio moves only the column borders here; the two rows are halves of the height.
        return {{0, Share(w, ratio), SecondBorder(w, ratio), whole(w)}, {0, whole(h / 2), whole(h)}};
    case Shape::SixAndBand:
        // Two rows of equal height come first, and the band gets the rest. At 13/36 of a height of
        // 360 the lines are near 130 and 260.
        return {thirds(w), {0, Share(h, ratio), Share(2 * h, ratio), whole(h)}};
    case Shape::Nine:
        return {thirds(w), thirds(h)};
    default:
        return {{0, whole(w)}, {0, whole(h)}};
    }
}

/// Whether a value lies strictly between two dividing lines. The outer edges set no limit.
bool Between(int value, const std::vector<float>& lines, int first, int last)
{
    const auto position = static_cast<float>(value);
    // Both comparisons are strict, so a point exactly on an inner line belongs to neither
    // neighbour.
    return (first == 0 || position > lines[first]) &&
           (last + 1 == static_cast<int>(lines.size()) || position < lines[last]);
}

/// Unlike the other shapes, 2 x 2 gives its borders to the right and bottom areas, and those stop at the last pixel.
std::optional<QRect> QuadArea(QSize surface, float ratio, QPoint point)
{
    const float borderX = Share(surface.width(), ratio);
    const float borderY = Share(surface.height(), ratio);
    const bool right = static_cast<float>(point.x()) >= borderX;
    const bool bottom = static_cast<float>(point.y()) >= borderY;
    // The area's outer side is checked here, as the border comparison alone would also accept
    // points beyond the surface.
    const bool columnInside = right ? point.x() < surface.width() : point.x() > 0;
    const bool rowInside = bottom ? point.y() < surface.height() : point.y() >= (right ? 1 : 0);
    if (!columnInside || !rowInside)
        return std::nullopt;

    const auto x = static_cast<int>(borderX);
    const auto y = static_cast<int>(borderY);
    // The right-hand areas start one pixel before the border. At a width of 100 and a ratio of 0.5
    // the left one covers 0 to 50 and the right one 49 to 99.
    return QRect(QPoint(right ? static_cast<int>(borderX - 1) : 0, bottom ? y : 0),
                 QPoint(right ? surface.width() - 1 : x, bottom ? surface.height() - 1 : y));
}

/// Which third holds the value; none exactly on a border.
int Third(int value, int extent)
{
    // For an extent of 100, values below 33 give 0, 34 to 65 give 1, and those above 66 give 2.
    // The extent itself is not checked: a negative value counts as the first third.
    if (value < extent / 3)
        return 0;
    if (value > 2 * extent / 3)
        return 2;
    return value == extent / 3 || value == 2 * extent / 3 ? kNone : 1;
}

/// As `Third`, with a middle that takes in its borders.
int ThirdWithWideMiddle(int value, int extent)
{
    const int third = Third(value, extent);
    // The limits are worked out in hundredths so that the division by 3 loses less. For an extent
    // of 100 they are 3300 and 6733, so 33 to 67 all count as the middle, though `Third` gives
    // none for 33 and 66 and gives 2 for 67.
    const bool inMiddle = kFine * value >= kFine * (extent - 1) / 3 && kFine * value <= 2 * kFine * (extent + 1) / 3;
    return third != 0 && inMiddle ? 1 : third;
}

int IndexInNine(QSize surface, QPoint point)
{
    const int row = ThirdWithWideMiddle(point.y(), surface.height());
    // The column borders join the middle only in the middle row. On a 100 x 100 surface, (33, 50)
    // is view 4, while (33, 10) is on a border and gives none.
    const int column = row == 1 ? ThirdWithWideMiddle(point.x(), surface.width()) : Third(point.x(), surface.width());
    return point.x() <= 0 || row == kNone || column == kNone ? kNone : 3 * row + column;
}

int IndexInColumnAndQuad(QSize surface, float ratio, QPoint point)
{
    const auto x = static_cast<float>(point.x());
    // Tested before the middle line, because the first column runs the full height and is not cut
    // by it.
    if (Share(surface.width(), ratio) >= x)
        return 0;

    const float border = SecondBorder(surface.width(), ratio);
    const int middle = surface.height() / 2;
    if (x == border || point.y() == middle)
        return kNone;
    // Views 1 and 2 lie above the middle and 3 and 4 below it, in the order that `SpanOf` uses.
    return (point.y() < middle ? 1 : 3) + (x < border ? 0 : 1);
}

int IndexInSixAndBand(QSize surface, float ratio, QPoint point)
{
    // Subtracting 1 moves the row borders down by a pixel. For a height of 100 and a ratio of
    // 13/36 a row is about 3611 hundredths, so the second row starts at y = 38 and the band at y =
    // 74.
    const auto y = static_cast<float>(kFine * (point.y() - 1));
    const float rowHeight = Share(kFine * surface.height(), ratio);
    const int x = kFine * point.x();
    const int third = kFine * surface.width() / 3;

    if (x <= 0)
        return kNone;
    // The band is settled before the columns, since it has no column borders.
    if (y >= 2 * rowHeight)
        return 6;
    const int rowStart = y < rowHeight ? 0 : 3;
    // The extra pixel widens the middle column. For a width of 100 `third` is 3333, so the middle
    // covers x = 34 to 67 and the last column starts at 68.
    if (x > third)
        return rowStart + (x < 2 * third + kFine ? 1 : 2);
    // Only the first column has border pixels without a view. Further right, a point on the row
    // border has already been given to the lower row.
    return x == third || y == rowHeight ? kNone : rowStart;
}

int IndexInMainAndBottom(Shape shape, QSize surface, QPoint point)
{
    const int border = 2 * surface.height() / 3;
    if (point.y() <= border)
        return point.x() > 0 && point.y() < border ? 0 : kNone;
    if (shape == Shape::MainAndBand)
        return point.x() > 0 ? 2 : kNone;
    // The first column border counts as the middle view, whereas `Third` would report none. The
    // second border still gives none: at a width of 300, x = 100 gives 3 and x = 200 gives
    // nothing.
    if (point.x() == surface.width() / 3)
        return 3;

    const int column = Third(point.x(), surface.width());
    return column == kNone ? kNone : 2 + column;
}

/// How far inside its area a pinned corner stays.
QPoint PinInset(Shape shape, int start, int current)
{
    // Indexed by start view, then current view. Both must be 0 to 3, which `LimitSelectRect`
    // ensures by requiring a span for each before it asks.
    static constexpr QPoint kQuadInsets[4][4] = {{{}, {2, 0}, {0, 2}, {1, 0}},
                                                 {{1, 0}, {}, {0, 1}, {0, 1}},
                                                 {{0, 1}, {1, 0}, {}, {1, 0}},
                                                 {{1, 1}, {0, 1}, {1, 0}, {}}};
    return shape == Shape::Quad ? kQuadInsets[start][current] : QPoint(1, 1);
}

} // namespace

SubViewLayout::SubViewLayout()
{
    static const QMap<int, float> kDefaults{
        {FishMode_Original, 1.0f},
        {FishMode_Panorama, 1.0f},
        {FishMode_PanoramaPlus1, 13.0f / 18},
        {FishMode_DoublePanorama, 0.5f},
        {FishMode_OriginalPlus3, 0.5f},
        {FishMode_PanoramaPlus3, 0.5f},
        {FishMode_OriginalPlus2, 11.0f / 30},
        {FishMode_OriginalPlus4, 11.0f / 30},
        {FishMode_PanoramaPlus4, 11.0f / 30},
        {FishMode_PanoramaPlus6, 13.0f / 36},
        {FishMode_OriginalPlus8, 1.0f / 3},
        {FishMode_PanoramaPlus8, 1.0f / 3},
        {FishMode_SideBySide, 0.5f},
        {FishMode_OriginalQuad, 0.5f},
        {FishMode_PanoramaQuad, 0.5f},
    };
    // The shared table is copied, so `SetSplicePoint` changes one layout and leaves the defaults
    // as they are. `FishMode_None` has no entry and reads as 0.
    m_mapSplicePoint = kDefaults;
}

int SubViewLayout::GetSubWndIndex(QSize surface, QPoint point) const
{
    const float ratio = SplicePoint(m_eFishMode);
    const int middleX = surface.width() / 2;
    const int middleY = surface.height() / 2;

    switch (const Shape shape = ShapeOf(m_nSpliceMode, m_eFishMode)) {
    case Shape::Single:
        // With no mode set the answer is `kNone`, so callers can tell a whole picture shown as one
        // view from a cell without a layout.
        return !HasSpliceLayout() && (m_eFishMode == FishMode_Original || m_eFishMode == FishMode_Panorama) ? 0 : kNone;
    case Shape::TwoRows:
        // Double panorama is tested against half the height, whatever splice point is stored for
        // it.
        if (m_eFishMode == FishMode_DoublePanorama)
            return point.y() <= middleY ? 0 : 1;
        return Share(surface.height(), ratio) >= static_cast<float>(point.y()) ? 0 : 1;
    case Shape::TwoColumns:
        return point.x() <= middleX ? 0 : 1;
    case Shape::Quad:
        // The centre lines go to different sides by row: on a 100 x 100 surface (50, 50) is view
        // 1, but (50, 51) is view 2.
        if (point.y() > middleY)
            return point.x() > middleX ? 3 : 2;
        return point.x() >= middleX ? 1 : 0;
    case Shape::ThreeColumns:
        if (Share(surface.width(), ratio) >= static_cast<float>(point.x()))
            return 0;
        return static_cast<float>(point.x()) <= SecondBorder(surface.width(), ratio) ? 1 : 2;
    case Shape::ColumnAndQuad:
        return IndexInColumnAndQuad(surface, ratio, point);
    case Shape::SixAndBand:
        return IndexInSixAndBand(surface, ratio, point);
    case Shape::Nine:
        return IndexInNine(surface, point);
    case Shape::MainAndFive: {
        static constexpr int kByNinth[] = {0, 0, 1, 0, 0, 2, 3, 4, 5};
        const int ninth = IndexInNine(surface, point);
        // The check is needed before the lookup, as `kNone` would index in front of the table.
        // Ninths 0, 1, 3 and 4 make up the main view.
        return ninth == kNone ? kNone : kByNinth[ninth];
    }
    case Shape::MainAndBand:
    case Shape::MainAndThree:
        return IndexInMainAndBottom(shape, surface, point);
    }
    return kNone;
}

QRect SubViewLayout::GetFishSubWndRect(QSize surface, int index) const
{
    // The splice mode plays no part here, nor in `GetFishAreaRect`.
    const Shape shape = FishShape(m_eFishMode);
    if (shape == Shape::Single)
        return {{}, surface};

    const auto span = SpanOf(shape, index);
    // These modes keep equal halves here even after `SetSplicePoint` has stored another ratio for
    // them.
    const bool alwaysHalved = m_eFishMode == FishMode_SideBySide || m_eFishMode == FishMode_OriginalQuad ||
                              m_eFishMode == FishMode_PanoramaQuad;
    const float ratio = alwaysHalved ? 0.5f : SplicePoint(m_eFishMode);
    // One pixel is taken off because the corners are inclusive: at a width of 100 the outer line
    // is 99, the last pixel.
    return span ? FishLines(shape, surface - QSize(1, 1), ratio).Rect(*span) : QRect();
}

std::optional<QRect> SubViewLayout::GetFishAreaRect(QSize surface, QPoint point) const
{
    const Shape shape = FishShape(m_eFishMode);
    const float ratio = SplicePoint(m_eFishMode);
    if (shape == Shape::Quad)
        return QuadArea(surface, ratio, point);

    const bool byColumns = shape == Shape::TwoColumns || shape == Shape::ThreeColumns || shape == Shape::ColumnAndQuad;
    // `Between` sets no limit at the outer edges, so this is what turns away points on or before
    // the first edge, on one axis only.
    if ((byColumns ? point.y() : point.x()) <= 0)
        return std::nullopt;

    // The full surface size is used, so a rectangle at the far side ends at the width or height,
    // one more than in `GetFishSubWndRect`.
    Lines lines = FishLines(shape, surface, ratio);
    if (shape == Shape::SixAndBand) {
        // Makes the first two columns equally wide: for a width of 101 the line moves from 67 to
        // 66.
        lines.x[2] = 2 * lines.x[1];
        // Right of the first column, the border between the two rows belongs to the lower one.
        if (static_cast<float>(point.y()) == lines.y[1] && static_cast<float>(point.x()) > lines.x[1])
            ++point.ry();
    }
    // Stops at the first index without a span. That suits the fisheye shapes, whose numbers have
    // no gaps, and ends at once for `Single`.
    for (int index = 0; const auto span = SpanOf(shape, index); ++index) {
        if (Between(point.x(), lines.x, span->left, span->right) &&
            Between(point.y(), lines.y, span->top, span->bottom))
            return lines.Rect(*span);
    }
    return std::nullopt;
}

QRect SubViewLayout::LimitSelectRect(QRect selection, int start, int current, const QRect& area) const
{
    const Shape shape = ShapeOf(m_nSpliceMode, m_eFishMode);
    const auto from = SpanOf(shape, start);
    const auto to = SpanOf(shape, current);
    // Nothing is pinned while either end is on a border or the shape has no sub-views.
    if (!from || !to || area.isNull())
        return selection;

    const QPoint inset = PinInset(shape, start, current);
    // Only the right and bottom edges move, since they hold the dragged corner; the left and top
    // stay where the drag began. In a quad with an area of (0, 0) to (50, 50), dragging from view
    // 0 to view 3 gives right 49 and bottom 50.
    if (to->right > from->right)
        selection.setRight(area.right() - inset.x());
    else if (to->left < from->left)
        selection.setRight(area.left() + inset.x());

    if (to->bottom > from->bottom)
        selection.setBottom(area.bottom() - inset.y());
    else if (to->top < from->top)
        selection.setBottom(area.top() + inset.y());
    return selection;
}
