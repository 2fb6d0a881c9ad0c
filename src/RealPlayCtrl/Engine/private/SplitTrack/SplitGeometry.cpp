/*
 * Works out where a split cell shows the whole picture, which parts of the picture belong to its
 * sub-windows, and the lines that mark them. Regions are kept in picture pixels and carry the
 * picture size they were made for, while boxes and lines are in pixels of the cell. A point in the
 * cell is turned into picture coordinates to find its region, a drag or zoom changes that region,
 * and the line builder converts the regions back to the cell. No state is kept between calls: the
 * caller holds the regions and passes them in.
 */
#include "RealPlayCtrl/Engine/private/SplitTrack/SplitGeometry.h"

#include "RealPlayCtrl/VideoWindow/GridTypes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace LiveEngine::Split {

namespace {

const std::vector<ModeInfo> kModes = {
    {SplitMode_1Plus3, "1+3", 3, 2.0f, 3, 0},
    {SplitMode_1Plus5, "1+5", 5, 1.5f, 5, 1},
    {SplitMode_1Plus1UD, "1+1UD", 2, 1.5f, 1, 2},
    {SplitMode_1Plus3UD, "1+3UD", 4, 1.5f, 3, 3},
};

/// The modes whose region 0 is the panorama itself, and so no sub-window of its own.
bool PanoramaIsRegionZero(int mode)
{
    return mode == SplitMode_1Plus1UD || mode == SplitMode_1Plus3UD;
}

// Sizes of the default regions, as fractions of the picture: boxes of `a`, and the gaps between them.
struct Fractions
{
    // Two boxes with four gaps `b` fill the picture, as do three boxes with six gaps `c`, and `d`
    // centres a single box. For 0.32 that gives b = 0.09, c = 0.0067 and d = 0.34. For 0.49, b is
    // 0.005 and d is 0.255; `c` is negative then and must not be used.
    explicit Fractions(double box)
        : a(box)
        , b((1 - 2 * box) / 4)
        , c((1 - 3 * box) / 6)
        , d((1 - box) / 2)
    {}

    double a, b, c, d;
};

int Part(int length, double fraction)
{
    return int(length * fraction);
}

Region Box(QSize picture, double left, double top, double right, double bottom)
{
    Region region;
    region.left = Part(picture.width(), left);
    region.top = Part(picture.height(), top);
    region.right = Part(picture.width(), right);
    region.bottom = Part(picture.height(), bottom);
    return region;
}

constexpr quint32 kSubWindowColours[kMostRegions] = {0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00C6, 0xFFDE00};
constexpr quint32 kDividerColour = 0x777777;
constexpr quint32 kSelectedLayer = 100;
// Regions that are not selected count down from here. With five regions and one of them selected,
// the other four get 10, 9, 8 and 7.
constexpr quint32 kFirstRegionLayer = 10;
constexpr quint32 kFrameLayer = 10;
constexpr quint32 kSelectedWidth = 3;
constexpr quint32 kRegionWidth = 2;

/// Inclusive edges; the empty one has no width and no height.
struct CellBox
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    // Inclusive edges make a line with equal top and bottom one pixel high, so it is not empty.
    // The default box has 0 - 1 + 1, so -1 - 0 + 1 = 0, in both directions.
    bool IsEmpty() const { return right - left + 1 == 0 && bottom - top + 1 == 0; }
};

QList<QPoint> Corners(const CellBox& box, bool closed)
{
    QList<QPoint> points = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    // Repeating the first corner brings the line back to its start; an open one ends at the bottom
    // left.
    if (closed)
        points.append({box.left, box.top});
    return points;
}

OverlayLineItem Item(const CellBox& box, quint32 colour, quint32 width, quint32 layer, bool closed)
{
    OverlayLineItem item;
    item.colour = colour;
    item.width = width;
    item.layer = layer;
    item.points = Corners(box, closed);
    return item;
}

