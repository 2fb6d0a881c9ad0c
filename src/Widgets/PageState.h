#pragma once

#include "Common/Export.h"

namespace Ambrel {

/// Where a paging bar stands: a current page between 1 and a total of at least 1, and optionally the number of
/// records the pages hold. A plain value; changes report whether they changed the current page.
class AMBREL_EXPORT PageState
{
public:
    int Total() const { return m_total; }
    int Current() const { return m_current; }
    /// Negative while no count is set.
    int Count() const { return m_count; }
    bool HasCount() const { return m_count >= 0; }

    /// Recomputes the pages from the count; a negative count forgets it and leaves one page. While the page size
    /// is below 1 the count is only stored. True when the current page had to move because the total shrank.
    bool SetCount(int count, int perPage);
    /// Ignored once a count is set; a total below 1 is 1. The current page becomes 1.
    void SetTotal(int total);
    /// False, changing nothing, for a page outside 1 to the total or the current one.
    bool MoveTo(int page);
    bool Previous() { return MoveTo(m_current - 1); }
    bool Next() { return MoveTo(m_current + 1); }
    bool First() { return MoveTo(1); }
    bool Last() { return MoveTo(m_total); }
    bool Contains(int page) const { return page >= 1 && page <= m_total; }

private:
    int m_total = 1;
    int m_current = 1;
    int m_count = -1;
};

} // namespace Ambrel
