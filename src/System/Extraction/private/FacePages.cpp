#include "System/Extraction/private/FacePages.h"

#include <algorithm>

namespace Ambrel {

FacePages::~FacePages()
{
    for (Record* page : m_queued)
        delete[] page;
}

FacePages::Record* FacePages::Copy(const Record* records, int count)
{
    auto page = std::make_unique<Record[]>(static_cast<size_t>(std::max(1, count)));
    if (count > 0)
        std::copy(records, records + count, page.get());
    const std::lock_guard lock(m_mutex);
    m_queued.insert(page.get());
    return page.release();
}

std::unique_ptr<FacePages::Record[]> FacePages::Take(Record* records)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queued.erase(records);
    }
    return std::unique_ptr<Record[]>(records);
}

} // namespace Ambrel
