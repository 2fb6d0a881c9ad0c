/*
 * Converts between pixels of a fisheye picture and the 0 to kFisheyeUnits scale of its panes, and
 * works out the panes, dividing lines, curves and mark boxes to draw. The display mode gives a
 * shape, and the splice fraction says where its panes meet. PaneOf and SteeringPaneOf pick a span
 * per axis, with which Pane::Convert turns pixels into units; InSourcePane goes the other way.
 * Only the size of picture.rect is used, so pixels count from the picture's own corner. Nothing is
 * kept between calls.
 */
#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeGeometry.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>

// Whatever involves the splice point is computed in single precision and truncated; the rest is integer arithmetic.

namespace LiveEngine::Fisheye {

namespace {

using KWX::kFisheyeUnits;

constexpr int kFirstPixel = 1;
constexpr int kMarkBoxReach = 10;
/// Far beyond any picture, and still safe to add to.
constexpr int kCoordinateLimit = 1 << 30;

int Truncate(double value)
{
    // Converting a value outside the range of int is undefined, so it is clamped first. NaN is
    // caught before that, because a clamp would let it through.
    return std::isnan(value) ? 0 : int(std::clamp<double>(value, -kCoordinateLimit, kCoordinateLimit));
}

/// That many fisheye units of an extent.
float Pixels(int units, int extent)
{
    // The product is formed in 64 bits, so a large extent cannot overflow it.
    return float(qint64(units) * extent) / kFisheyeUnits;
}

/// Appends the panes between the given columns and rows, row by row.
void AddPanes(Layout& layout, const std::vector<int>& columns, const std::vector<int>& rows)
{
    // Neighbours share their boundary pixel: columns 1, 50 and 100 give panes with corners at 1
    // and 50, and at 50 and 100. Fewer than two entries give no panes.
    for (size_t row = 1; row < rows.size(); ++row) {
        for (size_t column = 1; column < columns.size(); ++column)
            layout.panes.emplace_back(QPoint(columns[column - 1], rows[row - 1]), QPoint(columns[column], rows[row]));
    }
}

/// The same, and the lines between them.
void AddGrid(Layout& layout, const std::vector<int>& columns, const std::vector<int>& rows)
{
    AddPanes(layout, columns, rows);
    // The first and last entries are the outer edges and get no line.
    for (size_t column = 1; column + 1 < columns.size(); ++column)
        layout.dividers.emplace_back(columns[column], rows.front(), columns[column], rows.back());
    for (size_t row = 1; row + 1 < rows.size(); ++row)
        layout.dividers.emplace_back(columns.front(), rows[row], columns.back(), rows[row]);
}

QPoint InSourcePane(const Picture& picture, QPoint units)
{
    const int width = picture.rect.width();
    const int height = picture.rect.height();
    const float s = picture.splice;
    const float x = Pixels(units.x(), width);
    const float y = Pixels(units.y(), height);
    const auto inBandBelow = [&](float top) { return QPoint(Truncate(x), Truncate(height * top + y * (1 - top))); };

    // Picks the pane that source positions are drawn in: the band under the panes for TwoRows and
    // SixAndBand, the top left pane for Quad, the middle one for Nine, and otherwise a left column
    // of full height. For TwoRows with height 1000 and splice 0.25, the middle of the scale lands
    // at 250 + 500 * 0.75 = 625.
    switch (FisheyeShapeOf(picture.mode)) {
    case Shape::TwoRows:
        return inBandBelow(s);
    case Shape::SixAndBand:
        return inBandBelow(2 * s);
    case Shape::Quad:
        return {Truncate(x * s), Truncate(y * s)};
    case Shape::Nine:
        return {Truncate(width * s + x * s), Truncate(height * s + y * s)};
    default:
        return {Truncate(x * s), Truncate(y)};
    }
}

/// The stretch of one axis that a pane covers.
struct Span
{
    float start;
    float length;
    bool whole; ///< Converted in integer arithmetic.

