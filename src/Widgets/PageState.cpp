#include "Widgets/PageState.h"

namespace Ambrel {

bool PageState::SetCount(int count, int perPage)
{
    m_count = count;
    if (count < 0) {
        m_total = m_current = 1;
        return false;
    }
    // A page size of 0 is passing: the owner sees it while the choices are replaced.
    if (perPage < 1)
        return false;
    const int pages = count == 0 ? 1 : (count - 1) / perPage + 1;
    if (pages == m_total)
        return false;
    m_total = pages;
    if (m_current <= m_total)
        return false;
    m_current = m_total;
    return true;
}

void PageState::SetTotal(int total)
{
    if (HasCount())
        return;
    m_total = total < 1 ? 1 : total;
    m_current = 1;
}

bool PageState::MoveTo(int page)
{
    if (!Contains(page) || page == m_current)
        return false;
    m_current = page;
    return true;
}

} // namespace Ambrel
