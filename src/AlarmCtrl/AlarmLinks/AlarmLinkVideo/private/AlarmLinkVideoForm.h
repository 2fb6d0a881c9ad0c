#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRealPlayCtrl;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace VeskGUI {
class VeskCheckBox;
class VeskLineEdit;
class VeskPushButton;
} // namespace VeskGUI

namespace Ambrel::AlarmLinks {

/// The widgets of the alarm video popup, built on the popup itself: the title bar, the alarm's labels with the two
/// switches, the grid, the tables of linked windows and alarm outputs, and the remark with its confirm button. The
/// popup owns every widget through Qt. GUI thread.
struct AlarmLinkVideoForm
{
    static constexpr int kWidth = 1111;
    static constexpr int kHeight = 799;

    /// Builds the tree on the popup and sets its texts.
    void setupUi(QFrame* popup);
    void retranslateUi(QFrame* popup);

    QVBoxLayout* verticalLayout_3 = nullptr;
    QWidget* wndHeader = nullptr;
    QLabel* label_9 = nullptr;
    QPushButton* btnFullScreen = nullptr;
    QPushButton* btnClose = nullptr;
    QWidget* wndSep = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblType = nullptr;
    QLabel* label = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* lblTimes = nullptr;
    VeskGUI::VeskCheckBox* chkStopRefresh = nullptr;
    VeskGUI::VeskCheckBox* chkStopPopup = nullptr;
    QRealPlayCtrl* wndPlayVideo = nullptr;
    QLabel* label_7 = nullptr;
    QTableWidget* tableLinkVideo = nullptr;
    QFrame* frame = nullptr;
    QLabel* label_8 = nullptr;
    QTableWidget* tableAlarmOut = nullptr;
    QWidget* widget = nullptr;
    VeskGUI::VeskLineEdit* edtConfirm = nullptr;
    VeskGUI::VeskPushButton* btnConfirm = nullptr;
};

} // namespace Ambrel::AlarmLinks
