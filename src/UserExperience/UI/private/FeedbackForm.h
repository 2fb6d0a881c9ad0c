#pragma once

class QHBoxLayout;
class QLabel;
class QTextEdit;
class QVBoxLayout;
class QWidget;

namespace VeskGUI {
class VeskCheckBox;
class VeskComboBox;
class VeskLineEdit;
class VeskPushButton;
} // namespace VeskGUI

/// The widgets of the feedback dialog, built on its central widget.
struct Ui_UserFeedback
{
    QVBoxLayout* verticalLayout;
    QWidget* wgtContains;
    QVBoxLayout* verticalLayout_2;
    QHBoxLayout* horizontalLayout_2;
    QLabel* label_3;
    VeskGUI::VeskComboBox* cbSolutionType;
    QHBoxLayout* horizontalLayout_7;
    QLabel* label;
    QHBoxLayout* horizontalLayout_6;
    QTextEdit* userFeedbackInfo;
    QWidget* wgtInfo;
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* horizontalLayout;
    QLabel* label_2;
    VeskGUI::VeskComboBox* cbContactType;
    VeskGUI::VeskLineEdit* contactInfo;
    VeskGUI::VeskPushButton* btnAddPic;
    VeskGUI::VeskPushButton* btnAddAffix;
    QWidget* wgtAffix;
    QHBoxLayout* horizontalLayout_5;
    QVBoxLayout* verticalLayout_5;
    VeskGUI::VeskCheckBox* chbDeviceInfo;
    VeskGUI::VeskCheckBox* chbResourceWarn;
    QHBoxLayout* horizontalLayout_4;
    QLabel* labPicture;
    QLabel* labAffix;
    QHBoxLayout* horizontalLayout_3;
    VeskGUI::VeskPushButton* btnSubmit;

    void setupUi(QWidget* form);
};
