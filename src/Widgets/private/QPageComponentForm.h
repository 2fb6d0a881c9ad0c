#pragma once

#include <QCoreApplication>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace VeskGUI {
class VeskComboBox;
class VeskLineEdit;
class VeskPushButton;
} // namespace VeskGUI

/// The child widgets of QPageComponent, under the object names that its style sheet uses.
struct QPageComponentForm
{
    Q_DECLARE_TR_FUNCTIONS(QPageComponent)

public:
    void setupUi(QWidget* bar);
    void retranslateUi(QWidget* bar);

    QHBoxLayout* horizontalLayout_2;
    QWidget* wndBg;
    QHBoxLayout* horizontalLayout;
    QLabel* label;
    VeskGUI::VeskComboBox* comboBox;
    QLabel* lblCount;
    QPushButton* btnFirst;
    QPushButton* btnPre;
    QLabel* lblCurAndTotal;
    QPushButton* btnNext;
    QPushButton* btnLast;
    QLabel* label_4;
    VeskGUI::VeskLineEdit* edtPageNum;
    QLabel* label_5;
    VeskGUI::VeskPushButton* btnGoto;
};
