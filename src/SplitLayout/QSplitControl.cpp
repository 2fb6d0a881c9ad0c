/*
 * Joins a tool bar, a popup panel and a layout dialog to one outgoing signal that carries a layout
 * copied from the host's table. An incoming window count or custom index is turned into a table
 * entry and checked, and the panel is closed before the layout is emitted. Favourites are held as
 * preset positions, saved in the system settings and given to the bar as window counts. The
 * constructor restores them before it connects the signals.
 */
#include "SplitLayout/QSplitControl.h"

#include "Common/ModuleManager.h"
#include "SplitLayout/CustomSplit.h"
#include "SplitLayout/QCustomSplitDlg.h"
#include "SplitLayout/SplitPresets.h"
#include "System/qsystem.h"
#include "ULVOComponent/SplitToolBar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>

#include <algorithm>

namespace {

enum TableKind
{
    NormalLayouts = 1,
    CustomLayouts = 2
};

const QSize kPopupSize(200, 260);
constexpr int kPopupOverhang = 10;
constexpr int kScreenMargin = 2;
// Positions in `kPresets`, not window counts: 1, 4 and 5 stand for 4, 9 and 16 windows.
const tagSystemSetting::FavouriteSplits kDefaultFavourites{1, 4, 5};

/// What may go to a grid: a layout with at least one window that is safe to index with.
bool IsApplicable(const tagSplitInfo& layout)
{
    return SplitLayout::IsWithinBounds(layout) && layout.count >= 1 && layout.row >= 1 && layout.col >= 1;
}

} // namespace

QSplitControl::QSplitControl(QWidget* parent)
    : QWidget(parent)
    , m_pToolBar(new ULVOComponent::SplitToolBar(this))
    , m_pPanel(new CustomSplit(this))
{
    // The signal spells its parameter type `SplitInfo_t`, so the record is registered under that
    // name for queued delivery.
    qRegisterMetaType<tagSplitInfo>("SplitInfo_t");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pToolBar);

    m_pPanel->setWindowFlags(Qt::Popup);
    // The one panel is closed after each choice and shown again later, so closing must not delete
    // it.
    m_pPanel->setAttribute(Qt::WA_DeleteOnClose, false);
    m_pPanel->setFixedSize(kPopupSize);
    m_pPanel->hide();

    tagSystemSetting& settings = QSystem::GetInstance()->m_SystemSetting;
    for (const int position : settings.GetFavouriteSplits()) {
        // One position outside the preset table discards the whole saved set, including positions
        // already appended, and the defaults are saved in its place.
        if (position < 0 || position >= static_cast<int>(SplitLayout::kPresets.size())) {
            m_favourites = {kDefaultFavourites.begin(), kDefaultFavourites.end()};
            StoreFavourites();
            break;
        }
        m_favourites.append(position);
    }
    ShowFavourites();

    connect(m_pPanel, &CustomSplit::SignalLikeSplit, this, &QSplitControl::OnLikeSplit);
    connect(m_pPanel, &CustomSplit::SignalEditSplit, this, &QSplitControl::OnEditSplit);
    connect(m_pPanel, &CustomSplit::SignalNormalSplit, this, &QSplitControl::OnNormalSplit);
    connect(m_pPanel, &CustomSplit::SignalCustomSplit, this, &QSplitControl::OnCustomSplit);
    connect(m_pToolBar, &ULVOComponent::SplitToolBar::SignalSplit, this, &QSplitControl::OnNormalSplit);
    connect(m_pToolBar, &ULVOComponent::SplitToolBar::SignalCustom, this, &QSplitControl::OnShowPopup);
}

QSplitControl::~QSplitControl() = default;

int QSplitControl::TransferIndexToSplitNum(int index)
{
    return SplitLayout::PresetWindows(index);
}

int QSplitControl::TransferNumToDataIndex(int num, int kind)
{
    // Both kinds share the same entry numbers, so the kind is only validated. For example, 16
    // windows is preset position 5, which gives entry 6; 13 windows has no preset and gives -1.
    if (kind != NormalLayouts && kind != CustomLayouts)
        return -1;
    const auto position = SplitLayout::PresetOfWindows(num);
    return position ? SplitLayout::kPresets[*position].tableEntry : -1;
}

void QSplitControl::ShowFavourites()
{
    QList<int> counts;
    for (const int position : m_favourites)
        counts.append(TransferIndexToSplitNum(position));
    m_pToolBar->ShowSplit(counts);
    m_pPanel->RefreshLikeSplit(false);
}

void QSplitControl::StoreFavourites()
{
    QSystem* system = QSystem::GetInstance();
    // Reads three elements, so the list must hold at least that many.
    system->m_SystemSetting.SetFavouriteSplits({m_favourites[0], m_favourites[1], m_favourites[2]});
    system->WriteACSConfig();
}

