#include "ULVOComponent/SplitPicture.h"

#include <QPainter>

#include <cmath>

namespace ULVOComponent {
namespace {

constexpr int kMaxSide = 8;

/// Where line `index` of `count` cells falls across `length` device pixels, each cell followed by a gap.
int LineAt(int index, int count, int length, int gap)
{
    return static_cast<int>(std::lround(double(index) * (length + gap) / count));
}

} // namespace

SplitPictureGrid SplitPictureGridOf(int windows)
{
    if (windows < 1 || windows > kMaxSide * kMaxSide)
        return {};
    for (int side = 1; side <= kMaxSide; ++side) {
        if (side * side == windows)
            return {side, 1};
        for (int merged = 2; merged < side; ++merged) {
            if (side * side - merged * merged + 1 == windows)
                return {side, merged};
        }
    }
    return {static_cast<int>(std::ceil(std::sqrt(double(windows)))), 1};
}

QPixmap DrawSplitPicture(int windows, const QSize& size, const QColor& ink, qreal pixelRatio)
{
    const SplitPictureGrid grid = SplitPictureGridOf(windows);
    if (grid.side == 0 || size.isEmpty())
        return {};
    QPixmap picture(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);

    // Whole device pixels, so that the gaps stay sharp at any scale.
    const int gap = std::max(1, static_cast<int>(std::lround(pixelRatio)));
    const int width = picture.width();
    const int height = picture.height();
    const auto cell = [&](int column, int row, int span) {
        const int left = LineAt(column, grid.side, width, gap);
        const int top = LineAt(row, grid.side, height, gap);
        const int right = LineAt(column + span, grid.side, width, gap) - gap;
        const int bottom = LineAt(row + span, grid.side, height, gap) - gap;
        return QRect(left, top, std::max(right - left, 1), std::max(bottom - top, 1));
    };

    QPainter painter(&picture);
    // Painted in device pixels: the cells are placed by hand.
    painter.scale(1 / pixelRatio, 1 / pixelRatio);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    for (int row = 0; row < grid.side; ++row) {
        for (int column = 0; column < grid.side; ++column) {
            if (row >= grid.merged || column >= grid.merged)
                painter.drawRect(cell(column, row, 1));
        }
    }
    painter.drawRect(cell(0, 0, grid.merged));
    return picture;
}

} // namespace ULVOComponent
