/*
 * Shows a tree of groups, devices and channels and hides rows by id sets, white lists and filters.
 * ShouldHide decides for a single item, ApplyRow carries the decision to the view, and ApplyAll
 * repeats it for a subtree. Every setter stores its rule first and then applies it, while the
 * connections made in SetModel do the same for rows that arrive or change later. The model is
 * either built here from a device manager or handed in from outside; hiding works on both as long
 * as it is a QStandardItemModel.
 */
#include "ULVOComponent/GroupTreeCtrl.h"

#include "ULVOLogic/DeviceTypes.h"
#include "ULVOModel/GroupTreeModel.h"

#include <QStandardItemModel>

namespace ULVOComponent {
namespace {

namespace GroupTreeNode = ULVOModel::GroupTreeNode;
namespace Role = ULVOModel::GroupTreeRole;

// Walks depth first, so a checked parent comes before its checked children. A partly checked item
// is not collected, but its children are still visited.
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

GroupTreeCtrl::GroupTreeCtrl(QWidget* parent)
    : VeskTreeView(parent)
{
    setHeaderHidden(true);
    setEditTriggers(NoEditTriggers);
}

// Read only when SetDeviceManager builds a model, so SetTopDevice has to be called before that.
int GroupTreeCtrl::OwnModelType() const
{
    return m_top == 1 ? ULVOModel::GroupTreeModel::kFlatGroupTree : ULVOModel::GroupTreeModel::kGroupTree;
}

int RegionTreeCtrl::OwnModelType() const
{
    return ULVOModel::GroupTreeModel::kRegionTree;
}

void GroupTreeCtrl::SetDeviceManager(ULVOLogic::IDeviceManager* manager)
{
    m_manager = manager;
    // A model from outside stays in use; the manager is then only remembered.
    if (model() && model() != m_ownModel)
        return;
    delete m_ownModel;
    m_ownModel = manager ? new ULVOModel::GroupTreeModel(manager, OwnModelType(), this) : nullptr;
    if (m_ownModel)
        m_ownModel->SetSortType(m_sort);
    SetModel(m_ownModel);
}

void GroupTreeCtrl::SetModel(QAbstractItemModel* newModel)
{
    // Otherwise a former model that lives on would still run the handlers connected below.
    if (QAbstractItemModel* old = model())
        disconnect(old, nullptr, this, nullptr);
    setModel(newModel);
    // The own model may be deleted only now that the view has moved to the other one.
    if (newModel && newModel != m_ownModel && m_ownModel) {
        delete m_ownModel;
        m_ownModel = nullptr;
    }
    if (auto* groups = qobject_cast<ULVOModel::GroupTreeModel*>(newModel))
        groups->SetSortType(m_sort);
    if (!newModel)
        return;
    // New rows, such as a device that was just added or changed, get the hiding in force.
    connect(newModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        for (int row = first; row <= last; ++row)
            if (QStandardItem* item = GetItem(model()->index(row, 0, parent))) {
                // A row can arrive with children already in it, so its subtree is treated as well.
                ApplyRow(item);
                ApplyAll(item->index());
            }
        emit SignalModelChanged();
    });
    connect(newModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last, const QVector<int>& roles) {
                // An empty role list means that anything may have changed. Of the rules, this
                // handler serves only the offline filter, so other changes are passed over.
                if (!m_filterOffline || (!roles.isEmpty() && !roles.contains(Role::Online)))
                    return;
                for (int row = first.row(); row <= last.row(); ++row)
                    if (QStandardItem* item = GetItem(first.sibling(row, 0)))
                        ApplyRow(item);
            });
    // A reset makes the view forget which rows were hidden.
    connect(newModel, &QAbstractItemModel::modelReset, this, [this] { ApplyAll({}); });
    ApplyAll({});
}

// Null for an invalid index and for a model that is not a QStandardItemModel; callers then leave
// the row alone.
QStandardItem* GroupTreeCtrl::GetItem(const QModelIndex& index) const
{
    const auto* standard = qobject_cast<const QStandardItemModel*>(index.model());
    return standard ? standard->itemFromIndex(index) : nullptr;
}

// Groups and other kinds of node pass. An empty white list admits all types; once it has an entry,
// a device must be on it, while video and door channels pass without being listed. Passing the
// list does not spare a channel the check for an empty name.
bool GroupTreeCtrl::Filtered(const QStandardItem& item) const
{
    const int kind = item.data(Role::Kind).toInt();
    if (kind != GroupTreeNode::Device && kind != GroupTreeNode::Channel)
        return false;
    const int type = item.data(Role::DeviceType).toInt();
    if (kind == GroupTreeNode::Device) {
        if (m_filterUnknownDevice && type == DeviceType::Unknown)
            return true;
        if (!m_whiteList.empty() && !m_whiteList.count(type))
            return true;
        return m_filterOffline && !item.data(Role::Online).toBool();
    }
    if (!m_channelWhiteList.empty()) {
        const int unit = item.data(Role::UnitType).toInt();
        if (unit != UnitType::Video && unit != UnitType::Door && !m_channelWhiteList.count(unit))
            return true;
    }
    return m_filterUnknownChannel && item.text().isEmpty();
}

// The ids of devices and channels are kept in separate sets, so the kind must match: channel 7 is
// not hidden because device 7 is.
bool GroupTreeCtrl::ShouldHide(const QStandardItem& item) const
{
    const int kind = item.data(Role::Kind).toInt();
    const qint64 id = item.data(Role::Id).toLongLong();
    if (kind == GroupTreeNode::Channel && m_hiddenChannels.count(id))
        return true;
    if (kind == GroupTreeNode::Device && m_hiddenDevices.count(id))
        return true;
    return Filtered(item);
}

