#pragma once

#include <QModelIndex>
#include <QWidget>

namespace ULVOComponent {
class GroupTreeCtrl;
}
namespace ULVOModel {
class GroupTreeModel;
}
namespace VeskGUI {
class VeskComboBoxPopupContainer;
class VeskCustomComboBox;
} // namespace VeskGUI

namespace Ambrel {

/// A field that drops down the device tree, limited to online cameras, recorders, ID-card terminals and
/// access controllers, in which the user picks the channel to take a photo from. GUI thread only.
class DeviceSelect : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceSelect(QWidget* parent = nullptr);

    /// Prepares the drop-down; once, after construction.
    void InitDeviceTree();
    qint64 GetDevID() const { return m_deviceId; }
    int GetChannelID() const { return m_channel; }
    /// Chooses, even a device that nobody knows (whose text is then empty), and tells of the text.
    void SetDeviceInfo(qint64 deviceId, int channel);

    ULVOComponent::GroupTreeCtrl* Tree() const { return m_tree; }
    VeskGUI::VeskCustomComboBox* Field() const { return m_field; }

signals:
    void currentTextChanged(const QString& text);

public slots:
    void OnGroupTreeClick(QModelIndex iIndex, int iMouseButton);
    void OnGroupTreeDblClick(QModelIndex iIndex);

private:
    void Choose(const QModelIndex& index);

    VeskGUI::VeskCustomComboBox* m_field;
    VeskGUI::VeskComboBoxPopupContainer* m_popup;
    ULVOComponent::GroupTreeCtrl* m_tree;
    qint64 m_deviceId = -1;
    int m_channel = -1;
    ULVOModel::GroupTreeModel* m_model = nullptr;
};

} // namespace Ambrel
