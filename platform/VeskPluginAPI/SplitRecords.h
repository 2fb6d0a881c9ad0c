#pragma once

#include <array>
#include <cstdint>

// The host and the library share these records by pointer and by byte copies, so their memory layout is fixed.

/// One slot of a split layout. It describes the window that covers its grid cell; edges are grid-line numbers.
struct tagCustomWnd
{
    bool enable = true;       ///< Set only in the top-left slot of a window.
    std::int32_t combine = 0; ///< Index of the window's top-left slot.
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 1;
    std::int32_t y2 = 1;
};

/// One split layout: a grid of `row` x `col` cells merged into `count` windows. The default is the empty layout.
struct tagSplitInfo
{
    static constexpr int kMaxSlots = 64;

    /// The layout whose every field is zero, which is how a table marks an unused entry.
    static constexpr tagSplitInfo Zeroed()
    {
        tagSplitInfo layout;
        for (tagCustomWnd& slot : layout.wnd)
            slot = {false, 0, 0, 0, 0, 0};
        return layout;
    }

    std::int32_t row = 0;
    std::int32_t col = 0;
    std::int32_t count = 0;
    tagCustomWnd wnd[kMaxSlots]; ///< Row by row; only the first `row` x `col` carry a meaning.
};

/// The client's table of split layouts. The host owns the one instance; GUI thread only.
struct WndSplitInfo
{
    static constexpr int kMaxLayouts = 12;

    WndSplitInfo()
    {
        normal.fill(tagSplitInfo::Zeroed());
        custom = special = normal;
    }

    // The library exports these two for the host.

    /// Replaces the table with the file's. False, with the table unchanged, for a missing or unreadable file.
    [[gnu::visibility("default")]] bool Load(const char* path);
    /// Writes the file atomically; a damaged file in its place is set aside first, and a layout out of bounds goes as
    /// the empty one. False when nothing was written.
    [[gnu::visibility("default")]] bool Save(const char* path) const;

    std::int32_t normalCount = 0;
    std::int32_t customCount = 0;
    std::int32_t specialCount = 0;
    std::array<tagSplitInfo, kMaxLayouts> normal; ///< For 1, 4, 6, 8, 9, 13, 16, 20, 25, 36, 49 and 64 windows.
    std::array<tagSplitInfo, kMaxLayouts> custom; ///< The layouts that the user edits.
    std::array<tagSplitInfo, kMaxLayouts> special;
};

static_assert(sizeof(tagCustomWnd) == 24 && sizeof(tagSplitInfo) == 1548 && sizeof(WndSplitInfo) == 55740);

namespace SplitLayout {

/// The number of slots that carry a meaning: none without rows or columns, and never more than the record holds.
int SlotCount(const tagSplitInfo& layout);

/// Whether every number of the layout is safe to use as an index. Check each layout that comes from a file, a
/// database or a caller. One without rows or columns passes: task plans and alarm schemes hold such defaults.
bool IsWithinBounds(const tagSplitInfo& layout);

/// Whether two layouts have the same size, window count and meaningful slots.
bool IsSame(const tagSplitInfo& a, const tagSplitInfo& b);

} // namespace SplitLayout
