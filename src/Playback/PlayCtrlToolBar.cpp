/*
 * Wires the playback control bar: button clicks are forwarded as signals, while the layout choice
 * is worked out here. The split bar and the popup both lead to OnNormalSplit, which turns a window
 * count into a table entry; custom layouts come as indexes from the popup or from the edit dialog.
 * The three favourite counts mirror the favourite ids in the system settings, so OnLikeSplit
 * changes both at the same slot and saves the ids. InitToolBar creates the popup before it reads
 * the favourites, because the popup translates the ids into window counts.
 */
#include "Playback/PlayCtrlToolBar.h"

#include "Common/ModuleManager.h"
#include "Playback/PlaySpeed.h"
#include "Playback/private/Ui_PlayCtrlToolBar.h"
#include "SplitLayout/CustomSplit.h"
#include "SplitLayout/QCustomSplitDlg.h"
#include "SplitLayout/SplitPresets.h"
#include "System/qsystem.h"
#include "UICommonMdl/CommonFun.h"
#include "ULVOComponent/SplitToolBar.h"
#include "VeskGUI/VeskWidgets.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <iterator>

namespace {

const QRect kPopupOffset(60, 0, 213, 260);
constexpr int kPopupMargin = 2;

enum FrameType
{
    MotionDetect = 0,
    Human = 1,
    Vehicle = 2
};

} // namespace

PlayCtrlToolBar::PlayCtrlToolBar(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui_PlayCtrlToolBar>())
{
    ui->setupUi(this);
    UICommonMdl::CommonFun::SetStyleSheet(this, "", "PlayCtrlToolBar.css", "MonitorUI");
    InitToolBar();
}

PlayCtrlToolBar::~PlayCtrlToolBar() = default;

void PlayCtrlToolBar::InitToolBar()
{
    connect(ui->wgtSplitBar, &ULVOComponent::SplitToolBar::SignalSplit, this, &PlayCtrlToolBar::OnNormalSplit);
    connect(ui->wgtSplitBar, &ULVOComponent::SplitToolBar::SignalCustom, this, &PlayCtrlToolBar::OnCustom);

    m_pSplitPopup = new CustomSplit(this);
    m_pSplitPopup->hide();
    m_pSplitPopup->setWindowFlags(Qt::Popup);
    m_pSplitPopup->setGeometry(ui->wgtSplitBar->x() + kPopupOffset.x(), ui->wgtSplitBar->y(), kPopupOffset.width(),
                               kPopupOffset.height());

    ui->btnSmartSearch->setToolTip(tr("Smart Search"));
    ui->cbFramTypeMask->setToolTip(tr("FramTypeMask"));
    ui->btnExitSearch->setToolTip(tr("Exit Search"));
    ui->btnModifySearch->setToolTip(tr("Reselect Area"));
    ui->cbFramTypeMask->addItem(tr("Motion Detect"), MotionDetect);
    ui->cbFramTypeMask->addItem(tr("Human"), Human);
    ui->cbFramTypeMask->addItem(tr("Vehicle"), Vehicle);
    ui->cbFramTypeMask->setCurrentIndex(0);
    ui->btnModifySearch->hide();
    ui->btnExitSearch->hide();
    ui->cbFramTypeMask->hide();

    connect(ui->btnSyncPlay, &QPushButton::clicked, this, &PlayCtrlToolBar::SignalSyncPlay);
    connect(ui->btnDaofang, &QPushButton::clicked, this, &PlayCtrlToolBar::SignalPlaybackResverse);
    connect(ui->btnStop, &QPushButton::clicked, this, &PlayCtrlToolBar::SignalStop);
    connect(ui->btnPreviousFrame, &QPushButton::clicked, this, &PlayCtrlToolBar::SignalPreviousFrame);
    connect(ui->btnFullScreen, &QPushButton::clicked, this, &PlayCtrlToolBar::SignalFullScreen);
    connect(ui->btnSmartSearch, &QPushButton::clicked, this, &PlayCtrlToolBar::SignalBtnSSClick);
    connect(ui->btnModifySearch, &QPushButton::clicked, this, &PlayCtrlToolBar::SignalBtnSSModifyClick);
    connect(ui->btnExitSearch, &QPushButton::clicked, this, &PlayCtrlToolBar::SignalBtnExitSSClick);
    connect(ui->btnCutCapture, &QPushButton::clicked, this, &PlayCtrlToolBar::sgnOnCutCapture);
    // Connected after the box is filled, so that addItem and setCurrentIndex above do not report a
    // filter change nobody made.
    connect(ui->cbFramTypeMask, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { emit SignalCbFramTypeMaskChanged(); });

    ui->btnFastPlay->installEventFilter(this);

    const tagSystemSetting::FavouriteSplits ids = QSystem::GetInstance()->m_SystemSetting.GetFavouriteSplits();
    for (int slot = 0; slot < 3; ++slot)
        m_likeCounts[slot] = m_pSplitPopup->GetLikeSplitNum(ids[slot]);
    ui->wgtSplitBar->ShowSplit(FavouriteCounts());

    connect(m_pSplitPopup, &CustomSplit::SignalLikeSplit, this, &PlayCtrlToolBar::OnLikeSplit);
    connect(m_pSplitPopup, &CustomSplit::SignalEditSplit, this, &PlayCtrlToolBar::OnEditSplit);
    connect(m_pSplitPopup, &CustomSplit::SignalNormalSplit, this, &PlayCtrlToolBar::OnNormalSplit);
    connect(m_pSplitPopup, &CustomSplit::SignalCustomSplit, this, &PlayCtrlToolBar::OnCustomSplit);
}

