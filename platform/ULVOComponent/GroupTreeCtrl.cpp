#include "ULVOComponent/GroupTreeCtrl.h"

#include <QStandardItemModel>

namespace ULVOComponent {
namespace {

void CollectChecked(const QStandardItem& parent, std::vector<QStandardItem*>& items)
{
    for (int row = 0; row < parent.rowCount(); ++row) {
        QStandardItem* item = parent.child(row);
        if (!item)
            continue;
        if (item->checkState() == Qt::Checked)
            items.push_back(item);
        CollectChecked(*item, items);
    }
}

} // namespace

void GroupTreeCtrl::GetAllCheckedItem(std::vector<QStandardItem*>& items) const
{
    if (const auto* standardModel = qobject_cast<QStandardItemModel*>(model()))
        CollectChecked(*standardModel->invisibleRootItem(), items);
}

} // namespace ULVOComponent
