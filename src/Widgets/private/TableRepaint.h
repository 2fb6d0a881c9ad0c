#pragma once

#include <QRect>

/// What a table view repaints when rows or columns go, without widgets.
namespace Ambrel::TableRepaint {

/// Rows from `start` on, given the visual rectangles of the first and last cell of row `start` (invalid when no
/// such row is laid out), the section size that stands for a row's height, the rows left and the viewport's size.
QRect RowsRemoved(const QRect& first, const QRect& last, int start, int size, int rows, const QSize& viewport);

/// Columns from `start` on, given the visual rectangles of the first and last cell of column `start`.
QRect ColumnsRemoved(const QRect& first, const QRect& last, int start, int size, int columns, const QSize& viewport);

} // namespace Ambrel::TableRepaint