QList<int> PlayCtrlToolBar::FavouriteCounts() const
{
    return {std::begin(m_likeCounts), std::end(m_likeCounts)};
}

void PlayCtrlToolBar::SetPlayPauseEnabled(bool enabled)
{
    ui->btnPalyPause->setEnabled(enabled);
}

void PlayCtrlToolBar::SetStopEnabled(bool enabled)
{
    ui->btnStop->setEnabled(enabled);
}

void PlayCtrlToolBar::SetPreviousFrameEnabled(bool enabled)
{
    ui->btnPreviousFrame->setEnabled(enabled);
}

void PlayCtrlToolBar::SetNextFrameEnabled(bool enabled)
{
    ui->btnNextFrame->setEnabled(enabled);
}

bool PlayCtrlToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // Shows the tip of the current speed, looked up by the button's label, unless the button has a
    // tool tip of its own. A label that is no known rate gives an empty text, for which QToolTip
    // shows nothing. The event is passed on in either case.
    if (watched == ui->btnFastPlay && event->type() == QEvent::Enter && ui->btnFastPlay->toolTip().isEmpty()) {
        const PlaySpeed::Rate* rate = PlaySpeed::FindLabel(ui->btnFastPlay->text().trimmed());
        const QString tip = rate ? tr(rate->tip) : QString();
        QToolTip::showText(ui->btnFastPlay->mapToGlobal(QPoint(0, 0)), tip, ui->btnFastPlay);
    }
    return QFrame::eventFilter(watched, event);
}

void PlayCtrlToolBar::OnNormalSplit(int iSplit)
{
    const auto position = SplitLayout::PresetOfWindows(iSplit);
    if (!position)
        return;
    // The count goes through the preset list because entries are not counts: 4 windows give entry
    // 1 and 64 give entry 11. The popup is updated before the signal, so that slots already find
    // it on the new layout.
    const int index = SplitLayout::kPresets[*position].tableEntry;
    if (m_pSplitPopup)
        m_pSplitPopup->SetNormalSplitMode(index);
    emit sgnOnNormalSplit(index);
}

void PlayCtrlToolBar::OnCustomSplit(int iIndex)
{
    if (iIndex >= SplitLayout::kFirstCustomIndex && iIndex < SplitLayout::kFirstCustomIndex + WndSplitInfo::kMaxLayouts)
        emit sgnOnCustomSplit(iIndex);
}