/// Where sub-window `index` lies in a cell of size w x h, and whether the mode has such a sub-window.
std::optional<CellBox> SubWindow(int mode, int index, int w, int h)
{
    using Table = std::array<std::optional<CellBox>, kMostRegions>;
    // `at` throws for an index outside the table, so the caller checks the range first. Entries
    // that a mode does not fill stay empty, such as index 3 in 1+3. Index 0 is empty in the two UD
    // modes because it stands for the panorama there.
    switch (mode) {
    case SplitMode_1Plus3:
        return Table{CellBox{w / 2, 0, w, h / 2}, CellBox{0, h / 2, w / 2, h}, CellBox{w / 2, h / 2, w, h}}.at(index);
    case SplitMode_1Plus5:
        // Numbered down the right column first, then along the bottom row, whose right end is the
        // last one. The rest, two thirds each way, belongs to the panorama.
        return Table{CellBox{2 * w / 3, 0, w, h / 3}, CellBox{2 * w / 3, h / 3, w, 2 * h / 3},
                     CellBox{0, 2 * h / 3, w / 3, h}, CellBox{w / 3, 2 * h / 3, 2 * w / 3, h},
                     CellBox{2 * w / 3, 2 * h / 3, w, h}}
            .at(index);
    case SplitMode_1Plus1UD:
        return Table{std::nullopt, CellBox{w / 3, 2 * h / 3, 2 * w / 3, h}}.at(index);
    case SplitMode_1Plus3UD:
        return Table{std::nullopt, CellBox{0, 2 * h / 3, w / 3, h}, CellBox{w / 3, 2 * h / 3, 2 * w / 3, h},
                     CellBox{2 * w / 3, 2 * h / 3, w, h}}
            .at(index);
    default:
        return std::nullopt;
    }
}

std::vector<CellBox> Dividers(int mode, int w, int h)
{
    switch (mode) {
    case SplitMode_1Plus3:
        // A box with equal top and bottom is a horizontal line, and one with equal left and right
        // a vertical line.
        return {{1, h / 2, w, h / 2}, {w / 2, 1, w / 2, h}};
    case SplitMode_1Plus5:
        return {{1, 2 * h / 3, w, 2 * h / 3},
                {2 * w / 3, 1, 2 * w / 3, h},
                {2 * w / 3, h / 3, w, h / 3},
                {w / 3, 2 * h / 3, w / 3, h}};
    case SplitMode_1Plus1UD:
        return {{w / 3, 2 * h / 3, 2 * w / 3, h}};
    case SplitMode_1Plus3UD:
        return {{1, 2 * h / 3, w / 3, h}, {w / 3, 2 * h / 3, 2 * w / 3, h}, {2 * w / 3, 2 * h / 3, w, h}};
    default:
        return {};
    }
}

/// Region `k` in the cell's device pixels.
CellBox RegionInCell(int mode, const Region& r, QSize picture, int w, int h)
{
    // The picture's sizes divide below, so neither may be 0. The 64-bit type keeps the products of
    // two pixel counts from overflowing.
    const qint64 pw = picture.width();
    const qint64 ph = picture.height();
    const auto x = [&](qint64 v) { return v * w / pw; };
    const auto y = [&](qint64 v) { return v * h / ph; };
    switch (mode) {
    case SplitMode_1Plus3:
        // The panorama takes half the cell each way, hence the halving. In a picture 4000 wide and
        // a cell 800 wide, an edge at 2000 goes to 2000 * 800 / 4000 = 400 and then to 200.
        return {int(x(r.left) / 2), int(y(r.top) / 2), int(x(r.right) / 2), int(y(r.bottom) / 2)};
    case SplitMode_1Plus5:
        return {int(x(r.left) * 2 / 3), int(y(r.top) * 2 / 3), int(x(r.right) * 2 / 3), int(y(r.bottom) * 2 / 3)};
    default:
        // In the UD modes the panorama spans the full width, so only the height shrinks to two
        // thirds.
        return {int(x(r.left)), int(y(r.top) * 2 / 3), int(x(r.right)), int(y(r.bottom) * 2 / 3)};
    }
}

