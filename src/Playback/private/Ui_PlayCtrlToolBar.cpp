#include "Playback/private/Ui_PlayCtrlToolBar.h"

#include "ULVOComponent/SplitToolBar.h"
#include "VeskGUI/VeskWidgets.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr int kLayoutSpacing = 6;
constexpr int kMargin = 11;
constexpr int kBarHeight = 50;
constexpr int kMaximumWidth = 10245552;

QPushButton* Button(QFrame* parent, const char* name, QSize size, bool checkable = false, bool checked = false)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(checkable);
    button->setChecked(checked);
    return button;
}

QSpacerItem* Spacer(int width, QSizePolicy::Policy horizontal)
{
    return new QSpacerItem(width, 20, horizontal, QSizePolicy::Minimum);
}

} // namespace

void Ui_PlayCtrlToolBar::setupUi(QFrame* toolBar)
{
    toolBar->setObjectName("PlayCtrlToolBar");
    toolBar->resize(934, kBarHeight);
    toolBar->setMinimumSize(0, kBarHeight);
    toolBar->setMaximumSize(kMaximumWidth, kBarHeight);

    horizontalLayout_3 = new QHBoxLayout(toolBar);
    horizontalLayout_3->setObjectName("horizontalLayout_3");
    horizontalLayout_3->setSpacing(kLayoutSpacing);
    horizontalLayout_3->setContentsMargins(kMargin, kMargin, kMargin, kMargin);

    const QSize small(18, 18);
    const QSize medium(24, 24);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(kLayoutSpacing);
    btnDownloadDlg = Button(toolBar, "btnDownloadDlg", small);
    btnCutDownload = Button(toolBar, "btnCutDownload", small);
    btnSmartSearch = Button(toolBar, "btnSmartSearch", small);
    btnModifySearch = Button(toolBar, "btnModifySearch", small);
    btnExitSearch = Button(toolBar, "btnExitSearch", small);
    buttonGroup = new QButtonGroup(toolBar);
    buttonGroup->setObjectName("buttonGroup");
    for (QPushButton* button : {btnSmartSearch, btnModifySearch, btnExitSearch})
        buttonGroup->addButton(button);
    btnSave = Button(toolBar, "btnSave", small);
    btnOpenLocalRecord = Button(toolBar, "btnOpenLocalRecord", small);
    cbFramTypeMask = new VeskGUI::VeskComboBox(toolBar);
    cbFramTypeMask->setObjectName("cbFramTypeMask");
    cbFramTypeMask->setFixedSize(150, 24);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{btnDownloadDlg, btnCutDownload, btnSmartSearch, btnModifySearch, btnExitSearch,
                                         btnSave, btnOpenLocalRecord, cbFramTypeMask})
        horizontalLayout->addWidget(widget);
    horizontalLayout_3->addLayout(horizontalLayout);

    horizontalLayout_3->addItem(Spacer(260, QSizePolicy::Expanding));

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->setSpacing(kLayoutSpacing);
    btnSyncPlay = Button(toolBar, "btnSyncPlay", small, true, false);
    btnDaofang = Button(toolBar, "btnDaofang", medium, true, true);
    btnPalyPause = Button(toolBar, "btnPalyPause", QSize(30, 30), true, true);
    btnStop = Button(toolBar, "btnStop", medium);
    btnPreviousFrame = Button(toolBar, "btnPreviousFrame", medium);
    btnNextFrame = Button(toolBar, "btnNextFrame", medium);
    btnFastPlay = new QPushButton(toolBar);
    btnFastPlay->setObjectName("btnFastPlay");
    btnFastPlay->setFocusPolicy(Qt::NoFocus);
    btnFastPlay->setFixedWidth(30);
    btnFastPlay->setMinimumHeight(0);
    btnFastPlay->setMaximumHeight(QWIDGETSIZE_MAX);
    btnVoice = Button(toolBar, "btnVoice", small, true, true);
    for (QPushButton* button :
         {btnSyncPlay, btnDaofang, btnPalyPause, btnStop, btnPreviousFrame, btnNextFrame, btnFastPlay, btnVoice})
        horizontalLayout_2->addWidget(button);
    horizontalLayout_3->addLayout(horizontalLayout_2);

    horizontalLayout_3->addItem(Spacer(260, QSizePolicy::Expanding));

    btnCutCapture = Button(toolBar, "btnCutCapture", small);
    horizontalLayout_3->addWidget(btnCutCapture);
    wgtSplitBar = new ULVOComponent::SplitToolBar(toolBar);
    wgtSplitBar->setObjectName("wgtSplitBar");
    wgtSplitBar->setMaximumSize(QWIDGETSIZE_MAX, 34);
    horizontalLayout_3->addWidget(wgtSplitBar);
    horizontalLayout_3->addItem(Spacer(4, QSizePolicy::Fixed));
    btnFullScreen = Button(toolBar, "btnFullScreen", QSize(23, 17));
    horizontalLayout_3->addWidget(btnFullScreen);

    retranslateUi(toolBar);
}

void Ui_PlayCtrlToolBar::retranslateUi(QFrame*)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("PlayCtrlToolBar", text); };
    btnDownloadDlg->setToolTip(tr("Export Progress"));
    btnCutDownload->setToolTip(tr("Time Clip"));
    btnSmartSearch->setToolTip(tr("Smart Search"));
    btnModifySearch->setToolTip(tr("Reselect Area"));
    btnExitSearch->setToolTip(tr("Exit Search"));
    btnSave->setToolTip(tr("Export"));
    btnOpenLocalRecord->setToolTip(tr("Open File"));
    cbFramTypeMask->setToolTip(tr("FramTypeMask"));
    btnStop->setToolTip(tr("Stop"));
    btnPreviousFrame->setToolTip(tr("Frame By Frame Backward"));
    btnNextFrame->setToolTip(tr("Frame By Frame Forward"));
    btnFastPlay->setText(tr("1X"));
    btnCutCapture->setToolTip(tr("Manual Capture"));
    btnFullScreen->setToolTip(tr("Full Screen"));
}
