#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace host::media {

/// Shared objects by id. Callable from any thread; an unknown id gives null.
template <typename T>
class Table
{
public:
    using Entries = std::map<long, std::shared_ptr<T>>;

    void Add(long id, std::shared_ptr<T> entry)
    {
        const std::lock_guard lock(m_mutex);
        m_entries.emplace(id, std::move(entry));
    }

    std::shared_ptr<T> Find(long id) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_entries.find(id);
        return found == m_entries.end() ? nullptr : found->second;
    }

    std::shared_ptr<T> Take(long id)
    {
        const std::lock_guard lock(m_mutex);
        auto node = m_entries.extract(id);
        return node ? std::move(node.mapped()) : nullptr;
    }

    Entries All() const
    {
        const std::lock_guard lock(m_mutex);
        return m_entries;
    }

private:
    mutable std::mutex m_mutex;
    Entries m_entries;
};

} // namespace host::media
