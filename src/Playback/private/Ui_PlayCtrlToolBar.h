#pragma once

class QButtonGroup;
class QHBoxLayout;
class QFrame;
class QPushButton;

namespace ULVOComponent {
class SplitToolBar;
}
namespace VeskGUI {
class VeskComboBox;
}

/// The widgets of the playback tool bar, built in the order of their row.
class Ui_PlayCtrlToolBar
{
public:
    void setupUi(QFrame* toolBar);
    void retranslateUi(QFrame* toolBar);

    QHBoxLayout* horizontalLayout_3 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QButtonGroup* buttonGroup = nullptr;
    QPushButton* btnDownloadDlg = nullptr;
    QPushButton* btnCutDownload = nullptr;
    QPushButton* btnSmartSearch = nullptr;
    QPushButton* btnModifySearch = nullptr;
    QPushButton* btnExitSearch = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnOpenLocalRecord = nullptr;
    VeskGUI::VeskComboBox* cbFramTypeMask = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* btnSyncPlay = nullptr;
    QPushButton* btnDaofang = nullptr;
    QPushButton* btnPalyPause = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnPreviousFrame = nullptr;
    QPushButton* btnNextFrame = nullptr;
    QPushButton* btnFastPlay = nullptr;
    QPushButton* btnVoice = nullptr;
    QPushButton* btnCutCapture = nullptr;
    ULVOComponent::SplitToolBar* wgtSplitBar = nullptr;
    QPushButton* btnFullScreen = nullptr;
};
