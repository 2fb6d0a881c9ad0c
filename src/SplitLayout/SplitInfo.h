#pragma once

#include "Common/Export.h"
#include "VeskPluginAPI/SplitRecords.h"

#include <QMetaType>

Q_DECLARE_METATYPE(tagSplitInfo)

namespace SplitLayout {

/// The number of slots that carry a meaning: none without rows or columns, and never more than the record holds.
AMBREL_EXPORT int SlotCount(const tagSplitInfo& layout);

/// Whether every number of the layout is safe to use as an index. Check each layout that comes from a file, a
/// database or a caller. One without rows or columns passes: task plans and alarm schemes hold such defaults.
AMBREL_EXPORT bool IsWithinBounds(const tagSplitInfo& layout);

/// Whether two layouts have the same size, window count and meaningful slots.
AMBREL_EXPORT bool IsSame(const tagSplitInfo& a, const tagSplitInfo& b);

} // namespace SplitLayout
