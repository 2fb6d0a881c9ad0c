#pragma once

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace UICommonMdl {
class VeskImpPushButton;
}
namespace VeskGUI {
class VeskCheckBox;
class VeskComboBox;
class VeskLineEdit;
class VeskPushButton;
} // namespace VeskGUI

namespace Ambrel {

/// The widgets of the download settings dialog.
class Ui_QDownloadSetting
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* verticalLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    VeskGUI::VeskLineEdit* lineEditPath = nullptr;
    UICommonMdl::VeskImpPushButton* btnPath = nullptr;
    QLabel* label_2 = nullptr;
    VeskGUI::VeskComboBox* cmbFormat = nullptr;
    VeskGUI::VeskCheckBox* chkInstallPlayer = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* labelSpaceLeft = nullptr;
    UICommonMdl::VeskImpPushButton* btnOK = nullptr;
    VeskGUI::VeskPushButton* btnCancel = nullptr;
};

} // namespace Ambrel
