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

#include "ULVOLogic/DeviceTypes.h"
#include "ULVOModel/GroupTreeModel.h"

namespace ULVOComponent {

void GroupTreeCtrl::SetModel(ULVOModel::ACSGroupTreeModel* model)
{
    m_model = model;
    setModel(model);
    setHeaderHidden(true);
    Refill();
}

void GroupTreeCtrl::AddChannelWhiteList(int unitType)
{
    m_unitTypes.insert(unitType);
    Refill();
}

void GroupTreeCtrl::SetDragDropMode(int mode)
{
    setDragEnabled(mode == 1);
    setDragDropMode(mode == 1 ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
}

void GroupTreeCtrl::HideNodeDevice(const std::set<qint64>& deviceIds)
{
    m_hidden = deviceIds;
    Refill();
}

void GroupTreeCtrl::SetTreeStyleSheet(const QString& tree, const QString& items)
{
    setStyleSheet(tree == items ? tree : tree + items);
}

void GroupTreeCtrl::Refill()
{
    if (!m_model)
        return;
    std::set<int> shown = m_unitTypes;
    shown.insert(UnitType::Video);
    shown.insert(UnitType::Door);
    m_model->Rebuild(shown, m_hidden);
    expandAll();
}

} // namespace ULVOComponent