void PlayCtrlToolBar::OnCustom()
{
    m_pSplitPopup->RefreshDlg();
    const QPoint corner = mapToGlobal(QPoint(width(), 0));
    // With the bar's top right corner at (1000, 800) and a popup of 213 x 260, this gives (785,
    // 538): above the bar and, but for the margin, flush with its right end.
    QPoint at(corner.x() - m_pSplitPopup->width() - kPopupMargin, corner.y() - m_pSplitPopup->height() - kPopupMargin);
    const QScreen* screen = QGuiApplication::screenAt(corner);
    // screenAt gives null when the corner lies on no screen; the primary screen then stands in.
    const int desktopWidth = (screen ? screen : QGuiApplication::primaryScreen())->virtualGeometry().width();
    // On a desktop 1920 wide, a corner at 1930 gives x 1715 for a popup 213 wide; it would end at
    // 1928, so x becomes 1705.
    if (at.x() + m_pSplitPopup->width() > desktopWidth)
        at.setX(desktopWidth - m_pSplitPopup->width() - kPopupMargin);
    m_pSplitPopup->move(at);
    m_pSplitPopup->show();
}

void PlayCtrlToolBar::OnEditSplit()
{
    m_pSplitPopup->hide();
    QCustomSplitDlg dialog(g_ModuleManager.pSplitInfo, this);
    // Indexed by preset position, so the order must match SplitLayout::kPresets; a new preset
    // needs its entry here at the same place.
    static constexpr void (QCustomSplitDlg::*kSelect[])() = {
        &QCustomSplitDlg::OnSplit_1,  &QCustomSplitDlg::OnSplit_4,  &QCustomSplitDlg::OnSplit_6,
        &QCustomSplitDlg::OnSplit_8,  &QCustomSplitDlg::OnSplit_9,  &QCustomSplitDlg::OnSplit_16,
        &QCustomSplitDlg::OnSplit_25, &QCustomSplitDlg::OnSplit_36, &QCustomSplitDlg::OnSplit_64};
    if (const auto position =
            SplitLayout::PresetOfEntry(m_pSplitPopup->GetSelectIndex() - SplitLayout::kFirstCustomIndex))
        (dialog.*kSelect[*position])();
    // Connected after the preselection above, so that whatever the dialog emits while it is being
    // set up does not change the layout.
    connect(&dialog, &QCustomSplitDlg::sgnOnCustomSplit, this, &PlayCtrlToolBar::OnCustomSplit);
    connect(&dialog, &QCustomSplitDlg::sgnOnCustomSplit, m_pSplitPopup, &CustomSplit::SetSelectIndex);
    connect(&dialog, &QCustomSplitDlg::sgnOnOK, m_pSplitPopup, &CustomSplit::OnOKSplit);
    dialog.exec();
}

void PlayCtrlToolBar::OnLikeSplit(int id, int count)
{
    // The index is left at 3 after the last slot and wraps only here. It starts at 0 for each new
    // bar, so slot 0 is the first to be replaced after a restart.
    if (m_nLikeRingIndex == 3)
        m_nLikeRingIndex = 0;
    // With counts 1, 4 and 9 and the index at 0, a favourite of 16 gives 16, 4 and 9 and moves the
    // index to 1; one of 4 changes nothing, not even the stored id.
    if (std::find(std::begin(m_likeCounts), std::end(m_likeCounts), count) != std::end(m_likeCounts))
        return;
    m_likeCounts[m_nLikeRingIndex] = count;
    QSystem* system = QSystem::GetInstance();
    tagSystemSetting::FavouriteSplits ids = system->m_SystemSetting.GetFavouriteSplits();
    ids[m_nLikeRingIndex] = id;
    system->m_SystemSetting.SetFavouriteSplits(ids);
    system->WriteACSConfig();
    ui->wgtSplitBar->ShowSplit(FavouriteCounts());
    ++m_nLikeRingIndex;
    m_pSplitPopup->RefreshLikeSplit(false);
}
