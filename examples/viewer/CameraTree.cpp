/*
 * Shows cameras as a tree of two levels, devices above their video channels, where each channel
 * item carries its camera id under kCameraIdRole. Fill writes those ids, and double clicks, drags
 * and CameraIds all read them back, so a new kind of item needs the role set to take part.
 */
#include "CameraTree.h"

#include "Common/ChannelId.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "ULVOLogic/IDeviceManager.h"

#include <QHeaderView>
#include <QMimeData>
#include <QStandardItemModel>

namespace viewer {

namespace {

/// A model whose channels are dragged as the grid takes them from a group tree: their camera id.
class CameraModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;

    QStringList mimeTypes() const override { return {GridDrop::kGroupTreeFormat}; }

    // Of several dragged items, the first that yields a camera is sent. The caller owns the
    // returned data; with null the view starts no drag.
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        for (const QModelIndex& index : indexes) {
            const QString camera = CameraOf(index);
            if (!camera.isEmpty()) {
                auto* data = new QMimeData;
                data->setData(GridDrop::kGroupTreeFormat, camera.toUtf8());
                return data;
            }
        }
        return nullptr;
    }

    /// The item's camera, or a device's first one.
    static QString CameraOf(const QModelIndex& index)
    {
        const QString own = index.data(CameraTree::kCameraIdRole).toString();
        if (!own.isEmpty() || !index.model())
            return own;
        // A device item has no id of its own, so its first child answers for it. A childless item
        // without an id gives an empty string, which callers take as no camera.
        const QModelIndex first = index.model()->index(0, 0, index);
        return first.isValid() ? first.data(CameraTree::kCameraIdRole).toString() : QString();
    }
};

} // namespace

CameraTree::CameraTree(QWidget* parent)
    : GroupTreeCtrl(parent)
{
    setObjectName("CameraTree");
    // A view does not own its model, so the parent given here is what deletes it. Fill's
    // static_cast relies on this model staying in place.
    setModel(new CameraModel(this));
    header()->hide();
    setEditTriggers(NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setToolTip(tr("Double-click a camera, or drag it onto a window, to play it there."));
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const QString camera = CameraModel::CameraOf(index); !camera.isEmpty())
            emit sgnOpen(camera);
    });
}

void CameraTree::Fill(const ULVOLogic::IDeviceManager& devices)
{
    auto* model = static_cast<QStandardItemModel*>(this->model());
    model->clear();
    std::vector<ULVOLogic::DeviceInfo> all;
    devices.GetAllDeviceInfo(all);
    for (const ULVOLogic::DeviceInfo& device : all) {
        auto* deviceItem = new QStandardItem(QString::fromStdString(device.name));
        // A device can still be double-clicked for its first channel, but only channels can be
        // dragged.
        deviceItem->setDragEnabled(false);
        for (const qint64 channelId : device.channelIds) {
            ULVOLogic::ChannelInfo channel;
            // A channel whose details cannot be had is passed over like one that is not video; the
            // rest of the device is still listed.
            if (devices.GetChannelInfo(channelId, channel) != 0 || channel.unitType != UnitType::Video)
                continue;
            auto* channelItem = new QStandardItem(QString::fromStdString(channel.name));
            // The id is made from the device's id and the channel's number, not from the channelId
            // used for the lookup.
            channelItem->setData(Ambrel::ChannelId::Video(device.id, channel.number).ToText(), kCameraIdRole);
            channelItem->setToolTip(deviceItem->text());
            deviceItem->appendRow(channelItem);
        }
        // Appending hands the item and its channels to the model. A device without a video channel
        // was never handed over, so it is deleted here.
        if (deviceItem->hasChildren())
            model->appendRow(deviceItem);
        else
            delete deviceItem;
    }
    // Clearing the model loses which rows were open, so they are expanded after each fill.
    expandAll();
}

QStringList CameraTree::CameraIds() const
{
    QStringList cameras;
    const QAbstractItemModel& tree = *model();
    for (int row = 0; row < tree.rowCount(); ++row) {
        const QModelIndex device = tree.index(row, 0);
        for (int child = 0; child < tree.rowCount(device); ++child)
            cameras << tree.index(child, 0, device).data(kCameraIdRole).toString();
    }
    return cameras;
}

} // namespace viewer
