#pragma once

#include "VeskGUI/VeskViews.h"

#include <set>
#include <vector>

class QStandardItem;

namespace ULVOLogic {
class IDeviceManager;
}
namespace ULVOModel {
class GroupTreeModel;
}

namespace ULVOComponent {

/// A tree of groups, devices and channels over a QStandardItemModel, normally a ULVOModel::GroupTreeModel. It hides
/// the nodes that its owner names and those that its filters leave out, and keeps them hidden as the model changes.
/// GUI thread only.
class GroupTreeCtrl : public VeskGUI::VeskTreeView
{
    Q_OBJECT
public:
    explicit GroupTreeCtrl(QWidget* parent = nullptr);

    /// Without a model of its own yet, the tree makes one over these devices.
    void SetDeviceManager(ULVOLogic::IDeviceManager* manager);
    /// The model is borrowed.
    void SetModel(QAbstractItemModel* model);

    /// Each call names every channel, respectively device, that is to be hidden; the others are shown again.
    void HideNodeChannel(const std::set<qint64>& channelIds);
    void HideNodeDevice(const std::set<qint64>& deviceIds);
    const std::set<qint64>& HiddenChannels() const { return m_hiddenChannels; }
    const std::set<qint64>& HiddenDevices() const { return m_hiddenDevices; }

    void SetFilterUnknownDevice(bool filter);
    void SetFilterUnknownChannel(bool filter);
    void SetFilterOfflineDevice(bool filter);
    /// Once a type is added, devices of other types are hidden.
    void AddDeviceWhiteList(int deviceType);
    /// Once a unit type is added, only channels of the added types, video channels and doors are shown.
    void AddChannelWhiteList(int unitType);
    /// The tree's style sheet and that of its items, set together.
    void SetTreeStyleSheet(const QString& tree, const QString& items);
    void SetSortType(int sort);
    /// 1 lists the devices at the top, without organisations.
    void SetTopDevice(int top);
    /// This tree shows no maps, so there are none to hide.
    void HideNodeEmap(bool) {}
    void EnableCheckBox(bool enable);
    /// A QAbstractItemView::DragDropMode value.
    void SetDragDropMode(int mode);

    /// The item behind an index of this tree; null for none.
    QStandardItem* GetItem(const QModelIndex& index) const;
    /// Whether the tree shows the item's row, its parents aside.
    bool IsNodeShown(const QStandardItem* item) const;

    /// Appends the items that are fully checked, each parent before its children.
    void GetAllCheckedItem(std::vector<QStandardItem*>& items) const;

signals:
    void SignalModelChanged();

protected:
    /// The model that the tree would make for itself.
    virtual int OwnModelType() const;

private:
    bool Filtered(const QStandardItem& item) const;
    bool ShouldHide(const QStandardItem& item) const;
    void Apply(const std::set<qint64>& before, const std::set<qint64>& after, bool channels);
    void ApplyAll(const QModelIndex& parent);
    void ApplyRow(QStandardItem* item);

    ULVOLogic::IDeviceManager* m_manager = nullptr;
    ULVOModel::GroupTreeModel* m_ownModel = nullptr;
    std::set<qint64> m_hiddenChannels;
    std::set<qint64> m_hiddenDevices;
    std::set<int> m_whiteList;
    std::set<int> m_channelWhiteList;
    bool m_filterUnknownDevice = false;
    bool m_filterUnknownChannel = false;
    bool m_filterOffline = false;
    bool m_checkBoxes = false;
    int m_sort = 0;
    int m_top = 0;
};

/// The channels by region: organisations and their video channels.
class RegionTreeCtrl : public GroupTreeCtrl
{
    Q_OBJECT
public:
    using GroupTreeCtrl::GroupTreeCtrl;

protected:
    int OwnModelType() const override;
};

} // namespace ULVOComponent
