#include "host/layouts/SplitTable.h"

#include <QFile>
#include <QRect>

#include <algorithm>

namespace host {
namespace {

struct Shape
{
    int rows;
    int columns;
    QRect mainWindow = {}; ///< The grid cells that are merged, if any.
};

constexpr Shape kNormalShapes[WndSplitInfo::kMaxLayouts] = {
    {1, 1},
    {2, 2},
    {3, 3, {0, 0, 2, 2}}, // 6 windows
    {4, 4, {0, 0, 3, 3}}, // 8
    {3, 3},
    {4, 4, {1, 1, 2, 2}}, // 13
    {4, 4},
    {4, 5},
    {5, 5},
    {6, 6},
    {7, 7},
    {8, 8},
};

tagSplitInfo MakeLayout(const Shape& shape)
{
    tagSplitInfo layout = tagSplitInfo::Zeroed();
    layout.row = shape.rows;
    layout.col = shape.columns;
    for (int slot = 0; slot < shape.rows * shape.columns; ++slot) {
        const QRect cell(slot % shape.columns, slot / shape.columns, 1, 1);
        const QRect window = shape.mainWindow.intersects(cell) ? shape.mainWindow : cell;
        const int first = window.y() * shape.columns + window.x();
        layout.wnd[slot] = {slot == first, first, window.x(), window.y(), window.right() + 1, window.bottom() + 1};
        layout.count += slot == first;
    }
    return layout;
}

} // namespace

std::unique_ptr<WndSplitInfo> DefaultSplitTable()
{
    auto table = std::make_unique<WndSplitInfo>();
    std::transform(std::begin(kNormalShapes), std::end(kNormalShapes), table->normal.begin(), MakeLayout);
    table->custom = table->normal;
    table->normalCount = table->customCount = WndSplitInfo::kMaxLayouts;
    return table;
}

std::unique_ptr<WndSplitInfo> LoadSplitTable(const QString& path)
{
    auto table = DefaultSplitTable();
    const auto usual = table->normal;
    if (!table->Load(QFile::encodeName(path).constData()))
        return table;

    for (std::size_t entry = 0; entry < usual.size(); ++entry) {
        tagSplitInfo& layout = table->normal[entry];
        if (layout.count != usual[entry].count || SplitLayout::SlotCount(layout) < layout.count ||
            !SplitLayout::IsWithinBounds(layout))
            layout = usual[entry];
    }
    table->normalCount = WndSplitInfo::kMaxLayouts;
    return table;
}

} // namespace host