    std::optional<int> Convert(int value, int units) const
    {
        // An empty span has no scale. Otherwise the result is not clamped: with start 100, length
        // 200 and 1000 units, 150 gives 250 and 50 gives -250.
        if (length == 0)
            return std::nullopt;
        return whole ? Truncate((value - qint64(start)) * units / qint64(length))
                     : Truncate((value - start) * units / length);
    }
};

/// The spans that panes have along one side of the picture.
struct Axis
{
    int size;
    float s;

    Span All() const { return Whole(0, size); }
    Span Half(int index) const { return Whole(index * (size / 2), size / 2); }
    // For size 101 the thirds start at 0, 33 and 67, each 33 long; PackedThird starts the last one
    // at 66.
    Span Third(int index) const { return Whole(index * size / 3, size / 3); }
    /// Like `Third`, without the pixel that rounding may leave before the last.
    Span PackedThird(int index) const { return Whole(index * (size / 3), size / 3); }
    /// One of a row of panes as large as the first.
    Span Share(int index) const { return {size * s * index, size * s, false}; }
    /// What `count` such panes leave.
    Span Rest(int count) const { return {size * s * count, size * (1 - s * count), false}; }
    // Size 1000 and splice 0.5 give halves that start at 500 and 750, each 250 long.
    Span HalfOfRest(int index) const { return {size * (s + index * (1 - s) / 2), size * (1 - s) / 2, false}; }

    static Span Whole(int start, int length) { return {float(start), float(length), true}; }
};

struct Pane
{
    Span x;
    Span y;