// One step of the user, in the terms of the drag and zoom rules.
class Step
{
public:
    Step(Region& region, const Region& control, QSize picture)
        : r(region)
        , s(region)
        , c(control)
        , W(picture.width())
        , H(picture.height())
        , mw(float(W) * 0.005f)
        , mh(float(H) * 0.005f)
        , sx(W / 10)
        , sy(H / 10)
        , ratio(float(H) / float(W))
    {}

    /// Edges of the control region moved by (dx, dy), clamped at the picture's edges keeping the region's size.
    template <typename Number>
    void Drag(Number dx, Number dy)
    {
        // The four moved edges are worked out before `r` changes, so it does not matter if the
        // control region is the same object. With `float` the limit tests below see the edges
        // before their fractions are dropped.
        const Number left = c.left + dx;
        const Number right = c.right + dx;
        const Number top = c.top + dy;
        const Number bottom = c.bottom + dy;
        bool clamped = false;
        if (left < 0) {
            r.left = 0;
            // Taking the old left edge off the right one keeps the width: a region from 100 to 500
            // dragged by -150 ends at 0 to 400.
            r.right = r.right - s.left;
            r.top = int(top);
            r.bottom = int(bottom);
            clamped = true;
        }
        if (right > W) {
            r.right = W;
            r.left = r.left + (W - s.right);
            r.top = int(top);
            r.bottom = int(bottom);
            clamped = true;
        }
        if (top < 0) {
            r.top = 0;
            r.bottom = r.bottom - s.top;
            r.left = int(left);
            r.right = int(right);
            clamped = true;
        }
        if (bottom > H) {
            r.bottom = H;
            r.top = r.top + (H - s.bottom);
            r.left = int(left);
            r.right = int(right);
            clamped = true;
        }
        if (!clamped) {
            r.left = int(left);
            r.right = int(right);
            r.top = int(top);
            r.bottom = int(bottom);
        }
        // Moves the point that `ZoomIn` aims at to the middle, so a zoom after a drag takes about
        // the same from opposite sides.
        r.centreX = (r.left + r.right) / 2;
        r.centreY = (r.top + r.bottom) / 2;
    }

    void ZoomIn(int steps)
    {
        const float k = float(steps);
        // A step that would leave less than a tenth of the picture sets exactly that tenth
        // instead, with the top left corner kept. In a picture 4000 wide one step takes 40 off, so
        // a region 430 wide would come to 390 and gets 400.
        if (float(r.right - r.left) - k * mw * 2 < float(sx) || float(r.bottom - r.top) - k * mh * 2 < float(sy)) {
            r.right = r.left + sx;
            r.bottom = r.top + sy;
            return;
        }
        bool shrunk = false;
        // A centre of (0, 0) means that no point has been chosen, and the region then shrinks
        // evenly.
        if (r.centreX != 0 || r.centreY != 0) {
            // Shrink from the side farther from the point, to keep it near the middle.
            const int dl = r.centreX - r.left;
            // All four distances are measured before an edge moves, because the first block below
            // also changes the top and bottom that the second one judges.
            const int dr = r.right - r.centreX;
            const int dt = r.centreY - r.top;
            const int db = r.bottom - r.centreY;
            // With the region from 0 to 1000, the point at 300 and `mw` at 20, the distances are
            // 300 and 700, so only the right edge moves in, by 20. Top and bottom give half a step
            // each to keep the proportion. If both axes are off the middle, both blocks run and
            // together take as much as an even shrink.
            if (float(std::abs(dl - dr)) > mw && dl != dr) {
                if (dl > dr)
                    Add(r.left, k * mw);
                else
                    Add(r.right, -k * mw);
                Add(r.top, k * mh / 2);
                Add(r.bottom, -k * mh / 2);
                shrunk = true;
            }
            if (float(std::abs(dt - db)) > mh && dt != db) {
                if (dt > db)
                    Add(r.top, k * mh);
                else
                    Add(r.bottom, -k * mh);
                Add(r.left, k * mw / 2);
                Add(r.right, -k * mw / 2);
                shrunk = true;
            }
        }
        if (!shrunk) {
            Add(r.left, k * mw);
            Add(r.right, -k * mw);
            Add(r.top, k * mh);
            Add(r.bottom, -k * mh);
        }
        KeepAspect();
    }

