#pragma once

#include <array>
#include <optional>

namespace SplitLayout {

/// The window count of each entry of `WndSplitInfo::normal`.
inline constexpr std::array<int, 12> kNormalWindowCounts{1, 4, 6, 8, 9, 13, 16, 20, 25, 36, 49, 64};

/// One of the layouts that menus and panels offer. Favourites are stored as positions in `kPresets`.
struct Preset
{
    int windows;    ///< the window count of its normal layout
    int tableEntry; ///< its entry in `WndSplitInfo::normal` and `WndSplitInfo::custom`
};

inline constexpr std::array<Preset, 9> kPresets{
    {{1, 0}, {4, 1}, {6, 2}, {8, 3}, {9, 4}, {16, 6}, {25, 8}, {36, 9}, {64, 11}}};

/// The split tool bar shows this many favourite presets.
inline constexpr int kFavouriteCount = 3;

/// Entry k of `WndSplitInfo::custom` has the split index `kFirstCustomIndex` + k.
inline constexpr int kFirstCustomIndex = 100;

/// What a preset position that names no preset stands for.
inline constexpr int kFallbackWindowCount = 4;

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

/// The position in `kPresets` of a preset's table entry; nothing for an entry that no preset shows.
constexpr std::optional<int> PresetOfEntry(int tableEntry)
{
    for (std::size_t position = 0; position < kPresets.size(); ++position) {
        if (kPresets[position].tableEntry == tableEntry)
            return static_cast<int>(position);
    }
    return std::nullopt;
}

/// The position in `kPresets` of a window count; nothing for a count that no preset shows.
constexpr std::optional<int> PresetOfWindows(int windows)
{
    for (std::size_t position = 0; position < kPresets.size(); ++position) {
        if (kPresets[position].windows == windows)
            return static_cast<int>(position);
    }
    return std::nullopt;
}

/// The window count of a preset position; `kFallbackWindowCount` for any other value.
constexpr int PresetWindows(int position)
{
    return position >= 0 && position < static_cast<int>(kPresets.size()) ? kPresets[position].windows
                                                                         : kFallbackWindowCount;
}

static_assert(PresetOfWindows(25) == 6 && PresetWindows(9) == kFallbackWindowCount);

} // namespace SplitLayout
