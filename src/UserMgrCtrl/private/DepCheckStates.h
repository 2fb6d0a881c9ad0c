#pragma once

#include <functional>

class QStandardItem;

namespace Ambrel {

/// Keeps the check states of a department tree consistent: a department's state goes down to what is below it,
/// and departments above a change are recomputed from their children. Items are told apart by the kind in their
/// item data 1058: 0 a department, 1 a person; others are left alone. Works on the items only, without a view.
/// GUI thread only.
class DepCheckStates
{
public:
    static constexpr int kDepartment = 0;
    static constexpr int kPerson = 1;

    /// Whether the view shows an item; only shown children count when a parent is recomputed.
    using Shown = std::function<bool(const QStandardItem&)>;

    explicit DepCheckStates(Shown shown);

    static int Kind(const QStandardItem& item);

    /// A department passes the state to everything below that is not in it yet, then recomputes those above it;
    /// a person takes the state and, unless `skipParents`, recomputes those above it.
    void UpdateSelectedState(QStandardItem* item, bool checked, bool skipParents) const;
    /// Gives everything below a department the state, recomputing nothing.
    void UpdateSelectedStateEx(QStandardItem* item, bool checked) const;
    /// Recomputes every department above the item, nearest first.
    void SetParentCheckState(int kind, QStandardItem* item) const;
    /// From the shown children: partly checked if any is, else checked if all are (or none is shown), else
    /// unchecked if none is, else partly checked.
    void SetCheckState(QStandardItem* item) const;
    /// The same from all children, for a department only; one without children becomes unchecked.
    void UpdateDepCheckState(QStandardItem* item) const;

private:
    Shown m_shown;
};

} // namespace Ambrel
