/*
 * Divides an area into windows along the grid lines of a layout, and fits a ratio into a cell. The
 * constructor maps windows to enabled slots once, and CalcWndRect looks up that map.
 */
#include "RealPlayCtrl/VideoWindow/private/LayoutGeometry.h"

namespace {

constexpr int kMinCellExtent = 2;

int GridLine(int line, int lineCount, int extent)
{
    return line == lineCount ? extent - 1 : extent * line / lineCount;
}

} // namespace

LayoutGeometry::LayoutGeometry(const tagSplitInfo& layout)
    : m_splitInfo(layout)
{
    Q_ASSERT(SplitLayout::IsWithinBounds(layout));

    const int slotCount = SplitLayout::SlotCount(layout);
    int window = 1;
    // Window 0 keeps slot 0 whether or not that slot is enabled; disabled slots after it are
    // skipped.
    for (int slot = 1; slot < slotCount && window < layout.count; ++slot) {
        if (layout.wnd[slot].enable)
            m_nWndSlot[window++] = slot;
    }
}

QRect LayoutGeometry::CalcWndRect(const QRect& area, int index, int count) const
{
    if (count <= 0 || index >= count)
        return {};

    const int columns = m_splitInfo.col;
    const int rows = m_splitInfo.row;
    if (columns < 1 || rows < 1 || index < 0)
        return area;
    if (area.width() < kMinCellExtent * columns || area.height() < kMinCellExtent * rows)
        return area;

    const auto corner = [&](int x, int y) {
        return area.topLeft() + QPoint(GridLine(x, columns, area.width()), GridLine(y, rows, area.height()));
    };
    const tagCustomWnd& slot = m_splitInfo.wnd[m_nWndSlot[index]];
    return {corner(slot.x1, slot.y1), corner(slot.x2, slot.y2)};
}

QRect FitCentred(QSize ratio, QSize cell)
{
    QSize size = cell;
    if (!ratio.isEmpty()) {
        // Tries the full width first. For 16 : 9, a 400 x 400 cell gives 400 x 225 at y = 87; in
        // 400 x 200 the height 225 is too much, so the width becomes 355.
        const qint64 height = qint64{cell.width()} * ratio.height() / ratio.width();
        if (height > cell.height())
            size.setWidth(static_cast<int>(qint64{cell.height()} * ratio.width() / ratio.height()));
        else
            size.setHeight(static_cast<int>(height));
    }
    return {QPoint((cell.width() - size.width()) / 2, (cell.height() - size.height()) / 2), size};
}
