#include "VeskPluginAPI/SplitRecords.h"

#include <algorithm>
#include <tuple>

namespace SplitLayout {
namespace {

std::int64_t GridCells(const tagSplitInfo& layout)
{
    return layout.row < 1 || layout.col < 1 ? 0 : std::int64_t{layout.row} * layout.col;
}

bool InRange(int value, int last)
{
    return value >= 0 && value <= last;
}

auto Fields(const tagCustomWnd& slot)
{
    return std::tie(slot.enable, slot.combine, slot.x1, slot.y1, slot.x2, slot.y2);
}

} // namespace

int SlotCount(const tagSplitInfo& layout)
{
    return static_cast<int>(std::min<std::int64_t>(GridCells(layout), tagSplitInfo::kMaxSlots));
}

bool IsWithinBounds(const tagSplitInfo& layout)
{
    if (!InRange(layout.count, tagSplitInfo::kMaxSlots) || GridCells(layout) > tagSplitInfo::kMaxSlots)
        return false;

    const int slotCount = SlotCount(layout);
    return std::all_of(layout.wnd, layout.wnd + slotCount, [&](const tagCustomWnd& slot) {
        return InRange(slot.combine, slotCount - 1) && InRange(slot.x1, layout.col) && InRange(slot.x2, layout.col) &&
               InRange(slot.y1, layout.row) && InRange(slot.y2, layout.row);
    });
}

bool IsSame(const tagSplitInfo& a, const tagSplitInfo& b)
{
    return a.row == b.row && a.col == b.col && a.count == b.count &&
           std::equal(a.wnd, a.wnd + SlotCount(a), b.wnd,
                      [](const tagCustomWnd& x, const tagCustomWnd& y) { return Fields(x) == Fields(y); });
}

} // namespace SplitLayout
