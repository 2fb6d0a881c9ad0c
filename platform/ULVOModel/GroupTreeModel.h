#pragma once

#include "ULVOLogic/Events.h"
#include "VeskGUI/VeskViews.h"

#include <QHash>

#include <vector>

class QMimeData;

namespace ULVOLogic {
class IDeviceManager;
}

namespace ULVOModel {

/// The item data of the device trees' items.
namespace GroupTreeRole {
constexpr int Id = Qt::UserRole + 801;   ///< 1057: organisation, device or channel id
constexpr int Kind = Qt::UserRole + 802; ///< 1058: a GroupTreeNode
constexpr int DeviceType = Qt::UserRole + 803;
constexpr int Online = Qt::UserRole + 804;   ///< of a device
constexpr int UnitType = Qt::UserRole + 805; ///< of a channel
constexpr int DeviceId = Qt::UserRole + 806; ///< of a channel
constexpr int Number = Qt::UserRole + 807;   ///< of a channel, within its device and unit type
} // namespace GroupTreeRole

namespace GroupTreeNode {
constexpr int Organization = 1;
constexpr int Device = 2;
constexpr int Channel = 3;
} // namespace GroupTreeNode

/// The devices of a device manager as a tree, which follows the manager's changes by itself: by organisation,
/// device and channel (the group layouts), or by organisation and video channel (the region layout). Built and used
/// on the GUI thread; the manager may tell it of changes on any thread.
class GroupTreeModel : public VeskGUI::VeskStandardItemModel, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT
public:
    static constexpr int kGroupTree = 0;
    /// The group layout for pickers: devices at the top, without organisations.
    static constexpr int kFlatGroupTree = 1;
    static constexpr int kRegionTree = 2;
    static constexpr char kMimeType[] = "GroupTree-DragDrop";

    /// One dragged node.
    struct tagMimeData
    {
        qint64 nodeId = 0;
        int nodeType = 0;
        int deviceType = 0;
    };

    /// The manager is borrowed and must outlive the model; null gives an empty tree.
    GroupTreeModel(ULVOLogic::IDeviceManager* manager, int type, QObject* parent = nullptr);
    ~GroupTreeModel() override;

    int Type() const { return m_type; }
    /// 1 orders devices by name, anything else by id.
    void SetSortType(int sort);
    QStandardItem* DeviceItem(qint64 deviceId) const { return m_devices.value(deviceId, nullptr); }
    QStandardItem* ChannelItem(qint64 channelId) const { return m_channels.value(channelId, nullptr); }

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    /// False when the data holds no dragged nodes.
    static bool ParserMimeData(const QMimeData* data, std::vector<tagMimeData>& nodes);

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

signals:
    /// A device's items were made again, added or removed.
    void SignalDeviceChanged(qint64 deviceId);

private:
    /// Builds every item again.
    void Rebuild();
    void UpdateDevice(qint64 deviceId);
    void RemoveDevice(qint64 deviceId);
    void SetOnline(qint64 deviceId, bool online);
    QStandardItem* ParentFor(qint64 organizationId);
    int RowFor(QStandardItem* parent, const QString& name, qint64 id) const;

    ULVOLogic::IDeviceManager* m_manager;
    int m_type;
    int m_sort = 0;
    QHash<qint64, QStandardItem*> m_organizations;
    QHash<qint64, QStandardItem*> m_devices;
    QHash<qint64, QStandardItem*> m_channels;
    /// The channels of each device's items, so that they can be forgotten with it.
    QHash<qint64, std::vector<qint64>> m_deviceChannels;
};

} // namespace ULVOModel
