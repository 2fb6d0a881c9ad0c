#pragma once

#include "VeskPluginAPI/SplitRecords.h"

#include <QLine>
#include <QPoint>
#include <QSize>

#include <vector>

/// One inner grid line of one cell length, in grid-line numbers.
struct tagCustomLine
{
    bool bVertical = false; ///< on a column line
    bool bShow = false;     ///< a border between two windows, not a line inside a merged window
    bool bSelect = false;   ///< part of the current proposal
    QLine line;
};

namespace SplitLayout {

/// The merge-and-split editing of one layout of at most 8 x 8 cells, without a widget: pointing at an inner line
/// proposes to merge the windows on both sides or to split a merged window along it, and a press carries the
/// proposal out. Pixel positions come from the size the owner gives. GUI thread only.
class SplitEditModel
{
public:
    static constexpr int kMaxLines = 8;
    static constexpr int kHitTolerance = 5; ///< pixels on each side of a line

    struct CombineInfo
    {
        QPoint topLeft;     ///< (x1, y1)
        QPoint bottomRight; ///< (x2, y2)
    };

    struct DivideInfo
    {
        bool bVertical = false; ///< the split runs along a column line
        CombineInfo first;      ///< above or left of the split line
        CombineInfo second;
    };

    /// Whether the editor takes this layout: within bounds and at most 8 x 8. The empty layout passes.
    static bool Accepts(const tagSplitInfo& layout);

    /// Takes a layout that `Accepts`, and forgets any proposal and the state before the last change; false, with
    /// nothing changed, for any other.
    bool Load(const tagSplitInfo& layout);
    /// Writes the layout with its slots beyond the grid zeroed; false, with `out` untouched, before a layout was
    /// loaded.
    bool Store(tagSplitInfo& out) const;
    int EnabledCount() const;

    /// The pixel size the grid fills; the proposal is kept, its lines merely move.
    void SetSize(QSize size);

    /// Leaves any proposal and may enter one for the point. Nothing happens in a grid without inner lines.
    void Point(QPoint pixel);
    /// Carries out the proposal, or undoes or redoes the last change when the pointer has not moved since. True when
    /// the windows changed.
    bool Press();

    // Each answers whether it changed the grid; none goes below 1 or above 8 lines.
    bool AddRow();
    bool SubRow();
    bool AddCol();
    bool SubCol();

    int Rows() const { return m_nRow; }
    int Columns() const { return m_nCol; }
    const std::vector<tagCustomLine>& Lines() const { return m_vecLines; }
    const std::vector<tagCustomWnd>& Windows() const { return m_vecWnds; }
    bool CanCombine() const { return m_bCanCombine; }
    bool CanSplit() const { return m_bCanSplit; }
    const CombineInfo& Combination() const { return m_combineInfo; }
    const DivideInfo& Division() const { return m_divideInfo; }

    /// The pixel position of a grid point, from the widget size last given.
    QPoint PixelOf(QPoint gridPoint) const;

private:
    void MakeCustomLines();
    void MakePositions();
    void ForgetProposal();
    void ForgetHistory();
    QLine FindSelectLine(QPoint pixel) const;
    tagCustomLine* FindLine(const QLine& line);
    /// The slots of the windows on both sides of a segment, or -1 each when there are not two.
    std::pair<int, int> FindAdjoinWnd(const QLine& line, bool shown) const;
    void ProposeCombine(int a, int b);
    void ProposeSplit(const QLine& segment, int a);
    void CombineCustomWnd(const CombineInfo& rect);
    void SplitCustomWnd(const DivideInfo& parts);
    void UnifyCombines();

    QSize m_size;
    int m_nRow = 1;
    int m_nCol = 1;
    int m_rowPos[kMaxLines + 1] = {};
    int m_colPos[kMaxLines + 1] = {};
    std::vector<tagCustomLine> m_vecLines;
    std::vector<QLine> m_vecRelationLines;
    std::vector<tagCustomWnd> m_vecWnds;
    std::vector<tagCustomWnd> m_vecPrevWnds;
    bool m_bCanCombine = false;
    CombineInfo m_combineInfo;
    bool m_bCanSplit = false;
    DivideInfo m_divideInfo;
};

} // namespace SplitLayout