void GroupTreeCtrl::ApplyRow(QStandardItem* item)
{
    const QModelIndex index = item->index();
    const bool hide = ShouldHide(*item);
    // Setting the flag makes the tree lay itself out again, so an unchanged row is skipped.
    if (isRowHidden(index.row(), index.parent()) != hide)
        setRowHidden(index.row(), index.parent(), hide);
}

void GroupTreeCtrl::ApplyAll(const QModelIndex& parent)
{
    if (!model())
        return;
    for (int row = 0; row < model()->rowCount(parent); ++row) {
        const QModelIndex index = model()->index(row, 0, parent);
        if (QStandardItem* item = GetItem(index)) {
            ApplyRow(item);
            // Goes below hidden rows too, so that the children are right when their parent is
            // shown again.
            ApplyAll(index);
        }
    }
}

// Looks at the item's own row only: one under a hidden or folded parent still counts as shown. An
// item of another model is refused, since its position means nothing in this one.
bool GroupTreeCtrl::IsNodeShown(const QStandardItem* item) const
{
    if (!item || item->model() != model())
        return false;
    const QModelIndex index = item->index();
    return !isRowHidden(index.row(), index.parent());
}

// Walks both sorted sets side by side: from {1, 3} to {3, 5} it touches 1 and 5 and skips 3. The
// member set must already hold the new ids, because ApplyRow asks ShouldHide. An id without an
// item in the model is ignored.
void GroupTreeCtrl::Apply(const std::set<qint64>& before, const std::set<qint64>& after, bool channels)
{
    auto* groups = qobject_cast<ULVOModel::GroupTreeModel*>(model());
    const auto touch = [&](qint64 id) {
        QStandardItem* item = groups ? (channels ? groups->ChannelItem(id) : groups->DeviceItem(id)) : nullptr;
        if (item)
            ApplyRow(item);
    };
    // Only the ids that changed sides are touched.
    auto a = before.begin();
    auto b = after.begin();
    while (a != before.end() || b != after.end()) {
        if (b == after.end() || (a != before.end() && *a < *b)) {
            touch(*a++);
        } else if (a == before.end() || *b < *a) {
            touch(*b++);
        } else {
            ++a;
            ++b;
        }
    }
    // Other models offer no lookup by id, so all rows are checked.
    if (!groups)
        ApplyAll({});
}

void GroupTreeCtrl::HideNodeChannel(const std::set<qint64>& channelIds)
{
    const std::set<qint64> before = std::move(m_hiddenChannels);
    m_hiddenChannels = channelIds;
    Apply(before, m_hiddenChannels, true);
}

void GroupTreeCtrl::HideNodeDevice(const std::set<qint64>& deviceIds)
{
    const std::set<qint64> before = std::move(m_hiddenDevices);
    m_hiddenDevices = deviceIds;
    Apply(before, m_hiddenDevices, false);
}

void GroupTreeCtrl::SetFilterUnknownDevice(bool filter)
{
    m_filterUnknownDevice = filter;
    ApplyAll({});
}

void GroupTreeCtrl::SetFilterUnknownChannel(bool filter)
{
    m_filterUnknownChannel = filter;
    ApplyAll({});
}

void GroupTreeCtrl::SetFilterOfflineDevice(bool filter)
{
    m_filterOffline = filter;
    ApplyAll({});
}

void GroupTreeCtrl::AddDeviceWhiteList(int deviceType)
{
    // The first entry turns the list on: until then all types pass, afterwards only listed ones.
    m_whiteList.insert(deviceType);
    ApplyAll({});
}

void GroupTreeCtrl::AddChannelWhiteList(int unitType)
{
    m_channelWhiteList.insert(unitType);
    ApplyAll(QModelIndex());
}

void GroupTreeCtrl::SetTreeStyleSheet(const QString& tree, const QString& items)
{
    // Equal texts are used once instead of being joined to themselves.
    setStyleSheet(tree == items ? tree : tree + items);
}

void GroupTreeCtrl::SetSortType(int sort)
{
    // Remembered as well, so that SetModel and SetDeviceManager can pass it to a later model.
    m_sort = sort;
    if (auto* groups = qobject_cast<ULVOModel::GroupTreeModel*>(model()))
        groups->SetSortType(sort);
}

void GroupTreeCtrl::SetTopDevice(int top)
{
    m_top = top;
}

void GroupTreeCtrl::EnableCheckBox(bool enable)
{
    m_checkBoxes = enable;
    auto* standard = qobject_cast<QStandardItemModel*>(model());
    if (!standard)
        return;
    std::vector<QStandardItem*> pending{standard->invisibleRootItem()};
    while (!pending.empty()) {
        QStandardItem* item = pending.back();
        pending.pop_back();
        for (int row = 0; row < item->rowCount(); ++row) {
            QStandardItem* child = item->child(row);
            child->setCheckable(enable);
            // The view draws a check box as long as the item has a check state, even when it is no
            // longer checkable.
            if (!enable)
                child->setData(QVariant(), Qt::CheckStateRole);
            pending.push_back(child);
        }
    }
}

void GroupTreeCtrl::SetDragDropMode(int mode)
{
    // The number must be a value of QAbstractItemView::DragDropMode, from 0 (NoDragDrop) to 4
    // (InternalMove); the cast does not check it.
    setDragDropMode(static_cast<DragDropMode>(mode));
}

// Appends to what the caller's vector already holds; the items still belong to the model.
void GroupTreeCtrl::GetAllCheckedItem(std::vector<QStandardItem*>& items) const
{
    if (const auto* standardModel = qobject_cast<QStandardItemModel*>(model()))
        CollectChecked(*standardModel->invisibleRootItem(), items);
}

} // namespace ULVOComponent