    std::optional<QPoint> Convert(QPoint point, int units = kFisheyeUnits) const
    {
        const std::optional<int> column = x.Convert(point.x(), units);
        const std::optional<int> row = y.Convert(point.y(), units);
        return column && row ? std::optional(QPoint(*column, *row)) : std::nullopt;
    }
};

std::pair<Axis, Axis> AxesOf(const Picture& picture)
{
    return {{picture.rect.width(), picture.splice}, {picture.rect.height(), picture.splice}};
}

/// The pane of a sub-view, whichever mode the picture is in.
std::optional<Pane> PaneOf(const Picture& picture, Fisheye_NewSelWndIdx subView)
{
    const auto [x, y] = AxesOf(picture);
    const int position = ConvertFishIdxToInt(subView);
    if (subView == FishWnd_None || subView == FishWnd_WholeCell)
        return Pane{x.All(), y.All()};

    // Stepping back by the position gives the first sub-view of the layout, so one case serves all
    // its panes. This needs the sub-views of a layout to have consecutive values in the order of
    // their positions.
    const int firstOfLayout = subView - position;
    switch (firstOfLayout) {
    case FishWnd_Plus1Top:
    case FishWnd_TopHalf:
        return Pane{x.All(), position == 0 ? y.Share(0) : y.Rest(1)};
    case FishWnd_Plus2Left:
        return Pane{position == 0 ? x.Share(0) : x.HalfOfRest(position - 1), y.All()};
    case FishWnd_QuadTopLeft:
        return Pane{x.Share(position % 2), y.Share(position / 2)};
    case FishWnd_Plus4Main:
        // Positions 1 to 4 fill the space right of the main pane row by row: position 4 gives
        // column 1 and row 1, the bottom right.
        return position == 0 ? Pane{x.Share(0), y.All()}
                             : Pane{x.HalfOfRest((position - 1) % 2), y.Half((position - 1) / 2)};
    case FishWnd_Plus6TopLeft:
        // The six panes are a third wide and one splice share high; the band takes the height that
        // two such rows leave.
        return subView == FishWnd_Plus6Band ? Pane{x.All(), y.Rest(2)}
                                            : Pane{x.Third(position % 3), y.Share(position / 3)};
    case FishWnd_Plus8TopLeft:
        return Pane{x.Third(position % 3), y.Third(position / 3)};
    default:
        return std::nullopt;
    }
}

std::optional<Pane> SteeringPaneOf(const Picture& picture, int position, QSize fishWindow)
{
    const ModeInfo& mode = InfoOf(picture.mode);
    const Shape shape = FisheyeShapeOf(picture.mode);
    // A bound window is steered over its whole area, whatever the layout of the picture.
    if (mode.guide == Guide::BoundWindow)
        return Pane{Axis::Whole(0, fishWindow.width()), Axis::Whole(0, fishWindow.height())};
    // Position 0 is the upper pane, and any other position counts as the lower one.
    if (picture.mode == FishMode_PanoramaPlus1)
        return PaneOf(picture, position == 0 ? FishWnd_Plus1Top : FishWnd_Plus1Bottom);

    // Three columns are steered as if the two on the right were divided too.
    const Fisheye_DisplayMode steeredAs = shape == Shape::ThreeColumns ? FishMode_OriginalPlus4 : picture.mode;
    const Fisheye_NewSelWndIdx subView = ConvertIntToFishIdx(steeredAs, position);
    // Neither a position without a sub-view nor the double panorama can be steered.
    if (subView == FishWnd_None || picture.mode == FishMode_DoublePanorama)
        return std::nullopt;

    const auto [x, y] = AxesOf(picture);
    Pane pane = *PaneOf(picture, subView);
    // Steering measures these four panes differently from PaneOf across the width; the rows stay
    // the same. The left ones get the width of the main pane, the right ones half of what it
    // leaves. For width 1000 and splice 0.4 that is 400 to 800 and 700 to 1000. Both rules agree
    // with PaneOf's halves when the splice is a third.
    if (subView == FishWnd_Plus4TopLeft || subView == FishWnd_Plus4BottomLeft) {
        pane.x = x.Share(1);
    } else if (subView == FishWnd_Plus4TopRight || subView == FishWnd_Plus4BottomRight) {
        const float first = x.Share(0).length;
        const float half = (x.size - first) / 2;
        pane.x = {first + half, half, false};
    } else if (shape == Shape::Nine) {
        // Steering uses thirds of equal whole width here, where PaneOf lets the starts round
        // separately.
        pane = {x.PackedThird(position % 3), y.PackedThird(position / 3)};
    } else if (shape == Shape::SixAndBand && subView != FishWnd_Plus6Band) {
        pane.x = x.PackedThird(position % 3);
    }
    return pane;
}

} // namespace

Layout LayoutOf(const Picture& picture)
{
    const int w = picture.rect.width();
    const int h = picture.rect.height();
    const float s = picture.splice;
    const int x1 = Truncate(w * s);
    const int y1 = Truncate(h * s);
    const int y2 = Truncate(h * s * 2);
    // Halves what the first column leaves: width 1000 and splice 0.5 give 750.
    const int middleOfRest = Truncate(w * (s + (1 - s) / 2));

    Layout layout;
    switch (FisheyeShapeOf(picture.mode)) {
    case Shape::Whole:
    case Shape::Unknown:
        // An undivided picture has neither panes nor lines, so the layout stays empty.
        break;
    case Shape::TwoRows:
        AddGrid(layout, {kFirstPixel, w}, {kFirstPixel, y1, h});
        break;
    case Shape::TwoColumns:
        AddGrid(layout, {kFirstPixel, x1, w}, {kFirstPixel, h});
        break;
    case Shape::Quad:
        AddGrid(layout, {kFirstPixel, x1, w}, {kFirstPixel, y1, h});
        break;
    case Shape::ThreeColumns:
        AddGrid(layout, {kFirstPixel, x1, middleOfRest, w}, {kFirstPixel, h});
        break;
    case Shape::Nine:
        AddGrid(layout, {kFirstPixel, x1, Truncate(w * s * 2), w}, {kFirstPixel, y1, y2, h});
        break;
    case Shape::ColumnAndQuad:
        AddPanes(layout, {kFirstPixel, x1}, {kFirstPixel, h});
        // This assignment replaces the list, so it must come before AddGrid appends its lines.
        // AddGrid does not draw this line itself, since x1 is an outer edge of its grid.
        layout.dividers = {{x1, kFirstPixel, x1, h}};
        AddGrid(layout, {x1, middleOfRest, w}, {kFirstPixel, h / 2, h});
        break;
    case Shape::SixAndBand:
        AddPanes(layout, {kFirstPixel, w / 3, 2 * w / 3, w}, {kFirstPixel, y1, y2});
        AddPanes(layout, {kFirstPixel, w}, {y2, h});
        // The lines are listed by hand, because the upright ones stop at the band and the lower
        // edge of the six panes needs a line too.
        layout.dividers = {{kFirstPixel, y1, w, y1},
                           {kFirstPixel, y2, w, y2},
                           {w / 3, kFirstPixel, w / 3, y2},
                           {2 * w / 3, kFirstPixel, 2 * w / 3, y2}};
        break;
    }
    return layout;
}

// Fills every entry with the value that PointsOf skips, so a curve that is then filled only in
// part yields just its real points.
void ClearCurve(FisheyeCurve& curve)
{
    for (auto& point : curve) {
        point[0] = kNoPoint.x();
        point[1] = kNoPoint.y();
    }
}

Line PointsOf(const FisheyeCurve curve)
{
    Line points;
    for (int i = 0; i < KWX::kFisheyeCurvePoints; ++i) {
        // An unset entry is skipped and does not end the curve, so points after a gap still count.
        if (const QPoint point(curve[i][0], curve[i][1]); point != kNoPoint)
            points.append(point);
    }
    return points;
}

std::vector<Line> CurveLines(const Picture& picture, const FisheyeCurve curve)
{
    const int lastColumn = picture.rect.width() - 1;
    // A panorama's left and right edges meet, so a curve may leave at one and go on at the other.
    // In a picture 1000 wide, a step between x = 999 and x = 0 starts a new line instead of
    // drawing one across the picture. A step from 998 to 0 does not.
    const auto wraps = [lastColumn](int from, int to) {
        return (from == lastColumn && to == 0) || (from == 0 && to == lastColumn);
    };

    std::vector<Line> lines;
    for (const QPoint& units : PointsOf(curve)) {
        const QPoint point = InSourcePane(picture, units);
        // Each line gets a point as soon as it is created, so last() has one to read. A curve
        // without points gives no lines.
        if (lines.empty() || wraps(lines.back().last().x(), point.x()))
            lines.emplace_back();
        lines.back().append(point);
    }
    return lines;
}

QRect MarkBox(const Picture& picture, QPoint mark)
{
    // The mark is first brought into the scale, then its box is cut at the edges of the source
    // pane. A mark at 0, 0 keeps only the part to the right and below.
    const QPoint centre =
        InSourcePane(picture, {std::clamp(mark.x(), 0, kFisheyeUnits), std::clamp(mark.y(), 0, kFisheyeUnits)});
    const QPoint first = InSourcePane(picture, {0, 0});
    const QPoint last = InSourcePane(picture, {kFisheyeUnits, kFisheyeUnits});
    return {QPoint(std::max(centre.x() - kMarkBoxReach, first.x()), std::max(centre.y() - kMarkBoxReach, first.y())),
            QPoint(std::min(centre.x() + kMarkBoxReach, last.x()), std::min(centre.y() + kMarkBoxReach, last.y()))};
}

// Tests whether the line has a point in each of the four quadrants around the given point, with
// the axes counted in. Corners at 0 and 10 surround 5, 5. This is cheaper than a true inside test
// and also accepts some points outside a bent line. An empty line surrounds nothing.
bool Surrounds(const Line& line, QPoint point)
{
    const auto reaches = [&](int signX, int signY) {
        return std::any_of(line.begin(), line.end(), [&](QPoint other) {
            // Differences are taken in 64 bits, so distant coordinates cannot overflow.
            return (qint64(other.x()) - point.x()) * signX >= 0 && (qint64(other.y()) - point.y()) * signY >= 0;
        });
    };
    return reaches(1, 1) && reaches(-1, -1) && reaches(1, -1) && reaches(-1, 1);
}

// Gives the index of the surrounding line whose bounding box has its centre closest to the point,
// or nothing if no line surrounds it.
std::optional<int> NearestSurrounding(const std::vector<Line>& lines, QPoint point)
{
    std::optional<int> nearest;
    qint64 shortest = 0;
    for (int index = 0; index < int(lines.size()); ++index) {
        if (!Surrounds(lines[index], point))
            continue;
        const QPoint offset = point - QPolygon(lines[index].toVector()).boundingRect().center();
        const qint64 distance = qint64(offset.x()) * offset.x() + qint64(offset.y()) * offset.y();
        // Squared distances are enough for comparing. Of two equally near lines the first one
        // wins.
        if (!nearest || distance < shortest) {
            nearest = index;
            shortest = distance;
        }
    }
    return nearest;
}

// Nothing for an area with an empty side; points outside the area give values outside the scale.
std::optional<QPoint> ToUnits(QSize area, QPoint point)
{
    return Pane{Axis::Whole(0, area.width()), Axis::Whole(0, area.height())}.Convert(point);
}

// The sub-view alone does not decide, because modes with and without a circle share the same
// layouts; hence the exceptions by mode.
bool ShowsCircle(Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView)
{
    switch (subView) {
    case FishWnd_None:
    case FishWnd_WholeCell:
        return mode != FishMode_Panorama;
    case FishWnd_Plus2Left:
        return true;
    case FishWnd_QuadTopLeft:
        return mode != FishMode_PanoramaPlus3;
    case FishWnd_Plus4Main:
        return mode != FishMode_PanoramaPlus4;
    case FishWnd_Plus8Centre:
        return mode != FishMode_PanoramaPlus8;
    default:
        return false;
    }
}

// Scales the point to a square of twice the radius, then moves that square to where the circle
// lies in the source picture. With a radius of 500 pixels around 1000, 500, the middle of the pane
// is 500, 500 in the square and 1000, 500 in the source.
std::optional<QPoint> CircleToSource(const Picture& picture, Fisheye_NewSelWndIdx subView, QPoint point,
                                     const KWX::FisheyeCircle& circle)
{
    std::optional<Pane> pane = PaneOf(picture, subView);
    if (!pane)
        return std::nullopt;
    // These two centre the circle; the others stretch it over the pane.
    if (subView == FishWnd_QuadTopLeft || subView == FishWnd_Plus8Centre) {
        // A pane 400 wide and 300 high gets a square of 300 that starts 50 further right. Spans in
        // integer arithmetic drop half a pixel, so that their start stays whole.
        const float margin = (pane->x.length - pane->y.length) / 2;
        pane->x.start += pane->x.whole ? std::trunc(margin) : margin;
        pane->x.length = pane->y.length;
    }

    const auto pixels = [](int units, int extent) { return int(qint64(units) * extent / kFisheyeUnits); };
    // The radius is given relative to the height of the picture, while the centre uses the width
    // for x and the height for y.
    const int radius = pixels(circle.radius, circle.pictureHeight);
    const std::optional<QPoint> inSquare = pane->Convert(point, 2 * radius);
    if (!inSquare || inSquare->x() < 0 || inSquare->y() < 0)
        return std::nullopt;
    return *inSquare + QPoint(pixels(circle.centreX, circle.pictureWidth) - radius,
                              pixels(circle.centreY, circle.pictureHeight) - radius);
}

std::optional<QPoint> ToSubViewUnits(const Picture& picture, Fisheye_NewSelWndIdx subView, QPoint point)
{
    const std::optional<Pane> pane = PaneOf(picture, subView);
    // The two failures differ: a sub-view without a pane gives kNoPoint, while a pane with an
    // empty side gives nothing.
    return pane ? pane->Convert(point) : kNoPoint;
}

std::optional<QPoint> ToSteeringUnits(const Picture& picture, int position, QPoint point, QSize fishWindow)
{
    std::optional<Pane> pane = SteeringPaneOf(picture, position, fishWindow);
    if (!pane)
        return std::nullopt;
    // Steering converts in floating point on both axes, even for panes that are otherwise handled
    // in integers.
    pane->x.whole = pane->y.whole = false;
    return pane->Convert(point);
}

} // namespace LiveEngine::Fisheye