void QSplitControl::OnLikeSplit(int index, int)
{
    // A new favourite goes to the front and the last one drops out: with 1, 4, 5 stored, choosing
    // 7 gives 7, 1, 4. Choosing the one already in front leaves the list as it is.
    if (m_favourites.value(0, -1) != index) {
        m_favourites.prepend(index);
        m_favourites.removeLast();
    }
    if (m_favourites.size() != SplitLayout::kFavouriteCount)
        return;
    StoreFavourites();
    ShowFavourites();
}

void QSplitControl::OnNormalSplit(int num)
{
    const int entry = TransferNumToDataIndex(num, NormalLayouts);
    const WndSplitInfo* table = g_ModuleManager.pSplitInfo;
    if (entry < 0 || !table)
        return;
    m_pPanel->SetNormalSplitMode(entry);
    // Taken as a copy, so a slot that changes the table during the emit does not alter the record
    // being delivered.
    const tagSplitInfo layout = table->normal[entry];
    if (!IsApplicable(layout))
        return;
    // The panel has done its work once a layout is chosen; the bar shows which one is in use.
    m_pPanel->close();
    m_pToolBar->ShowCurrent(num);
    emit SignalChangeSplit(layout);
}

void QSplitControl::OnCustomSplit(int index)
{
    // Indexes 100 to 111 become entries 0 to 11.
    const int entry = index - SplitLayout::kFirstCustomIndex;
    const WndSplitInfo* table = g_ModuleManager.pSplitInfo;
    if (entry < 0 || entry >= WndSplitInfo::kMaxLayouts || !table)
        return;
    // An entry beyond the stored ones is empty, and an empty layout would hide every cell.
    const tagSplitInfo layout = table->custom[entry];
    if (entry >= table->customCount || !IsApplicable(layout))
        return;
    m_pPanel->close();
    // No preset has zero windows, so this value matches none of them.
    m_pToolBar->ShowCurrent(0);
    emit SignalChangeSplit(layout);
}

void QSplitControl::OnEditSplit()
{
    m_pPanel->close();
    auto* dialog = new QCustomSplitDlg(g_ModuleManager.pSplitInfo, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Indexed by preset position, so the order must follow `kPresets`. A preset added there needs
    // its slot here at the same position, or the lookup below runs past the end.
    static constexpr void (QCustomSplitDlg::*kSelect[])() = {
        &QCustomSplitDlg::OnSplit_1,  &QCustomSplitDlg::OnSplit_4,  &QCustomSplitDlg::OnSplit_6,
        &QCustomSplitDlg::OnSplit_8,  &QCustomSplitDlg::OnSplit_9,  &QCustomSplitDlg::OnSplit_16,
        &QCustomSplitDlg::OnSplit_25, &QCustomSplitDlg::OnSplit_36, &QCustomSplitDlg::OnSplit_64};
    // Index 106 gives entry 6, preset position 5 and so `OnSplit_16`; an index without a preset
    // leaves the dialog's own selection. This runs before the connections below, so preselecting
    // cannot apply a layout to the grid.
    if (const auto position = SplitLayout::PresetOfEntry(m_pPanel->GetSelectIndex() - SplitLayout::kFirstCustomIndex))
        (dialog->*kSelect[*position])();
    connect(dialog, &QCustomSplitDlg::sgnOnCustomSplit, this, &QSplitControl::OnCustomSplit);
    connect(dialog, &QCustomSplitDlg::sgnOnCustomSplit, m_pPanel, &CustomSplit::SetSelectIndex);
    connect(dialog, &QCustomSplitDlg::sgnOnOK, m_pPanel, &CustomSplit::OnOKSplit);
    // Blocks until the dialog is finished, so the connections have to be in place by now.
    dialog->exec();
}

void QSplitControl::OnShowPopup()
{
    const QPoint corner = mapToGlobal(QPoint(width(), 0));
    // The panel sits above the control and sticks out 10 pixels to its right. With the corner at
    // (1000, 900) and a 200 x 260 panel, it opens at (810, 630).
    QPoint at(corner.x() - m_pPanel->width() + kPopupOverhang, corner.y() - m_pPanel->height() - kPopupOverhang);
    const QScreen* screen = QGuiApplication::screenAt(corner);
    // The virtual geometry spans all screens of the desktop, and `right()` is the last column
    // inside it, hence the + 1. On a desktop 1920 wide, a panel due at x = 1730 would end at 1930
    // and is moved to 1718.
    const int desktopWidth = (screen ? screen : QGuiApplication::primaryScreen())->virtualGeometry().right() + 1;
    if (at.x() + m_pPanel->width() > desktopWidth)
        at.setX(desktopWidth - m_pPanel->width() - kScreenMargin);
    m_pPanel->move(at);
    m_pPanel->show();
}
