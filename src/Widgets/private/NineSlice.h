#pragma once

#include <QPixmap>

/// Fits a framed picture to another size without distorting its corners. A null picture stays null.
namespace Ambrel::NineSlice {

QPoint Centre(const QPixmap& picture);

/// Keeps the four corners around `split` and repeats the column and the row before it to fill the gaps.
QPixmap Extend(const QPixmap& picture, const QSize& size, const QPoint& split);

/// Joins as much of the four corners as fits.
QPixmap Cut(const QPixmap& picture, const QSize& size);

} // namespace Ambrel::NineSlice
