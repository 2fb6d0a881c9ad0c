#pragma once

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace VeskGUI {
class VeskCheckBox;
class VeskPushButton;
class VeskSubPushButton;
} // namespace VeskGUI

// The widgets of the programme's three document dialogs, built on their central widgets.

struct Ui_UserExperience
{
    QVBoxLayout* verticalLayout;
    QWidget* mainWgt;
    QVBoxLayout* verticalLayout_2;
    QScrollArea* scrollArea;
    QLabel* labPlanDescr;
    QWidget* operateWgt;
    QHBoxLayout* horizontalLayout;
    QHBoxLayout* horizontalLayout_2;
    QPushButton* btnPrivacy;
    QHBoxLayout* horizontalLayout_3;
    VeskGUI::VeskCheckBox* chbHasRead;
    VeskGUI::VeskPushButton* btnAgree;
    VeskGUI::VeskSubPushButton* btnDisagree;

    void setupUi(QWidget* form);
};

struct Ui_UserPrivacy
{
    QVBoxLayout* verticalLayout;
    QWidget* mainWgtAgreed;
    QVBoxLayout* verticalLayout_2;
    QScrollArea* scrollArea;
    QLabel* labPlanDescr;
    QWidget* operateWgt;
    QHBoxLayout* horizontalLayout;
    QHBoxLayout* horizontalLayout_2;
    VeskGUI::VeskCheckBox* chbHasRead;
    VeskGUI::VeskPushButton* btnAgree;
    VeskGUI::VeskSubPushButton* btnDisagree;

    void setupUi(QWidget* form);
};

struct Ui_OpensourceStatement
{
    QVBoxLayout* verticalLayout;
    QWidget* mainWgtAgreed;
    QVBoxLayout* verticalLayout_2;
    QScrollArea* scrollArea;
    QLabel* labPlanDescr;

    void setupUi(QWidget* form);
};
