#pragma once

#include <QStandardItemModel>

#include <set>
#include <vector>

class QMimeData;

namespace ULVOLogic {
class IDeviceManager;
}

namespace ULVOModel {

class ACSTreeModelExpand;

/// A tree of devices and their channels, whose nodes can be dragged out as "GroupTree-DragDrop" data. GUI thread only.
class GroupTreeModel : public QStandardItemModel
{
    Q_OBJECT

public:
    static constexpr char kMimeType[] = "GroupTree-DragDrop";
    /// The node's id: a device id, or a channel's unique id.
    static constexpr int kIdRole = 1057;
    /// The node's kind, a NodeType.
    static constexpr int kKindRole = 1058;
    /// The device type of the device that the node is or belongs to.
    static constexpr int kDeviceTypeRole = 1059;

    enum NodeType
    {
        DeviceNode = 2,
        ChannelNode = 3
    };

    /// What a drag carries.
    struct tagMimeData
    {
        qint64 nodeId = 0;
        int nodeType = 0;
        int deviceType = 0;
    };

    explicit GroupTreeModel(QObject* parent = nullptr);

    /// False, with `data` untouched, for data without the format or that cannot be read.
    static bool ParserMimeData(const QMimeData* mime, tagMimeData& data);
    static QMimeData* MakeMimeData(const tagMimeData& data);

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

/// The access-control flavour of the tree, over the device manager: every device with its video channels, alarm
/// inputs and doors. Which channel kinds show is up to the tree control.
class ACSGroupTreeModel : public GroupTreeModel
{
    Q_OBJECT

public:
    ACSGroupTreeModel(ULVOLogic::IDeviceManager* devices, int kind, QObject* parent = nullptr);

    void SetACSTreeModelExpand(ACSTreeModelExpand* expand) { m_expand = expand; }
    /// Builds the tree afresh; channels of the kinds given, devices other than the hidden ones.
    void Rebuild(const std::set<int>& unitTypes, const std::set<qint64>& hiddenDevices);

private:
    ULVOLogic::IDeviceManager* m_devices;
    ACSTreeModelExpand* m_expand = nullptr;
};

} // namespace ULVOModel
