/*
 * Resizes a picture by splitting each axis into three bands and drawing the nine crossings of
 * columns and rows. Extend and Cut differ just in the bands they hand to Compose.
 */
#include "Widgets/private/NineSlice.h"

#include <QPainter>

#include <array>

namespace Ambrel::NineSlice {
namespace {

/// Along one axis: which stretch of the source goes where in the result.
struct Band
{
    int source;
    int sourceLength;
    int target;
    int targetLength;
};
using Bands = std::array<Band, 3>;

Bands ExtendedBands(int from, int to, int split)
{
    // From 10 to 16 with split 5, pixels 0 to 4 stay, pixel 4 is stretched over 5 to 10, and
    // pixels 5 to 9 move to 11.
    const int tail = from - split;
    return {{{0, split, 0, split}, {qMax(split - 1, 0), 1, split, to - from}, {split, tail, to - tail, tail}}};
}

Bands CutBands(int from, int to)
{
    // From 10 to 7, the first 3 pixels and the last 4 are joined; the empty middle band draws
    // nothing.
    const int head = to / 2;
    const int tail = to - head;
    return {{{0, head, 0, head}, {}, {from - tail, tail, head, tail}}};
}

QPixmap Compose(const QPixmap& picture, const QSize& size, const Bands& columns, const Bands& rows)
{
    if (picture.isNull() || size.isEmpty())
        return {};

    QPixmap result(size);
    // A new pixmap's contents are undefined, and translucent parts of the picture would blend with
    // them.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    for (const Band& row : rows) {
        for (const Band& column : columns) {
            const QRect source(column.source, row.source, column.sourceLength, row.sourceLength);
            const QRect target(column.target, row.target, column.targetLength, row.targetLength);
            if (!source.isEmpty() && !target.isEmpty())
                painter.drawPixmap(target, picture, source);
        }
    }
    return result;
}

} // namespace

QPoint Centre(const QPixmap& picture)
{
    return {picture.width() / 2, picture.height() / 2};
}

QPixmap Extend(const QPixmap& picture, const QSize& size, const QPoint& split)
{
    return Compose(picture, size, ExtendedBands(picture.width(), size.width(), split.x()),
                   ExtendedBands(picture.height(), size.height(), split.y()));
}

QPixmap Cut(const QPixmap& picture, const QSize& size)
{
    return Compose(picture, size, CutBands(picture.width(), size.width()), CutBands(picture.height(), size.height()));
}

} // namespace Ambrel::NineSlice
