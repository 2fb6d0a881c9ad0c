#pragma once

#include <QTreeView>

#include <set>
#include <vector>

class QStandardItem;

namespace ULVOLogic {
class IDeviceManager;
}
namespace ULVOModel {
class ACSGroupTreeModel;
}

namespace ULVOComponent {

/// A tree of groups, devices and channels over a QStandardItemModel. Over an access-control tree model it shows
/// the devices that are not hidden, with their video channels, doors and the channel kinds let in. GUI thread only.
class GroupTreeCtrl : public QTreeView
{
    Q_OBJECT

public:
    using QTreeView::QTreeView;

    /// Appends the items that are fully checked, each parent before its children.
    void GetAllCheckedItem(std::vector<QStandardItem*>& items) const;

    void SetDeviceManager(ULVOLogic::IDeviceManager* devices) { m_devices = devices; }
    /// The model is borrowed; the tree fills it.
    void SetModel(ULVOModel::ACSGroupTreeModel* model);
    /// Map nodes are not part of this tree; the call is kept for callers that hide them.
    void HideNodeEmap(bool hide) { m_hideEmaps = hide; }
    void AddChannelWhiteList(int unitType);
    /// 1 lets nodes be dragged out, 0 does not.
    void SetDragDropMode(int mode);
    void HideNodeDevice(const std::set<qint64>& deviceIds);
    void SetTreeStyleSheet(const QString& tree, const QString& items);

private:
    void Refill();

    ULVOLogic::IDeviceManager* m_devices = nullptr;
    ULVOModel::ACSGroupTreeModel* m_model = nullptr;
    std::set<int> m_unitTypes;
    std::set<qint64> m_hidden;
    bool m_hideEmaps = false;
};

} // namespace ULVOComponent
