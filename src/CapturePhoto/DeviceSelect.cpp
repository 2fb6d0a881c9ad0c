#include "CapturePhoto/DeviceSelect.h"

#include "Common/ModuleManager.h"
#include "UICommonMdl/CommonFun.h"
#include "ULVOComponent/GroupTreeCtrl.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOModel/GroupTreeModel.h"
#include "VeskGUI/VeskCustomComboBox.h"

#include <QLineEdit>
#include <QStandardItem>
#include <QVBoxLayout>

namespace Ambrel {
namespace {

constexpr int kTreeHeight = 210;
constexpr int kFieldHeight = 26;
/// The device types whose channels give photos.
constexpr int kPhotoDeviceTypes[] = {DeviceType::Camera, DeviceType::IdentityTerminal, DeviceType::AccessController,
                                     DeviceType::NetworkRecorder};

QString Name(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

QVBoxLayout* Column(QWidget* owner, const char* name, const QMargins& margins)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(margins);
    return layout;
}

} // namespace

DeviceSelect::DeviceSelect(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DeviceSelect"));
    setWindowTitle(QStringLiteral("DeviceSelect"));
    resize(681, 455);
    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("wgtRoot"));
    Column(this, "verticalLayout_3", {})->addWidget(root);
    m_field = new VeskGUI::VeskCustomComboBox(root);
    m_field->setObjectName(QStringLiteral("SelectCardIDType"));
    m_field->setMinimumHeight(kFieldHeight);
    m_popup = new VeskGUI::VeskComboBoxPopupContainer(root);
    m_popup->setObjectName(QStringLiteral("wgtTree"));
    QVBoxLayout* fieldColumn = Column(root, "verticalLayout_4", {1, 0, 1, 0});
    fieldColumn->addWidget(m_field);
    fieldColumn->addWidget(m_popup);
    auto* selectTree = new QWidget(m_popup);
    selectTree->setObjectName(QStringLiteral("wgtSelectTree"));
    Column(m_popup, "verticalLayout_2", {})->addWidget(selectTree);
    m_tree = new ULVOComponent::GroupTreeCtrl(selectTree);
    m_tree->setObjectName(QStringLiteral("wgtDevice"));
    QVBoxLayout* treeColumn = Column(selectTree, "verticalLayout", {});
    const int sideMargin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    treeColumn->setContentsMargins(sideMargin, 0, sideMargin, 0);
    treeColumn->addWidget(m_tree);
    m_tree->setFixedHeight(kTreeHeight);
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QStringLiteral("DeviceSelectTree.css"),
                                          QStringLiteral("Ambrel/CaptureUsbPhoto"));
}

void DeviceSelect::InitDeviceTree()
{
    m_field->setEditable(true);
    m_field->SetPopupContainer(m_popup);
    ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    m_model = new ULVOModel::GroupTreeModel(manager, ULVOModel::GroupTreeModel::kFlatGroupTree, this);
    m_tree->SetFilterUnknownDevice(true);
    m_tree->SetFilterUnknownChannel(true);
    m_tree->SetFilterOfflineDevice(true);
    // The model first, so that the tree does not build one of its own for the device manager.
    m_tree->SetModel(m_model);
    m_tree->SetDeviceManager(manager);
    m_tree->SetDragDropMode(0);
    for (int type : kPhotoDeviceTypes)
        m_tree->AddDeviceWhiteList(type);
    m_tree->SetSortType(1);
    m_tree->SetTopDevice(1);
    m_tree->HideNodeEmap(true);
    m_tree->EnableCheckBox(false);
    connect(m_tree, &ULVOComponent::GroupTreeCtrl::SignalClicked, this, &DeviceSelect::OnGroupTreeClick);
    connect(m_tree, &ULVOComponent::GroupTreeCtrl::SignalDblClicked, this, &DeviceSelect::OnGroupTreeDblClick);
}

void DeviceSelect::OnGroupTreeClick(QModelIndex iIndex, int iMouseButton)
{
    if (iMouseButton == Qt::LeftButton)
        Choose(iIndex);
}

void DeviceSelect::OnGroupTreeDblClick(QModelIndex iIndex)
{
    Choose(iIndex);
}

void DeviceSelect::Choose(const QModelIndex& index)
{
    const QStandardItem* item = m_tree->GetItem(index);
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    if (!item || !manager)
        return;
    const qint64 id = item->data(ULVOModel::GroupTreeRole::Id).toLongLong();
    switch (item->data(ULVOModel::GroupTreeRole::Kind).toInt()) {
    case ULVOModel::GroupTreeNode::Device:
        // Only a camera is chosen by its device row; the others by a channel.
        if (manager->IsDeviceOnline(id) && manager->GetDeviceType(id) == DeviceType::Camera)
            SetDeviceInfo(id, -1);
        break;
    case ULVOModel::GroupTreeNode::Channel: {
        ULVOLogic::ChannelInfo channel;
        if (manager->GetChannelInfo(id, channel) == 0 && manager->IsDeviceOnline(channel.deviceId))
            SetDeviceInfo(channel.deviceId, channel.number);
        break;
    }
    default:
        break;
    }
}

void DeviceSelect::SetDeviceInfo(qint64 deviceId, int channel)
{
    m_deviceId = deviceId;
    m_channel = channel;
    QString text;
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    const ULVOLogic::Held<ULVOLogic::IDevice> device(manager ? manager->GetDevice(deviceId) : nullptr);
    if (device) {
        const QString deviceName = Name(device->GetName());
        const int type = device->GetType();
        if (type == DeviceType::AccessController) {
            std::vector<qint64> channelIds;
            manager->GetChannelIds(deviceId, channelIds);
            for (qint64 channelId : channelIds) {
                ULVOLogic::ChannelInfo record;
                if (manager->GetChannelInfo(channelId, record) == 0 && record.number == channel)
                    text = deviceName + "_" + Name(record.name);
            }
        } else if (channel < 0) {
            text = deviceName;
            m_channel = 0;
        } else if (const ULVOLogic::Held<ULVOLogic::IUnit> unit(device->GetChannel(UnitType::Video, channel)); unit) {
            text = type == DeviceType::Camera ? Name(unit->GetName()) : deviceName + "_" + Name(unit->GetName());
        }
    }
    if (QLineEdit* edit = m_field->lineEdit()) {
        edit->setText(text);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    m_popup->hide();
    emit currentTextChanged(text);
}

} // namespace Ambrel
