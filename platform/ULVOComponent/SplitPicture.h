#pragma once

#include <QPixmap>

class QColor;
class QSize;

namespace ULVOComponent {

/// How a miniature draws a window count: a square of `side` x `side` cells whose top-left `merged` x `merged` cells
/// make one window (1: no merged window).
struct SplitPictureGrid
{
    int side = 0;
    int merged = 1;

    bool operator==(const SplitPictureGrid& other) const { return side == other.side && merged == other.merged; }
};

/// The smallest square whose cells, or whose one large window and small cells, give exactly `windows` windows
/// (6: 3 x 3 with 2 x 2 merged; 8: 4 x 4 with 3 x 3 merged); the smallest square that holds them when none does.
/// Side 0 for a count outside 1 to 64.
SplitPictureGrid SplitPictureGridOf(int windows);

/// The miniature of `windows` windows: filled cells in `ink`, a pixel apart, on a clear picture of `size` logical
/// pixels. Empty for a count outside 1 to 64.
QPixmap DrawSplitPicture(int windows, const QSize& size, const QColor& ink, qreal pixelRatio);

} // namespace ULVOComponent
