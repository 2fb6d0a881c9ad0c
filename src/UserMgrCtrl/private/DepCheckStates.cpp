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

void DepCheckStates::SetCheckState(QStandardItem* item) const
{
    if (!item)
        return;
    // Each child is asked whether it is shown, rather than collecting everything shown below, so that a change
    // deep in a large tree costs the number of children on the way up.
    bool allChecked = true;
    bool allUnchecked = true;
    bool partial = false;
    for (int row = 0; row < item->rowCount() && (allChecked || allUnchecked); ++row) {
        const QStandardItem* child = item->child(row);
        if (!child || !m_shown(*child))
            continue;
        switch (child->checkState()) {
        case Qt::Checked:
            allUnchecked = false;
            break;
        case Qt::PartiallyChecked:
            partial = true;
            allChecked = false;
            break;
        case Qt::Unchecked:
            allChecked = false;
            break;
        }
    }
    Qt::CheckState state = Qt::PartiallyChecked;
    if (partial)
        state = Qt::PartiallyChecked;
    else if (allChecked)
        state = Qt::Checked;
    else if (allUnchecked)
        state = Qt::Unchecked;
    if (item->checkState() != state)
        item->setCheckState(state);
}

void DepCheckStates::UpdateDepCheckState(QStandardItem* item) const
{
    if (!item || Kind(*item) != kDepartment)
        return;
    bool noneChecked = true;
    bool allChecked = true;
    bool partial = false;
    for (int row = 0; row < item->rowCount() && (allChecked || noneChecked); ++row) {
        const QStandardItem* child = item->child(row);
        if (!child)
            continue;
        switch (child->checkState()) {
        case Qt::Checked:
            noneChecked = false;
            break;
        case Qt::PartiallyChecked:
            partial = true;
            allChecked = false;
            break;
        case Qt::Unchecked:
            allChecked = false;
            break;
        }
    }
    Qt::CheckState state = Qt::PartiallyChecked;
    if (partial)
        state = Qt::PartiallyChecked;
    else if (noneChecked)
        state = Qt::Unchecked;
    else if (allChecked)
        state = Qt::Checked;
    item->setCheckState(state);
}

} // namespace Ambrel
