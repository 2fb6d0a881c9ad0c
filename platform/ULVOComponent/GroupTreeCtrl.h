#pragma once

#include <QTreeView>

#include <vector>

class QStandardItem;

namespace ULVOComponent {

/// A tree of groups, devices and channels over a QStandardItemModel.
class GroupTreeCtrl : public QTreeView
{
    Q_OBJECT

public:
    using QTreeView::QTreeView;

    /// Appends the items that are fully checked, each parent before its children.
    void GetAllCheckedItem(std::vector<QStandardItem*>& items) const;
};

} // namespace ULVOComponent
