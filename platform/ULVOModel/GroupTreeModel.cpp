#include "ULVOModel/GroupTreeModel.h"

#include "ULVOLogic/IDeviceManager.h"

#include <QDataStream>
#include <QMetaObject>
#include <QMimeData>

namespace ULVOModel {
namespace {

QStandardItem* MakeItem(const QString& text, qint64 id, int kind)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(id, GroupTreeRole::Id);
    item->setData(kind, GroupTreeRole::Kind);
    return item;
}

} // namespace

GroupTreeModel::GroupTreeModel(ULVOLogic::IDeviceManager* manager, int type, QObject* parent)
    : VeskStandardItemModel(parent)
    , m_manager(manager)
    , m_type(type)
{
    Rebuild();
    if (m_manager)
        m_manager->AddObserver(this);
}

GroupTreeModel::~GroupTreeModel()
{
    if (m_manager)
        m_manager->RemoveObserver(this);
}

void GroupTreeModel::SetSortType(int sort)
{
    if (sort != m_sort) {
        m_sort = sort;
        Rebuild();
    }
}

void GroupTreeModel::Rebuild()
{
    clear();
    m_organizations.clear();
    m_devices.clear();
    m_channels.clear();
    m_deviceChannels.clear();
    std::vector<qint64> ids;
    if (!m_manager || m_manager->GetAllDeviceIds(ids) != 0)
        return;
    for (qint64 id : ids)
        UpdateDevice(id);
}

QStandardItem* GroupTreeModel::ParentFor(qint64 organizationId)
{
    if (m_type == kFlatGroupTree || organizationId == 0)
        return invisibleRootItem();
    if (QStandardItem* known = m_organizations.value(organizationId, nullptr))
        return known;
    ULVOLogic::OrganizationInfo organization;
    const QString name = m_manager->GetOrganizationInfo(organizationId, organization) == 0
                             ? QString::fromStdString(organization.name)
                             : QString::number(organizationId);
    QStandardItem* item = MakeItem(name, organizationId, GroupTreeNode::Organization);
    invisibleRootItem()->appendRow(item);
    m_organizations.insert(organizationId, item);
    return item;
}

int GroupTreeModel::RowFor(QStandardItem* parent, const QString& name, qint64 id) const
{
    // Keeps the parent's rows ordered as a rebuild would, by name or by id.
    int row = 0;
    while (row < parent->rowCount()) {
        const QStandardItem* sibling = parent->child(row);
        const bool before = m_sort == 1 ? QString::localeAwareCompare(sibling->text(), name) <= 0
                                        : sibling->data(GroupTreeRole::Id).toLongLong() <= id;
        if (sibling->data(GroupTreeRole::Kind).toInt() == GroupTreeNode::Organization || before)
            ++row;
        else
            break;
    }
    return row;
}

void GroupTreeModel::UpdateDevice(qint64 deviceId)
{
    RemoveDevice(deviceId);
    ULVOLogic::DeviceInfo device;
    if (!m_manager || m_manager->GetDeviceInfo(deviceId, device) != 0)
        return;
    const bool online = m_manager->IsDeviceOnline(deviceId);
    QStandardItem* parent = ParentFor(device.parentId);
    const QString deviceName = QString::fromStdString(device.name);
    std::vector<qint64>& channels = m_deviceChannels[deviceId];

    QStandardItem* deviceItem = nullptr;
    if (m_type != kRegionTree) {
        deviceItem = MakeItem(deviceName, deviceId, GroupTreeNode::Device);
        deviceItem->setData(device.type, GroupTreeRole::DeviceType);
        deviceItem->setData(online, GroupTreeRole::Online);
        m_devices.insert(deviceId, deviceItem);
    }
    QList<QStandardItem*> channelItems;
    for (qint64 channelId : device.channelIds) {
        ULVOLogic::ChannelInfo channel;
        if (m_manager->GetChannelInfo(channelId, channel) != 0)
            continue;
        if (m_type == kRegionTree && channel.unitType != UnitType::Video)
            continue;
        QStandardItem* item = MakeItem(QString::fromStdString(channel.name), channelId, GroupTreeNode::Channel);
        item->setData(device.type, GroupTreeRole::DeviceType);
        item->setData(channel.unitType, GroupTreeRole::UnitType);
        item->setData(deviceId, GroupTreeRole::DeviceId);
        item->setData(channel.number, GroupTreeRole::Number);
        item->setData(online, GroupTreeRole::Online);
        m_channels.insert(channelId, item);
        channels.push_back(channelId);
        channelItems.push_back(item);
    }
    if (deviceItem) {
        // The channels go in before the device row, so that a view sees the device whole.
        for (QStandardItem* item : channelItems)
            deviceItem->appendRow(item);
        parent->insertRow(RowFor(parent, deviceName, deviceId), deviceItem);
    } else {
        for (QStandardItem* item : channelItems)
            parent->insertRow(RowFor(parent, item->text(), item->data(GroupTreeRole::Id).toLongLong()), item);
    }
}

