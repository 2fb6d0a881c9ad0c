#include "UserMgrCtrl/private/DepCheckStates.h"

#include "ULVOModel/DepTreeModel.h"

#include <QStandardItem>

namespace Ambrel {

DepCheckStates::DepCheckStates(Shown shown)
    : m_shown(std::move(shown))
{}

int DepCheckStates::Kind(const QStandardItem& item)
{
    return item.data(ULVOModel::DepTreeRole::LevelOrKind).toInt();
}

void DepCheckStates::UpdateSelectedState(QStandardItem* item, bool checked, bool skipParents) const
{
    if (!item)
        return;
    const Qt::CheckState target = checked ? Qt::Checked : Qt::Unchecked;
    switch (Kind(*item)) {
    case kDepartment:
        for (int row = 0; row < item->rowCount(); ++row) {
            QStandardItem* child = item->child(row);
            if (!child || child->checkState() == target)
                continue;
            child->setCheckState(target);
            UpdateSelectedState(child, checked, skipParents);
        }
        // A sub-department recomputes this one while later children still have their old state; all of them
        // have the new one now, and so has this department.
        item->setCheckState(target);
        SetParentCheckState(kDepartment, item);
        break;
    case kPerson:
        item->setCheckState(target);
        if (!skipParents)
            SetParentCheckState(kPerson, item);
        break;
    default:
        break;
    }
}

void DepCheckStates::UpdateSelectedStateEx(QStandardItem* item, bool checked) const
{
    if (!item)
        return;
    const Qt::CheckState target = checked ? Qt::Checked : Qt::Unchecked;
    switch (Kind(*item)) {
    case kDepartment:
        for (int row = 0; row < item->rowCount(); ++row) {
            if (QStandardItem* child = item->child(row)) {
                child->setCheckState(target);
                UpdateSelectedStateEx(child, checked);
            }
        }
        break;
    case kPerson:
        item->setCheckState(target);
        break;
    default:
        break;
    }
}

void DepCheckStates::SetParentCheckState(int, QStandardItem* item) const
{
    for (QStandardItem* parent = item ? item->parent() : nullptr; parent; parent = parent->parent())
        SetCheckState(parent);
}

namespace {

/// What the children of a department hold. The scan stops once some child is checked and some is not, which
/// settles every rule below whatever the later children hold, but for a partly checked one among them.
struct ChildStates
{
    bool allChecked = true;
    bool noneChecked = true;
    bool partial = false;
};

ChildStates Scan(const QStandardItem& item, const DepCheckStates::Shown* shown)
{
    ChildStates states;
    for (int row = 0; row < item.rowCount() && (states.allChecked || states.noneChecked); ++row) {
        const QStandardItem* child = item.child(row);
        if (!child || (shown && !(*shown)(*child)))
            continue;
        switch (child->checkState()) {
        case Qt::Checked:
            states.noneChecked = false;
            break;
        case Qt::PartiallyChecked:
            states.partial = true;
            states.allChecked = false;
            break;
        case Qt::Unchecked:
            states.allChecked = false;
            break;
        }
    }
    return states;
}

} // namespace

void DepCheckStates::SetCheckState(QStandardItem* item) const
{
    if (!item)
        return;
    // Each child is asked whether it is shown, rather than collecting everything shown below, so that a change
    // deep in a large tree costs the number of children on the way up.
    const ChildStates states = Scan(*item, &m_shown);
    Qt::CheckState state = Qt::PartiallyChecked;
    if (states.partial)
        state = Qt::PartiallyChecked;
    else if (states.allChecked)
        state = Qt::Checked;
    else if (states.noneChecked)
        state = Qt::Unchecked;
    if (item->checkState() != state)
        item->setCheckState(state);
}

void DepCheckStates::UpdateDepCheckState(QStandardItem* item) const
{
    if (!item || Kind(*item) != kDepartment)
        return;
    const ChildStates states = Scan(*item, nullptr);
    Qt::CheckState state = Qt::PartiallyChecked;
    if (states.partial)
        state = Qt::PartiallyChecked;
    else if (states.noneChecked)
        state = Qt::Unchecked;
    else if (states.allChecked)
        state = Qt::Checked;
    item->setCheckState(state);
}

} // namespace Ambrel
