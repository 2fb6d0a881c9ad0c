#pragma once

#include <array>
#include <optional>

namespace SplitLayout {

/// The window count of each entry of `WndSplitInfo::normal`.
inline constexpr std::array<int, 12> kNormalWindowCounts{1, 4, 6, 8, 9, 13, 16, 20, 25, 36, 49, 64};

/// The window counts that menus and panels offer, by preset position. Favourites are stored as such positions.
inline constexpr std::array<int, 9> kPresetWindowCounts{1, 4, 6, 8, 9, 16, 25, 36, 64};

/// Entry k of `WndSplitInfo::custom` has the split index `kFirstCustomIndex` + k.
inline constexpr int kFirstCustomIndex = 100;

/// The entry of `WndSplitInfo::normal` for a window count; nothing for a count without a normal layout.
constexpr std::optional<int> NormalEntry(int windowCount)
{
    int entry = 0;
    for (const int count : kNormalWindowCounts) {
        if (count == windowCount)
            return entry;
        ++entry;
    }
    return std::nullopt;
}

} // namespace SplitLayout
