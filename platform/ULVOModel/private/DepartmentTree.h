#pragma once

#include "ULVOModel/Department.h"

#include <unordered_map>
#include <vector>

namespace ULVOModel {

/// The departments as a tree, with each one's level and the persons in it and below it. A plain value without a
/// lock: its owner guards it and writes the database.
class DepartmentTree
{
public:
    struct Row
    {
        Department_NodeInfo_t record;
        quint32 parentId = 0;
    };

    /// Starts again from stored rows. A parent that is missing, or the department itself, makes a top-level one;
    /// children are kept in id order. A loop in the stored parents stays unreached and keeps level 0.
    void Build(std::vector<Row> rows);
    /// Adds `delta` persons to the department and to those above it; nothing for an unknown department.
    void Count(quint32 departmentId, int delta);

    /// Null for an unknown department.
    const Department_NodeInfo_t* Find(quint32 id) const;
    /// Below a known parent, or at the top for 0; false for an unknown parent.
    bool Add(quint32 id, quint32 parentId, const QString& name);
    void Rename(quint32 id, const QString& name);
    /// The department and every department below it, the department first; empty for an unknown one.
    std::vector<quint32> Subtree(quint32 id) const;
    /// Forgets the department and every department below it.
    void Remove(quint32 id);

    /// The direct sub-departments in id order; those of the top level for 0, nothing for an unknown one.
    std::vector<quint32> Children(quint32 id) const;
    /// The persons of the department and of every department below it.
    int AllPersons(quint32 id) const;
    /// Every person in a department.
    int Total() const { return m_total; }

    template <typename Visit>
    void ForEach(Visit visit) const
    {
        for (const auto& [id, entry] : m_entries)
            visit(id, entry.record);
    }

private:
    struct Entry
    {
        Department_NodeInfo_t record;
        quint32 parentId = 0;
        std::vector<quint32> children;
        int ownPersons = 0;
        int allPersons = 0; ///< With those of every department below.
    };

    std::unordered_map<quint32, Entry> m_entries;
    std::vector<quint32> m_top;
    int m_total = 0;
};

} // namespace ULVOModel
