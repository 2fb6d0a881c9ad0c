/*
 * Works out the area to repaint from the section size and the cell rectangles.
 */
#include "Widgets/private/TableRepaint.h"

namespace Ambrel::TableRepaint {

QRect RowsRemoved(const QRect& first, const QRect& last, int start, int size, int rows, const QSize& viewport)
{
    if (first.isValid())
        return {first.left(), start * size, last.right() - first.left(), size * (rows - start)};
    // Nothing left at `start`: everything below it.
    return {0, start * size, viewport.width(), viewport.height() - start * size};
}

QRect ColumnsRemoved(const QRect& first, const QRect& last, int start, int size, int columns, const QSize& viewport)
{
    if (first.isValid())
        return {start * size, first.top(), size * (columns - start), last.bottom() - first.top()};
    return {start * size, 0, viewport.width() - start * size, viewport.height()};
}

} // namespace Ambrel::TableRepaint