void GroupTreeModel::RemoveDevice(qint64 deviceId)
{
    const auto channels = m_deviceChannels.find(deviceId);
    if (channels == m_deviceChannels.end())
        return;
    if (QStandardItem* device = m_devices.take(deviceId)) {
        for (qint64 channel : *channels)
            m_channels.remove(channel);
        QStandardItem* parent = device->parent() ? device->parent() : invisibleRootItem();
        parent->removeRow(device->row());
    } else {
        for (qint64 channel : *channels)
            if (QStandardItem* item = m_channels.take(channel))
                (item->parent() ? item->parent() : invisibleRootItem())->removeRow(item->row());
    }
    m_deviceChannels.erase(channels);
}

void GroupTreeModel::SetOnline(qint64 deviceId, bool online)
{
    if (QStandardItem* device = m_devices.value(deviceId, nullptr))
        device->setData(online, GroupTreeRole::Online);
    for (qint64 channel : m_deviceChannels.value(deviceId))
        if (QStandardItem* item = m_channels.value(channel, nullptr))
            item->setData(online, GroupTreeRole::Online);
}

int GroupTreeModel::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE &&
        event->result == ULVOLogic::ULVOLogicEvent::kSuccess) {
        const qint64 id = event->deviceId;
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                RemoveDevice(id);
                emit SignalDeviceChanged(id);
            },
            Qt::QueuedConnection);
    }
    return 0;
}

int GroupTreeModel::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (!event)
        return 0;
    const qint64 id = event->deviceId;
    if (event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_UPDATE_FINISH) {
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                UpdateDevice(id);
                emit SignalDeviceChanged(id);
            },
            Qt::QueuedConnection);
    } else if (event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_CONNECT_STATUS) {
        const bool online = event->online;
        QMetaObject::invokeMethod(
            this, [this, id, online] { SetOnline(id, online); }, Qt::QueuedConnection);
    }
    return 0;
}

QStringList GroupTreeModel::mimeTypes() const
{
    return {QString::fromLatin1(kMimeType)};
}

QMimeData* GroupTreeModel::mimeData(const QModelIndexList& indexes) const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    int count = 0;
    for (const QModelIndex& index : indexes) {
        const int kind = index.data(GroupTreeRole::Kind).toInt();
        if (kind != GroupTreeNode::Device && kind != GroupTreeNode::Channel)
            continue;
        stream << static_cast<qint64>(index.data(GroupTreeRole::Id).toLongLong()) << static_cast<qint32>(kind)
               << static_cast<qint32>(index.data(GroupTreeRole::DeviceType).toInt());
        ++count;
    }
    if (count == 0)
        return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), bytes);
    return data;
}

bool GroupTreeModel::ParserMimeData(const QMimeData* data, std::vector<tagMimeData>& nodes)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kMimeType)))
        return false;
    QDataStream stream(data->data(QString::fromLatin1(kMimeType)));
    const size_t before = nodes.size();
    while (!stream.atEnd()) {
        qint64 id = 0;
        qint32 kind = 0;
        qint32 deviceType = 0;
        stream >> id >> kind >> deviceType;
        if (stream.status() != QDataStream::Ok)
            break;
        nodes.push_back({id, kind, deviceType});
    }
    return nodes.size() > before;
}

} // namespace ULVOModel
