#pragma once

#include "VeskPluginAPI/SplitRecords.h"

#include <QRect>

#include <array>

/// Where the windows of one split layout lie.
class LayoutGeometry
{
public:
    /// The layout must be within bounds (`SplitLayout::IsWithinBounds`).
    explicit LayoutGeometry(const tagSplitInfo& layout);

    const tagSplitInfo& Layout() const { return m_splitInfo; }

    /// The part of `area` for window `index` of `count`, grid lines included, so neighbours share an edge.
    /// Null for a window that is not in use; the whole area where it cannot be divided.
    QRect CalcWndRect(const QRect& area, int index, int count) const;

private:
    tagSplitInfo m_splitInfo;
    std::array<int, tagSplitInfo::kMaxSlots> m_nWndSlot{}; ///< Surplus windows share slot 0.
};

/// The largest rectangle of a width : height ratio in the middle of a cell; the whole cell for an empty ratio.
QRect FitCentred(QSize ratio, QSize cell);