    void ZoomOut(int steps)
    {
        const float k = float(steps);
        const float gw = k * mw * 2;
        const float gh = k * mh * 2;
        Add(r.left, -k * mw);
        Add(r.right, k * mw);
        Add(r.top, -k * mh);
        Add(r.bottom, k * mh);

        // What one side cannot take goes to the opposite one, and the other axis grows in proportion.
        if (r.left < 0) {
            // With a left edge at 10 and `mw` at 20, the width should grow by 40 and the left side
            // can give 10, so the right edge moves out by 30. The branches start from `s` because
            // `r` has already grown.
            const float g = gw - float(s.left);
            const float e = g * ratio / 2;
            r.left = 0;
            r.right = int(float(s.right) + g);
            r.top = int(float(s.top) - e);
            r.bottom = int(float(s.bottom) + e);
        } else if (r.right > W) {
            const float g = gw - float(W - s.right);
            const float e = g * ratio / 2;
            r.left = int(float(s.left) - g);
            r.right = W;
            r.top = int(float(s.top) - e);
            r.bottom = int(float(s.bottom) + e);
        } else if (r.top < 0) {
            const float g = gh - float(s.top);
            // `ratio` is height over width, so vertical growth is divided by it to get the
            // horizontal growth, half for each side. With 0.75, a growth of 15 becomes 20, or 10 a
            // side.
            const float e = g / ratio / 2;
            r.left = int(float(s.left) - e);
            r.right = int(float(s.right) + e);
            r.top = 0;
            r.bottom = int(float(s.bottom) + g);
        } else if (r.bottom > H) {
            const float g = gh - float(H - s.bottom);
            const float e = g / ratio / 2;
            r.left = int(float(s.left) - e);
            r.right = int(float(s.right) + e);
            r.top = int(float(s.top) - g);
            r.bottom = H;
        }
        // Only one of the branches above runs, so a second edge outside the picture is cut off
        // here. That can upset the proportion, which is why `KeepAspect` comes last.
        r.left = std::max(r.left, 0);
        r.right = std::min(r.right, W);
        r.top = std::max(r.top, 0);
        r.bottom = std::min(r.bottom, H);
        KeepAspect();
    }

private:
    // The cast drops the fraction towards 0, so an edge that comes to -0.5 becomes 0 and does not
    // count as outside the picture.
    static void Add(qint32& edge, float change) { edge = int(float(edge) + change); }

    /// Trims the region back to the picture's aspect, on the side that has more room.
    void KeepAspect()
    {
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        // A region without width has no aspect, and dividing by it below must be avoided.
        if (width == 0)
            return;
        const float aspect = float(height) / float(width);
        // The region is too wide here, so width is taken off. At 1000 x 700 with a ratio of 0.75
        // the aspect is 0.7, and 1000 * 0.05 = 50 goes. It comes off the side with the larger
        // margin, so a region at the left border of the picture stays there.
        if (ratio > aspect) {
            const int a = int(float(width) * (ratio - aspect));
            if (r.left < W - r.right)
                r.right -= a;
            else
                r.left += a;
        } else {
            const int a = int(float(height) * (aspect - ratio));
            if (H - r.bottom < r.top)
                r.bottom -= a;
            else
                r.top += a;
        }
    }

    Region& r;
    const Region s; ///< The region as the step found it.
    const Region& c;
    // Declared ahead of the steps and limits, which are computed from them: members are
    // initialised in the order of declaration.
    const int W, H;
    const float mw, mh; ///< One zoom step on each side.
    const int sx, sy;   ///< The smallest size that zooming in leaves.
    const float ratio;
};

} // namespace

