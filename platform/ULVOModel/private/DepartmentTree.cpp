/*
 * Holds the departments in a hash map by id, linked both ways: parent ids lead up, child lists
 * lead down from the top-level list. Build comes first and resets the person counts; Count then
 * climbs the parents to add persons. Levels, Subtree and Remove go down the child lists. A pointer
 * from Find stays good while other departments are added, but not after its own is removed or
 * Build runs again.
 */
#include "ULVOModel/private/DepartmentTree.h"

#include <algorithm>

namespace ULVOModel {

void DepartmentTree::Build(std::vector<Row> rows)
{
    m_entries.clear();
    m_top.clear();
    m_total = 0;
    for (Row& row : rows) {
        Entry entry;
        entry.record = std::move(row.record);
        entry.parentId = row.parentId;
        const quint32 id = entry.record.id;
        // Of two rows with the same id the first is kept, as emplace does not overwrite.
        m_entries.emplace(id, std::move(entry));
    }
    std::vector<quint32> ids;
    ids.reserve(m_entries.size());
    for (const auto& [id, entry] : m_entries)
        ids.push_back(id);
    // The hash map has no order of its own; sorting here is what puts the child lists and the top
    // level in id order.
    std::sort(ids.begin(), ids.end());
    for (quint32 id : ids) {
        Entry& entry = m_entries[id];
        const auto parent = m_entries.find(entry.parentId);
        if (entry.parentId != 0 && parent != m_entries.end() && entry.parentId != id) {
            parent->second.children.push_back(id);
        } else {
            // Clearing the parent id matters to Count, which ends its climb at 0. A row 5 whose
            // parent 9 is not stored becomes a top-level department here.
            entry.parentId = 0;
            m_top.push_back(id);
        }
    }
    // Levels from the top down.
    std::vector<quint32> walk = m_top;
    for (quint32 id : walk)
        m_entries[id].record.level = 1;
    // The list grows while it is walked, hence the index in place of iterators. With 3 below 1 and
    // 7 below 3 it becomes 1, 3, 7 and gives them levels 1, 2 and 3.
    for (size_t at = 0; at < walk.size(); ++at) {
        const Entry& entry = m_entries[walk[at]];
        for (quint32 child : entry.children) {
            m_entries[child].record.level = entry.record.level + 1;
            walk.push_back(child);
        }
    }
}

void DepartmentTree::Count(quint32 departmentId, int delta)
{
    auto entry = m_entries.find(departmentId);
    if (entry == m_entries.end())
        return;
    entry->second.ownPersons += delta;
    m_total += delta;
    // With 7 below 3 below 1, a delta of 2 for 7 raises allPersons of 7, 3 and 1, but ownPersons
    // of 7 alone. The guard ends the climb if stored parents form a loop.
    for (int guard = 0; entry != m_entries.end() && guard <= static_cast<int>(m_entries.size()); ++guard) {
        entry->second.allPersons += delta;
        if (entry->second.parentId == 0)
            break;
        entry = m_entries.find(entry->second.parentId);
    }
}

const Department_NodeInfo_t* DepartmentTree::Find(quint32 id) const
{
    const auto entry = m_entries.find(id);
    return entry == m_entries.end() ? nullptr : &entry->second.record;
}

bool DepartmentTree::Add(quint32 id, quint32 parentId, const QString& name)
{
    const auto parent = m_entries.find(parentId);
    // Tested before anything changes, so a refused call leaves the tree as it was.
    if (parentId != 0 && parent == m_entries.end())
        return false;
    Entry entry;
    entry.record.id = id;
    entry.record.name = name;
    entry.record.level = parentId == 0 ? 1 : parent->second.record.level + 1;
    entry.parentId = parentId;
    (parentId == 0 ? m_top : parent->second.children).push_back(id);
    // The insertion comes last because it may rehash the map, which would invalidate the `parent`
    // iterator used above.
    m_entries.emplace(id, std::move(entry));
    return true;
}

void DepartmentTree::Rename(quint32 id, const QString& name)
{
    if (const auto entry = m_entries.find(id); entry != m_entries.end())
        entry->second.record.name = name;
}

std::vector<quint32> DepartmentTree::Subtree(quint32 id) const
{
    if (!m_entries.count(id))
        return {};
    // The list is both the result and the queue: each department found appends its children, so
    // parents come before their children.
    std::vector<quint32> all{id};
    for (size_t at = 0; at < all.size(); ++at) {
        const auto entry = m_entries.find(all[at]);
        if (entry != m_entries.end())
            all.insert(all.end(), entry->second.children.begin(), entry->second.children.end());
    }
    return all;
}

void DepartmentTree::Remove(quint32 id)
{
    const auto entry = m_entries.find(id);
    if (entry == m_entries.end())
        return;
    // The ids are gathered before anything is erased, since the child lists vanish with their
    // entries.
    const std::vector<quint32> doomed = Subtree(id);
    const quint32 parentId = entry->second.parentId;
    const auto parent = m_entries.find(parentId);
    if (parentId == 0 || parent != m_entries.end()) {
        auto& siblings = parentId == 0 ? m_top : parent->second.children;
        // Unlinks only the department itself; those below it are listed under parents that are
        // erased too.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    }
    for (quint32 department : doomed)
        m_entries.erase(department);
}

std::vector<quint32> DepartmentTree::Children(quint32 id) const
{
    if (id == 0)
        return m_top;
    const auto entry = m_entries.find(id);
    return entry == m_entries.end() ? std::vector<quint32>{} : entry->second.children;
}

int DepartmentTree::AllPersons(quint32 id) const
{
    const auto entry = m_entries.find(id);
    return entry == m_entries.end() ? 0 : entry->second.allPersons;
}

} // namespace ULVOModel
