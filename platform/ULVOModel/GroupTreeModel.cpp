#include "ULVOModel/GroupTreeModel.h"

#include "ULVOLogic/IDeviceManager.h"

#include <QDataStream>
#include <QMimeData>

namespace ULVOModel {

GroupTreeModel::GroupTreeModel(QObject* parent)
    : QStandardItemModel(parent)
{}

bool GroupTreeModel::ParserMimeData(const QMimeData* mime, tagMimeData& data)
{
    if (!mime || !mime->hasFormat(kMimeType))
        return false;
    QDataStream stream(mime->data(kMimeType));
    tagMimeData read;
    qint32 nodeType = 0;
    qint32 deviceType = 0;
    stream >> read.nodeId >> nodeType >> deviceType;
    if (stream.status() != QDataStream::Ok)
        return false;
    read.nodeType = nodeType;
    read.deviceType = deviceType;
    data = read;
    return true;
}

QMimeData* GroupTreeModel::MakeMimeData(const tagMimeData& data)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << data.nodeId << qint32(data.nodeType) << qint32(data.deviceType);
    auto* mime = new QMimeData;
    mime->setData(kMimeType, bytes);
    return mime;
}

QStringList GroupTreeModel::mimeTypes() const
{
    return {kMimeType};
}

QMimeData* GroupTreeModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    const QModelIndex node = indexes.first();
    return MakeMimeData(
        {node.data(kIdRole).toLongLong(), node.data(kKindRole).toInt(), node.data(kDeviceTypeRole).toInt()});
}

Qt::ItemFlags GroupTreeModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QStandardItemModel::flags(index);
    const int kind = index.data(kKindRole).toInt();
    if (kind == DeviceNode || kind == ChannelNode)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

ACSGroupTreeModel::ACSGroupTreeModel(ULVOLogic::IDeviceManager* devices, int, QObject* parent)
    : GroupTreeModel(parent)
    , m_devices(devices)
{}

void ACSGroupTreeModel::Rebuild(const std::set<int>& unitTypes, const std::set<qint64>& hiddenDevices)
{
    clear();
    if (!m_devices)
        return;
    std::vector<ULVOLogic::DeviceInfo> devices;
    m_devices->GetAllDeviceInfo(devices);
    for (const ULVOLogic::DeviceInfo& device : devices) {
        if (hiddenDevices.count(device.id))
            continue;
        auto* node = new QStandardItem(QString::fromStdString(device.name));
        node->setEditable(false);
        node->setData(device.id, kIdRole);
        node->setData(DeviceNode, kKindRole);
        node->setData(device.type, kDeviceTypeRole);
        for (qint64 channelId : device.channelIds) {
            ULVOLogic::ChannelInfo channel;
            if (m_devices->GetChannelInfo(channelId, channel) != 0 || !unitTypes.count(channel.unitType))
                continue;
            auto* child = new QStandardItem(QString::fromStdString(channel.name));
            child->setEditable(false);
            child->setData(channel.id, kIdRole);
            child->setData(ChannelNode, kKindRole);
            child->setData(device.type, kDeviceTypeRole);
            node->appendRow(child);
        }
        appendRow(node);
    }
}

} // namespace ULVOModel