const std::vector<ModeInfo>& Modes()
{
    return kModes;
}

// The pointer leads into the constant table, so the caller neither frees it nor has to keep a
// copy. An unknown mode gives null.
const ModeInfo* FindMode(int mode)
{
    const auto found =
        std::find_if(kModes.begin(), kModes.end(), [mode](const ModeInfo& info) { return info.mode == mode; });
    return found == kModes.end() ? nullptr : &*found;
}

tagRECT PanoramaArea(int mode, QSize cell)
{
    const int w = cell.width();
    const int h = cell.height();
    // These shares have to agree with those in `RegionInCell` and `RegionAtPoint`, or region
    // frames and clicks would no longer fit the picture on screen.
    switch (mode) {
    case SplitMode_1Plus3:
        return {0, 0, w / 2, h / 2};
    case SplitMode_1Plus5:
        return {0, 0, w * 2 / 3, h * 2 / 3};
    case SplitMode_1Plus1UD:
    case SplitMode_1Plus3UD:
        return {0, 0, w, h * 2 / 3};
    default:
        return {0, 0, w, h};
    }
}

Regions DefaultRegions(int mode, QSize picture)
{
    const int W = picture.width();
    const int H = picture.height();
    std::vector<Region> boxes;
    switch (mode) {
    case SplitMode_1Plus3: {
        const Fractions f(0.49);
        // One box is centred in the upper half, from 0.255 to 0.745 across and 0.005 to 0.495
        // down. The two lower ones run from 0.005 to 0.495 and from 0.505 to 0.995 across.
        boxes = {Box(picture, f.d, f.b, 1 - f.d, f.b + f.a), Box(picture, f.b, 3 * f.b + f.a, f.b + f.a, 1 - f.b),
                 Box(picture, 3 * f.b + f.a, 3 * f.b + f.a, 1 - f.b, 1 - f.b)};
        break;
    }
    case SplitMode_1Plus5: {
        const Fractions f(0.32);
        // One box is centred on top, with two rows of two below it. Across, the pairs run from
        // 0.09 to 0.41 and from 0.59 to 0.91; the rows begin at about 0.007, 0.34 and 0.673 of the
        // height.
        boxes = {Box(picture, f.d, f.c, 1 - f.d, f.c + f.a),
                 Box(picture, f.b, 3 * f.c + f.a, f.b + f.a, 3 * f.c + 2 * f.a),
                 Box(picture, 3 * f.b + f.a, 3 * f.c + f.a, 1 - f.b, 3 * f.c + 2 * f.a),
                 Box(picture, f.b, 5 * f.c + 2 * f.a, f.b + f.a, 1 - f.c),
                 Box(picture, 3 * f.b + f.a, 5 * f.c + 2 * f.a, 1 - f.b, 1 - f.c)};
        break;
    }
    case SplitMode_1Plus1UD: {
        const Fractions f(0.32);
        // Region 0 stands for the panorama: it is neither drawn nor found by a click, but it is
        // still rescaled and range-checked with the others. Region 1 sits in the middle, from 0.34
        // to 0.66 both ways.
        boxes = {Region{W / 3, H * 2 / 3, W - W / 3, H},
                 Box(picture, 3 * f.c + f.a, f.d, 3 * f.c + 2 * f.a, f.d + f.a)};
        break;
    }
    case SplitMode_1Plus3UD: {
        const Fractions f(0.32);
        boxes = {Region{0, 0, W, H * 2 / 3}, Box(picture, f.c, f.d, f.c + f.a, f.d + f.a),
                 Box(picture, 3 * f.c + f.a, f.d, 3 * f.c + 2 * f.a, f.d + f.a),
                 Box(picture, 5 * f.c + 2 * f.a, f.d, 1 - f.c, f.d + f.a)};
        break;
    }
    default:
        break;
    }
    Regions regions;
    for (int index = 0; index < int(boxes.size()); ++index) {
        Region region = boxes[index];
        // The size travels with each region so that `Rescaled` can tell when the picture has
        // changed.
        region.picWidth = W;
        region.picHeight = H;
        regions[index] = region;
    }
    return regions;
}

