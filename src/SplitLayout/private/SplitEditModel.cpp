#include "SplitLayout/private/SplitEditModel.h"

#include <algorithm>
#include <cmath>

namespace SplitLayout {
namespace {

using CombineInfo = SplitEditModel::CombineInfo;

CombineInfo RectOf(const tagCustomWnd& slot)
{
    return {{slot.x1, slot.y1}, {slot.x2, slot.y2}};
}

bool SameRect(const tagCustomWnd& a, const tagCustomWnd& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

/// Whether the segment lies on the degenerate line from `from` to `to`.
bool LiesOn(const QLine& segment, QPoint from, QPoint to)
{
    return segment.x1() >= from.x() && segment.y1() >= from.y() && segment.x2() <= to.x() && segment.y2() <= to.y();
}

bool LiesOnEdge(const QLine& segment, const CombineInfo& rect)
{
    const QPoint topLeft = rect.topLeft;
    const QPoint bottomRight = rect.bottomRight;
    const QPoint topRight(bottomRight.x(), topLeft.y());
    const QPoint bottomLeft(topLeft.x(), bottomRight.y());
    return LiesOn(segment, topLeft, topRight) || LiesOn(segment, bottomLeft, bottomRight) ||
           LiesOn(segment, topLeft, bottomLeft) || LiesOn(segment, topRight, bottomRight);
}

bool Contains(const CombineInfo& rect, QPoint point)
{
    return point.x() >= rect.topLeft.x() && point.x() <= rect.bottomRight.x() && point.y() >= rect.topLeft.y() &&
           point.y() <= rect.bottomRight.y();
}

CombineInfo Bounding(const CombineInfo& a, const CombineInfo& b)
{
    return {{std::min(a.topLeft.x(), b.topLeft.x()), std::min(a.topLeft.y(), b.topLeft.y())},
            {std::max(a.bottomRight.x(), b.bottomRight.x()), std::max(a.bottomRight.y(), b.bottomRight.y())}};
}

bool operator==(const CombineInfo& a, const CombineInfo& b)
{
    return a.topLeft == b.topLeft && a.bottomRight == b.bottomRight;
}

int Position(double extent, int lines, int line)
{
    return static_cast<int>(extent / lines * line + 0.5);
}

} // namespace

bool SplitEditModel::Accepts(const tagSplitInfo& layout)
{
    return IsWithinBounds(layout) && layout.row >= 0 && layout.row <= kMaxLines && layout.col >= 0 &&
           layout.col <= kMaxLines;
}

bool SplitEditModel::Load(const tagSplitInfo& layout)
{
    if (!Accepts(layout))
        return false;
    m_nRow = layout.row;
    m_nCol = layout.col;
    m_vecWnds.assign(layout.wnd, layout.wnd + SlotCount(layout));
    ForgetHistory();
    MakeCustomLines();
    return true;
}

bool SplitEditModel::Store(tagSplitInfo& out) const
{
    const int cellCount = m_nRow * m_nCol;
    if (static_cast<int>(m_vecWnds.size()) < cellCount)
        return false;
    out = tagSplitInfo::Zeroed();
    out.row = m_nRow;
    out.col = m_nCol;
    std::copy_n(m_vecWnds.begin(), cellCount, out.wnd);
    out.count =
        static_cast<int>(std::count_if(out.wnd, out.wnd + cellCount, [](const tagCustomWnd& s) { return s.enable; }));
    return true;
}

int SplitEditModel::EnabledCount() const
{
    const auto cellCount = std::min<std::size_t>(m_vecWnds.size(), std::max(0, m_nRow * m_nCol));
    return static_cast<int>(std::count_if(m_vecWnds.begin(), m_vecWnds.begin() + cellCount,
                                          [](const tagCustomWnd& s) { return s.enable; }));
}

void SplitEditModel::SetSize(QSize size)
{
    m_size = size;
    MakePositions();
}

QPoint SplitEditModel::PixelOf(QPoint gridPoint) const
{
    if (m_nRow < 1 || m_nCol < 1)
        return {};
    return {Position(m_size.width(), m_nCol, gridPoint.x()), Position(m_size.height(), m_nRow, gridPoint.y())};
}

void SplitEditModel::MakePositions()
{
    std::fill(std::begin(m_rowPos), std::end(m_rowPos), 0);
    std::fill(std::begin(m_colPos), std::end(m_colPos), 0);
    for (int r = 0; m_nRow > 0 && r <= m_nRow; ++r)
        m_rowPos[r] = Position(m_size.height(), m_nRow, r);
    for (int c = 0; m_nCol > 0 && c <= m_nCol; ++c)
        m_colPos[c] = Position(m_size.width(), m_nCol, c);
}

void SplitEditModel::MakeCustomLines()
{
    m_vecLines.clear();
    MakePositions();
    if (static_cast<int>(m_vecWnds.size()) < m_nRow * m_nCol)
        return;
    const auto shown = [&](const QLine& segment, int cell) {
        return LiesOnEdge(segment, RectOf(m_vecWnds[m_vecWnds[cell].combine]));
    };
    for (int r = 1; r < m_nRow; ++r) {
        for (int c = 0; c < m_nCol; ++c) {
            const QLine segment(c, r, c + 1, r);
            m_vecLines.push_back({false, shown(segment, r * m_nCol + c), false, segment});
        }
    }
    for (int c = 1; c < m_nCol; ++c) {
        for (int r = 0; r < m_nRow; ++r) {
            const QLine segment(c, r, c, r + 1);
            m_vecLines.push_back({true, shown(segment, r * m_nCol + c), false, segment});
        }
    }
}

void SplitEditModel::ForgetProposal()
{
    for (tagCustomLine& line : m_vecLines)
        line.bSelect = false;
    m_vecRelationLines.clear();
    m_bCanCombine = m_bCanSplit = false;
}

void SplitEditModel::ForgetHistory()
{
    // A press after a new layout or size must not restore cellCount of another grid.
    ForgetProposal();
    m_vecPrevWnds.clear();
}

QLine SplitEditModel::FindSelectLine(QPoint pixel) const
{
    const int x = pixel.x();
    const int y = pixel.y();
    for (int r = 1; r < m_nRow; ++r) {
        if (y < m_rowPos[r] - kHitTolerance || y > m_rowPos[r] + kHitTolerance)
            continue;
        for (int c = 1; c <= m_nCol; ++c) {
            if (m_colPos[c - 1] <= x && x <= m_colPos[c])
                return {c - 1, r, c, r};
        }
    }
    for (int c = 1; c < m_nCol; ++c) {
        if (x < m_colPos[c] - kHitTolerance || x > m_colPos[c] + kHitTolerance)
            continue;
        for (int r = 1; r <= m_nRow; ++r) {
            if (m_rowPos[r - 1] <= y && y <= m_rowPos[r])
                return {c, r - 1, c, r};
        }
    }
    return {};
}

tagCustomLine* SplitEditModel::FindLine(const QLine& line)
{
    const auto found =
        std::find_if(m_vecLines.begin(), m_vecLines.end(), [&](const tagCustomLine& l) { return l.line == line; });
    return found == m_vecLines.end() ? nullptr : &*found;
}

std::pair<int, int> SplitEditModel::FindAdjoinWnd(const QLine& line, bool shown) const
{
    const bool onRowLine = line.y1() == line.y2();
    if (!shown) {
        const int b = line.y1() * m_nCol + line.x1();
        return {onRowLine ? b - m_nCol : b - 1, b};
    }
    int found[2] = {-1, -1};
    int next = 0;
    for (int slot = 0; slot < m_nRow * m_nCol && next < 2; ++slot) {
        if (m_vecWnds[slot].enable && LiesOnEdge(line, RectOf(m_vecWnds[slot])))
            found[next++] = slot;
    }
    return next == 2 ? std::pair{found[0], found[1]} : std::pair{-1, -1};
}

void SplitEditModel::Point(QPoint pixel)
{
    ForgetProposal();
    const QLine segment = FindSelectLine(pixel);
    const tagCustomLine* hit = segment.isNull() ? nullptr : FindLine(segment);
    if (!hit)
        return;
    const auto [a, b] = FindAdjoinWnd(segment, hit->bShow);
    if (a < 0 || b < 0)
        return;
    if (hit->bShow)
        ProposeCombine(a, b);
    else
        ProposeSplit(segment, a);
    for (const QLine& relation : m_vecRelationLines) {
        if (tagCustomLine* line = FindLine(relation))
            line->bSelect = true;
    }
}

void SplitEditModel::ProposeCombine(int a, int b)
{
    CombineInfo rect = Bounding(RectOf(m_vecWnds[a]), RectOf(m_vecWnds[b]));
    for (;;) {
        for (const tagCustomLine& line : m_vecLines) {
            if (line.bShow && !LiesOnEdge(line.line, rect) && Contains(rect, line.line.p1()) &&
                Contains(rect, line.line.p2()) &&
                std::find(m_vecRelationLines.begin(), m_vecRelationLines.end(), line.line) == m_vecRelationLines.end())
                m_vecRelationLines.push_back(line.line);
        }
        CombineInfo grown = rect;
        for (const QLine& relation : m_vecRelationLines) {
            const auto [first, second] = FindAdjoinWnd(relation, true);
            if (first >= 0 && second >= 0)
                grown = Bounding(grown, Bounding(RectOf(m_vecWnds[first]), RectOf(m_vecWnds[second])));
        }
        if (grown == rect)
            break;
        rect = grown;
    }
    m_combineInfo = rect;
    m_bCanCombine = true;
}

void SplitEditModel::ProposeSplit(const QLine& segment, int a)
{
    const tagCustomWnd& window = m_vecWnds[m_vecWnds[a].combine];
    const bool onRowLine = segment.y1() == segment.y2();
    if (onRowLine) {
        const int y = segment.y1();
        m_divideInfo = {false, {{window.x1, window.y1}, {window.x2, y}}, {{window.x1, y}, {window.x2, window.y2}}};
        for (int x = window.x1; x < window.x2; ++x)
            m_vecRelationLines.emplace_back(x, y, x + 1, y);
    } else {
        const int x = segment.x1();
        m_divideInfo = {true, {{window.x1, window.y1}, {x, window.y2}}, {{x, window.y1}, {window.x2, window.y2}}};
        for (int y = window.y1; y < window.y2; ++y)
            m_vecRelationLines.emplace_back(x, y, x, y + 1);
    }
    m_bCanSplit = true;
}

bool SplitEditModel::Press()
{
    const auto setShown = [&](bool shown, bool invert) {
        for (const QLine& relation : m_vecRelationLines) {
            if (tagCustomLine* line = FindLine(relation))
                line->bShow = invert ? !line->bShow : shown;
        }
    };
    if (m_bCanCombine) {
        m_vecPrevWnds = m_vecWnds;
        CombineCustomWnd(m_combineInfo);
        setShown(false, false);
        m_bCanCombine = false;
    } else if (m_bCanSplit) {
        m_vecPrevWnds = m_vecWnds;
        SplitCustomWnd(m_divideInfo);
        setShown(true, false);
        m_bCanSplit = false;
    } else if (!m_vecRelationLines.empty() && m_vecPrevWnds.size() == m_vecWnds.size()) {
        std::swap(m_vecWnds, m_vecPrevWnds);
        setShown(false, true);
    } else {
        return false;
    }
    return true;
}

void SplitEditModel::CombineCustomWnd(const CombineInfo& rect)
{
    const int master = rect.topLeft.y() * m_nCol + rect.topLeft.x();
    for (int y = rect.topLeft.y(); y < rect.bottomRight.y(); ++y) {
        for (int x = rect.topLeft.x(); x < rect.bottomRight.x(); ++x) {
            const int cell = y * m_nCol + x;
            tagCustomWnd& slot = m_vecWnds[cell];
            slot = {cell == master ? slot.enable : false,
                    master,
                    rect.topLeft.x(),
                    rect.topLeft.y(),
                    rect.bottomRight.x(),
                    rect.bottomRight.y()};
        }
    }
}

void SplitEditModel::SplitCustomWnd(const DivideInfo& parts)
{
    for (const CombineInfo& part : {parts.first, parts.second}) {
        const int master = part.topLeft.y() * m_nCol + part.topLeft.x();
        for (int y = part.topLeft.y(); y < part.bottomRight.y(); ++y) {
            for (int x = part.topLeft.x(); x < part.bottomRight.x(); ++x)
                m_vecWnds[y * m_nCol + x] = {
                    false, master, part.topLeft.x(), part.topLeft.y(), part.bottomRight.x(), part.bottomRight.y()};
        }
        m_vecWnds[master].enable = true;
    }
}

void SplitEditModel::UnifyCombines()
{
    for (std::size_t b = 1; b < m_vecWnds.size(); ++b) {
        for (std::size_t a = 0; a < b; ++a) {
            if (SameRect(m_vecWnds[a], m_vecWnds[b])) {
                m_vecWnds[b].combine = m_vecWnds[a].combine;
                break;
            }
        }
    }
}

bool SplitEditModel::AddRow()
{
    if (m_nRow >= kMaxLines || m_nRow < 0 || m_nCol < 0)
        return false;
    const int r = m_nRow;
    for (int c = 0; c < m_nCol; ++c)
        m_vecWnds.push_back({true, r * m_nCol + c, c, r, c + 1, r + 1});
    ++m_nRow;
    ForgetHistory();
    MakeCustomLines();
    return true;
}

bool SplitEditModel::SubRow()
{
    if (m_nRow <= 1 || m_nCol < 0)
        return false;
    --m_nRow;
    m_vecWnds.resize(m_nRow * m_nCol);
    for (tagCustomWnd& slot : m_vecWnds)
        slot.y2 = std::min(slot.y2, m_nRow);
    ForgetHistory();
    MakeCustomLines();
    return true;
}

bool SplitEditModel::AddCol()
{
    if (m_nCol >= kMaxLines || m_nCol < 0 || m_nRow < 0)
        return false;
    const int n = m_nCol + 1;
    m_vecWnds.resize(m_vecWnds.size() + m_nRow);
    m_nCol = n;
    // Walking down, each cell still finds its old slot below its own index.
    for (int i = static_cast<int>(m_vecWnds.size()) - 1; i >= n - 1; --i) {
        if (i % n == n - 1) {
            m_vecWnds[i] = {true, i, n - 1, i / n, n, i / n + 1};
        } else {
            m_vecWnds[i] = m_vecWnds[i - i / n];
            m_vecWnds[i].combine = i;
        }
    }
    UnifyCombines();
    ForgetHistory();
    MakeCustomLines();
    return true;
}

bool SplitEditModel::SubCol()
{
    if (m_nCol <= 1 || m_nRow < 0)
        return false;
    const int n = m_nCol - 1;
    for (int i = n; i < m_nRow * n; ++i) {
        m_vecWnds[i] = m_vecWnds[i + i / n];
        m_vecWnds[i].combine = i;
    }
    m_vecWnds.resize(m_nRow * n);
    m_nCol = n;
    for (tagCustomWnd& slot : m_vecWnds)
        slot.x2 = std::min(slot.x2, n);
    UnifyCombines();
    ForgetHistory();
    MakeCustomLines();
    return true;
}

} // namespace SplitLayout