Regions Rescaled(const ModeInfo& mode, Regions regions, QSize picture)
{
    // Region 0 speaks for all of them, so the regions of one cell must always carry the same
    // picture size.
    const Region first = regions[0];
    if (first.picWidth == picture.width() && first.picHeight == picture.height())
        return regions;
    // Regions without a valid size cannot be scaled; the factor 1 keeps their edges and they only
    // receive the new size.
    const bool sized = first.picWidth > 0 && first.picHeight > 0;
    const float fx = sized ? float(picture.width()) / float(first.picWidth) : 1.0f;
    const float fy = sized ? float(picture.height()) / float(first.picHeight) : 1.0f;
    // Adding 0.5 rounds to the nearest pixel for edges from 0 up: going from 1920 to 1280 wide, an
    // edge at 100 comes to 66.67 and is stored as 67.
    const auto scale = [](qint32& edge, float factor) { edge = int(float(edge) * factor + 0.5f); };
    for (int index = 0; index < mode.regions; ++index) {
        Region& region = regions[index];
        scale(region.left, fx);
        scale(region.top, fy);
        scale(region.right, fx);
        scale(region.bottom, fy);
        region.picWidth = picture.width();
        region.picHeight = picture.height();
    }
    return regions;
}

int RegionAtPoint(const ModeInfo& mode, const Regions& regions, QSize picture, QSize cell, QPoint point)
{
    const qint64 W = picture.width();
    const qint64 H = picture.height();
    const qint64 cw = cell.width();
    const qint64 ch = cell.height();
    qint64 px = 0;
    qint64 py = 0;
    // Reverses `RegionInCell`, so the cell's sizes must not be 0. In 1+3 with a cell 800 and a
    // picture 4000 wide, x = 200 gives 2000. A point right of the panorama, such as x = 500, gives
    // 5000 and so lies beyond the picture.
    switch (mode.mode) {
    case SplitMode_1Plus3:
        px = point.x() * W * 2 / cw;
        py = point.y() * H * 2 / ch;
        break;
    case SplitMode_1Plus5:
        px = point.x() * W * 3 / cw / 2;
        py = point.y() * H * 3 / ch / 2;
        break;
    default:
        px = point.x() * W / cw;
        py = point.y() * H * 3 / ch / 2;
        break;
    }

    int nearest = -1;
    qint64 nearestDistance = 0;
    for (const auto& [index, r] : regions) {
        if (index == 0 && PanoramaIsRegionZero(mode.mode))
            continue;
        if (px < r.left || px > r.right || py < r.top || py > r.bottom)
            continue;
        // Where regions overlap, the one whose middle is nearest wins, and the first one met keeps
        // a tie. The squared distance gives the same order without a root.
        const qint64 dx = std::abs(px - (r.left + r.right) / 2);
        const qint64 dy = std::abs(py - (r.top + r.bottom) / 2);
        const qint64 distance = dx * dx + dy * dy;
        if (nearest < 0 || distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool MoveRegion(const ModeInfo& mode, Regions& regions, int index, const Region& control, int direction, int steps,
                QPoint drag, QSize picture, QSize cell)
{
    // An index past the last region skips the step, but the range check below still decides the
    // result.
    if (index < int(regions.size())) {
        Region& region = regions[index];
        Step step(region, control, picture);
        // Converts the drag from cell to picture pixels: 80 in a cell 800 wide is 400 in a picture
        // 4000 wide. In 1+3 a panorama drag is then doubled, because the panorama shows the
        // picture at half the cell's size.
        const int dx = int(qint64(drag.x()) * picture.width() / cell.width());
        const int dy = int(qint64(drag.y()) * picture.height() / cell.height());
        switch (direction) {
        case Split_DragPanorama:
            step.Drag(float(dx) * mode.dragFactor, float(dy) * mode.dragFactor);
            break;
        case Split_DragSubWindow:
            // The sign is reversed because the user pulls the content: dragging it to the right
            // shows what lies further left.
            step.Drag(-dx, -dy);
            break;
        case Split_ZoomIn:
            step.ZoomIn(steps);
            break;
        case Split_ZoomOut:
            step.ZoomOut(steps);
            break;
        default:
            break;
        }
    }
    // All regions are checked, not just the moved one. A false result undoes nothing, so a caller
    // that wants the former regions has to keep a copy.
    for (int i = 0; i < mode.regions; ++i) {
        const Region& r = regions[i];
        if (r.left < 0 || r.top < 0 || r.right < 0 || r.bottom < 0 || r.left > picture.width() ||
            r.right > picture.width() || r.top > picture.height() || r.bottom > picture.height())
            return false;
    }
    return true;
}

tagRECT TrackedArea(const tagRECT& target, const Region& stored, QSize picture)
{
    const int cx = (target.left + target.right) / 2;
    const int cy = (target.top + target.bottom) / 2;
    // Takes the size from the stored region and only the middle from the target. Halving first
    // makes the size even, so a width of 401 becomes 400.
    const int hw = (stored.right - stored.left) / 2;
    const int hh = (stored.bottom - stored.top) / 2;
    tagRECT area{cx - hw, cy - hh, cx + hw, cy + hh};
    // Shifts the area instead of cutting it: 400 wide around a middle at 100 would be -100 to 300
    // and becomes 0 to 400. This fits the picture only if the stored region is no larger than the
    // picture.
    if (area.left < 0) {
        area.left = 0;
        area.right = 2 * hw;
    } else if (area.right > picture.width()) {
        area.left = picture.width() - 2 * hw;
        area.right = picture.width();
    }
    if (area.top < 0) {
        area.top = 0;
        area.bottom = 2 * hh;
    } else if (area.bottom > picture.height()) {
        area.top = picture.height() - 2 * hh;
        area.bottom = picture.height();
    }
    return area;
}

std::vector<OverlayLineItem> SplitLines(int mode, int selected, const Regions& regions, QSize picture, QSize surface)
{
    const int w = surface.width();
    const int h = surface.height();
    const ModeInfo* info = FindMode(mode);
    // An unknown mode still yields three region items, all with empty boxes.
    const int count = info ? info->regions : 3;

    std::vector<OverlayLineItem> items;
    quint32 layer = kFirstRegionLayer;
    for (int k = 0; k < count; ++k) {
        // A region that is not drawn keeps this empty box and is added all the same, so item `k`
        // belongs to region `k`.
        CellBox box;
        const auto region = regions.find(k);
        const bool drawn = info && !(k == 0 && PanoramaIsRegionZero(mode));
        if (drawn)
            box = RegionInCell(mode, region == regions.end() ? Region() : region->second, picture, w, h);
        const quint32 colour = kSubWindowColours[k];
        if (k == selected)
            items.push_back(Item(box, colour, kSelectedWidth, kSelectedLayer, true));
        else
            items.push_back(Item(box, colour, kRegionWidth, layer--, true));
    }

    // Stays empty, but is still added, if nothing is selected or the selection has no sub-window.
    // The frame therefore follows directly after the region items; in 1+3 there are three regions,
    // the frame and two dividers, six items in all.
    CellBox frame;
    quint32 frameColour = kSubWindowColours[0];
    if (selected >= 0 && selected < kMostRegions) {
        if (const std::optional<CellBox> window = SubWindow(mode, selected, w, h)) {
            frame = *window;
            frameColour = kSubWindowColours[selected];
        }
    }
    items.push_back(Item(frame, frameColour, kSelectedWidth, kFrameLayer, true));

    for (const CellBox& divider : Dividers(mode, w, h)) {
        if (divider.IsEmpty())
            break;
        items.push_back(Item(divider, kDividerColour, 1, 0, false));
    }
    return items;
}

} // namespace LiveEngine::Split
