/*
 * Fills two rows of preset buttons with miniatures and keeps their selection, hover and favourite
 * state in step. Each table passes through m_pageBuffer on its way to the miniatures. Buttons are
 * counted by position, tables by entry, and kPresets and PresetOfEntry translate between the two.
 * A click ends in ClickNormal or ClickCustom, which first moves the selection and then emits the
 * signal. Hovering takes the highlight from the selected button, and one timer per row gives it
 * back after the pointer has left.
 */
#include "SplitLayout/CustomSplit.h"

#include "Common/ModuleManager.h"
#include "SplitLayout/QEditSplitControl.h"
#include "SplitLayout/SplitPresets.h"
#include "SplitLayout/private/SplitButtonCore.h"
#include "System/qsystem.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "Widgets/PixmapButtonEx.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

#include <algorithm>

namespace {

using SplitLayout::kFirstCustomIndex;
using SplitLayout::kPresets;

const QColor kPanel(41, 52, 71);
// The light skin's pop-ups are light, as its palette has them.
const QColor kLightPanel("#FFFFFF");
const char kLightLabelStyle[] = "color: #24292F";
// In the button's own coordinates. It has the size of kPresetSize, so the miniature covers the
// whole button.
const QRect kMiniature(0, 0, 30, 24);
const QSize kPresetSize(30, 24);
const QSize kMarkSize(14, 14);
// Distance of a mark's left edge from the button's right edge: 30 - 12 = 18. The mark is 14 wide,
// so its last 2 pixels fall outside the button and are clipped.
constexpr int kMarkInset = 12;
constexpr int kMarkStates = 4;
// Milliseconds from the pointer leaving a row until the selected button is highlighted again.
constexpr int kLeaveTick = 300;
constexpr int kRoundness = 5;
const char kLabelStyle[] = "color: rgb(255, 255, 255)";

// Indexed by preset position, so the order must follow kPresets, as in kCustomNames and the two
// click tables in Init.
const char* const kNormalNames[] = {"btnSplit_1",  "btnSplit_4",  "btnSplit_6",  "btnSplit_8", "btnSplit_9",
                                    "btnSplit_16", "btnSplit_25", "btnSplit_36", "btnSplit_64"};
const char* const kCustomNames[] = {"btnCustomSplit_1",  "btnCustomSplit_4",  "btnCustomSplit_6",
                                    "btnCustomSplit_8",  "btnCustomSplit_9",  "btnCustomSplit_16",
                                    "btnCustomSplit_25", "btnCustomSplit_36", "btnCustomSplit_64"};
// Positions 0 to 4 go into the first line of a row, the remaining ones into the second.
constexpr int kFirstRowPresets = 5;

/// What a button shows for a table entry: nothing for an entry that the grid would refuse or that holds no window.
tagSplitInfo Shown(const tagSplitInfo& layout)
{
    // A refused entry is replaced, not dropped, so that the entries after it keep their index in
    // m_pageBuffer.
    return SplitLayout::IsWithinBounds(layout) && layout.row >= 1 && layout.col >= 1 && layout.count >= 1
               ? layout
               : tagSplitInfo();
}

} // namespace

// The miniature must exist before the core, which receives a reference to it; the declaration
// order of the members ensures that. On destruction the core goes first, since the miniature is a
// child that QWidget deletes later. The core reports a click through the callback, the one place
// that emits sgnClicked.
CustomSplitButton::CustomSplitButton(QWidget* parent)
    : QWidget(parent)
    , m_pEditSplit(new QEditSplitControl(this))
    , m_core(std::make_unique<SplitLayout::SplitButtonCore>(*this, *m_pEditSplit, SplitLayout::kPanelButtonLook,
                                                            [this] { emit sgnClicked(); }))
{
    m_pEditSplit->setGeometry(kMiniature);
}

// Defined here because the header only forward-declares SplitButtonCore, and unique_ptr needs the
// complete type to delete it.
CustomSplitButton::~CustomSplitButton() = default;

void CustomSplitButton::SetHighLight(bool on)
{
    m_core->SetHighLight(on);
}

void CustomSplitButton::SetEnable(bool enable)
{
    m_core->SetEnable(enable);
}

bool CustomSplitButton::IsHighLight() const
{
    return m_core->IsHighLight();
}

void CustomSplitButton::SetSplitInfo(const tagSplitInfo* pSplit)
{
    m_pEditSplit->SetSplitInfo(pSplit);
}

void CustomSplitButton::mouseReleaseEvent(QMouseEvent*)
{
    // Emits nothing itself: the core handles the release and has the callback from the constructor
    // for reporting a click.
    m_core->Released();
}

void CustomSplitButton::enterEvent(QEvent*)
{
    // CustomSplit learns from sender() which button this was, so the signal carries no argument.
    emit sgnEnter();
}

void CustomSplitButton::leaveEvent(QEvent*)
{
    emit sgnLeave();
}

void CustomSplitButton::paintEvent(QPaintEvent*)
{
    m_core->PaintBar();
}

void CustomSplitButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt does not move children of a widget without a layout, so the miniature is put back to its
    // fixed place whatever the new size.
    m_pEditSplit->setGeometry(kMiniature);
}

// The widgets of the panel. The pointers own nothing: the panel is the Qt parent and deletes them.
// One position means the same preset in both arrays.
struct CustomSplit::Form
{
    explicit Form(CustomSplit* panel);

    QLabel* label_3;
    QLabel* label_4;
    CustomSplitButton* normal[kPresets.size()];
    CustomSplitButton* custom[kPresets.size()];
    PixmapButtonEx* btnEditSplit;
};

// Runs while the panel's later members are not yet constructed, so it may use the panel only as a
// QWidget.
CustomSplit::Form::Form(CustomSplit* panel)
{
    panel->setObjectName("CustomSplit");
    panel->setWindowTitle(CustomSplit::tr("Form"));
    panel->resize(222, 230);
    auto* gridLayout = new QGridLayout(panel);
    gridLayout->setObjectName("gridLayout");
    auto* verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName("verticalLayout");
    gridLayout->addLayout(verticalLayout, 0, 0);

    // Adds a line below the previous ones, so the order of the calls is the order on screen. A
    // negative spacing keeps the style's default.
    const auto row = [&](const char* name, int spacing) {
        auto* layout = new QHBoxLayout();
        layout->setObjectName(name);
        if (spacing >= 0)
            layout->setSpacing(spacing);
        verticalLayout->addLayout(layout);
        return layout;
    };
    const auto spacer = [] { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); };
    const auto title = [&](QHBoxLayout* layout, const char* name, const QString& text) {
        auto* label = new QLabel(text, panel);
        label->setObjectName(name);
        label->setFixedWidth(150);
        // The panel is taller than its rows need: keep each title next to its presets.
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        layout->addWidget(label);
        layout->addItem(spacer());
        return label;
    };
    // Fills the positions from `from` up to, but not including, `to`. The spacer at the end takes
    // the spare width and keeps the buttons on the left.
    const auto presets = [&](QHBoxLayout* layout, CustomSplitButton** buttons, const char* const* names,
                             std::size_t from, std::size_t to) {
        for (std::size_t position = from; position < to; ++position) {
            buttons[position] = new CustomSplitButton(panel);
            buttons[position]->setObjectName(names[position]);
            // The size must be fixed before Init places the marks, because it reads the button's
            // width.
            buttons[position]->setFixedSize(kPresetSize);
            layout->addWidget(buttons[position]);
        }
        layout->addItem(spacer());
    };

    label_3 = title(row("horizontalLayout_3", -1), "label_3", CustomSplit::tr("Normal Split"));
    presets(row("horizontalLayout", 10), normal, kNormalNames, 0, kFirstRowPresets);
    presets(row("horizontalLayout_2", 10), normal, kNormalNames, kFirstRowPresets, kPresets.size());
    label_4 = title(row("horizontalLayout_4", -1), "label_4", CustomSplit::tr("Custom Split"));
    presets(row("horizontalLayout_5", 10), custom, kCustomNames, 0, kFirstRowPresets);
    presets(row("horizontalLayout_7", 10), custom, kCustomNames, kFirstRowPresets, kPresets.size());

    QHBoxLayout* last = row("horizontalLayout_6", -1);
    // Here the spacer comes first, which pushes the edit button to the right; the fixed spacer
    // after it leaves a gap of 4 pixels.
    last->addItem(spacer());
    btnEditSplit = new PixmapButtonEx(panel);
    btnEditSplit->setObjectName("btnEditSplit");
    btnEditSplit->setFixedSize(18, 18);
    btnEditSplit->setToolTip(CustomSplit::tr("Edit split"));
    last->addWidget(btnEditSplit);
    last->addItem(new QSpacerItem(4, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

// The table pointer is read once, here. If it is null, the rows keep empty miniatures and
// RefreshDlg does nothing.
CustomSplit::CustomSplit(QWidget* parent)
    : QWidget(parent)
    , m_pUi(std::make_unique<Form>(this))
    , m_pWndSplitInfo(g_ModuleManager.pSplitInfo)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, UICommonMdl::Skin::IsLight() ? kLightPanel : kPanel);
    setPalette(colours);
    // Without this Qt would not paint the window colour set above for a child widget.
    setAutoFillBackground(true);
    Init();
}

CustomSplit::~CustomSplit()
{
    // Zero means that no timer runs; the exchange clears the member together with the timer.
    for (int* timer : {&m_normalLeaveTimer, &m_customLeaveTimer}) {
        if (*timer)
            killTimer(std::exchange(*timer, 0));
    }
}

// Fills the rows, connects the buttons and creates the marks. It must run once only: a second run
// would append every preset to m_favourites again and double the connections.
void CustomSplit::Init()
{
    m_pUi->label_3->setStyleSheet(UICommonMdl::Skin::IsLight() ? kLightLabelStyle : kLabelStyle);
    m_pUi->label_4->setStyleSheet(UICommonMdl::Skin::IsLight() ? kLightLabelStyle : kLabelStyle);

    const QString skin = UICommonMdl::CommonFun::GetSkinPath("Ambrel", {});
    const QPixmap favouriteStrip = UICommonMdl::Skin::PictureAt(skin + "like_y.png");
    const QPixmap markStrip = UICommonMdl::Skin::PictureAt(skin + "like_n.png");

    if (m_pWndSplitInfo)
        SetWndSplitInfo(m_pWndSplitInfo->normal.data(), m_pWndSplitInfo->normalCount, true);
    SelectSplitNormalButton(m_pUi->normal[1], 1);

    // Both tables are indexed by preset position: the entry at 5 must be the slot that passes 5 to
    // ClickNormal or ClickCustom.
    static constexpr void (CustomSplit::*kNormalClicks[])() = {
        &CustomSplit::OnBtnSplit_1Clicked,  &CustomSplit::OnBtnSplit_4Clicked,  &CustomSplit::OnBtnSplit_6Clicked,
        &CustomSplit::OnBtnSplit_8Clicked,  &CustomSplit::OnBtnSplit_9Clicked,  &CustomSplit::OnBtnSplit_16Clicked,
        &CustomSplit::OnBtnSplit_25Clicked, &CustomSplit::OnBtnSplit_36Clicked, &CustomSplit::OnBtnSplit_64Clicked};
    static constexpr void (CustomSplit::*kCustomClicks[])() = {
        &CustomSplit::OnSplit_1,  &CustomSplit::OnSplit_4,  &CustomSplit::OnSplit_6,
        &CustomSplit::OnSplit_8,  &CustomSplit::OnSplit_9,  &CustomSplit::OnSplit_16,
        &CustomSplit::OnSplit_25, &CustomSplit::OnSplit_36, &CustomSplit::OnSplit_64};
    for (std::size_t position = 0; position < kPresets.size(); ++position)
        connect(m_pUi->normal[position], &CustomSplitButton::sgnClicked, this, kNormalClicks[position]);
    connect(m_pUi->btnEditSplit, &QPushButton::clicked, this, &CustomSplit::SignalEditSplit);

    // The mark is a child of the preset button, so it moves with it, and passing from the button
    // on to its mark does not count as leaving the button.
    const auto makeMark = [&](CustomSplitButton* on, const QPixmap& strip) {
        auto* mark = new PixmapButtonEx(on);
        const auto frame = [&](int index) { return UICommonMdl::Skin::Frame(strip, index, kMarkStates); };
        // The strip has four frames but load takes five pictures, so the first frame serves twice.
        mark->load(frame(0), frame(1), frame(2), frame(3), frame(0));
        mark->setGeometry(QRect(QPoint(on->width() - kMarkInset, 0), kMarkSize));
        mark->hide();
        connect(mark, &QPushButton::clicked, this, &CustomSplit::OnLike);
        return mark;
    };
    // Each entry ties the two buttons of one position to the marks. Both marks sit on the normal
    // button; the custom one is kept so that EntryOf can find it.
    for (std::size_t position = 0; position < kPresets.size(); ++position) {
        Favourite entry;
        entry.normal = m_pUi->normal[position];
        entry.mark = makeMark(entry.normal, markStrip);
        entry.favourite = makeMark(entry.normal, favouriteStrip);
        entry.custom = m_pUi->custom[position];
        entry.position = static_cast<int>(position);
        m_favourites.append(entry);
        for (CustomSplitButton* button : {entry.normal, entry.custom}) {
            connect(button, &CustomSplitButton::sgnEnter, this, &CustomSplit::OnBtnEnter);
            connect(button, &CustomSplitButton::sgnLeave, this, &CustomSplit::OnBtnLeave);
        }
    }
    m_pUi->btnEditSplit->load(skin + "RealPlayCtrl/edit.png", kMarkStates);

    // The earlier selection of a normal preset set m_nSelCustomIndex to -1, so the
    // SelectSplitButton call at the end of SetWndSplitInfo stops at its range check and the custom
    // row is filled without being selected.
    m_pSelCustomButton = m_pUi->custom[1];
    if (m_pWndSplitInfo)
        SetWndSplitInfo(m_pWndSplitInfo->custom.data(), m_pWndSplitInfo->customCount, false);
    for (std::size_t position = 0; position < kPresets.size(); ++position)
        connect(m_pUi->custom[position], &CustomSplitButton::sgnClicked, this, kCustomClicks[position]);
    // Clears the custom button set above, so the panel starts with the normal preset at position 1
    // selected and GetSelectIndex() at -1.
    SelectSplitNormalButton(m_pUi->normal[1], 1);
    // Otherwise the custom row keeps the miniature's own colours until the pointer first passes over it.
    SetHighLight(false, false);

    RefreshLikeSplit(true);
}

// Loads one table into the buffer and hands each button of that row its entry. The buffer can
// serve both rows in turn because the miniatures copy what they get. A null table or a count of 0
// empties the row; a count above kMaxLayouts is cut.
void CustomSplit::SetWndSplitInfo(const tagSplitInfo* layouts, int count, bool normal)
{
    // Entries beyond the count are empty: what an earlier row left here belongs to another table.
    const int copied = std::clamp(count, 0, WndSplitInfo::kMaxLayouts);
    std::fill(std::begin(m_pageBuffer), std::end(m_pageBuffer), tagSplitInfo());
    for (int k = 0; layouts && k < copied; ++k)
        m_pageBuffer[k] = Shown(layouts[k]);
    for (std::size_t position = 0; position < kPresets.size(); ++position) {
        // Position and entry part ways after position 4: position 5 shows entry 6, whose custom
        // index is 106.
        const int entry = kPresets[position].tableEntry;
        if (normal)
            ShowSplitCount(m_pUi->normal[position], entry, 0, true);
        else
            ShowSplitCount(m_pUi->custom[position], kFirstCustomIndex + entry, 0, false);
    }
    // Sets the highlight of the selected custom preset again. While a normal preset is selected
    // the pointer is null and the call does nothing.
    if (!normal)
        SelectSplitButton(m_pSelCustomButton, m_nSelCustomIndex, false);
}

// `index` is a table entry for the normal row and a custom index for the other; both are reduced
// to an entry of m_pageBuffer. An entry outside the buffer shows an empty layout.
void CustomSplit::ShowSplitCount(CustomSplitButton* button, int index, int, bool normal)
{
    if (!button)
        return;
    const int entry = normal ? index : index - kFirstCustomIndex;
    const tagSplitInfo empty;
    button->SetSplitInfo(entry >= 0 && entry < WndSplitInfo::kMaxLayouts ? &m_pageBuffer[entry] : &empty);
}

// Makes a normal preset the only selected one of both rows. Invalid arguments leave the old
// selection as it was. No signal is emitted, so code can call it without reporting a choice.
void CustomSplit::SelectSplitNormalButton(CustomSplitButton* button, int index)
{
    if (!button || index < 0 || index >= WndSplitInfo::kMaxLayouts)
        return;
    for (CustomSplitButton* other : m_pUi->normal)
        other->SetHighLight(false);
    button->SetHighLight(true);
    m_pSelNormalButton = button;
    m_nSelNormalIndex = index;
    // At most one of the two selection pointers is set. The timers rely on this: the row without a
    // selection finds null and highlights nothing.
    if (m_pSelCustomButton)
        std::exchange(m_pSelCustomButton, nullptr)->SetHighLight(false);
    m_nSelCustomIndex = -1;
}

// The counterpart of SelectSplitNormalButton for the custom row, with indexes that start at
// kFirstCustomIndex.
void CustomSplit::SelectSplitButton(CustomSplitButton* button, int index, bool)
{
    if (!button || index < kFirstCustomIndex || index >= kFirstCustomIndex + WndSplitInfo::kMaxLayouts)
        return;
    for (CustomSplitButton* other : m_pUi->custom)
        other->SetHighLight(false);
    button->SetHighLight(true);
    m_pSelCustomButton = button;
    m_nSelCustomIndex = index;
    if (m_pSelNormalButton)
        std::exchange(m_pSelNormalButton, nullptr)->SetHighLight(false);
    m_nSelNormalIndex = -1;
}

void CustomSplit::EnableSplitButton(int index, bool enable)
{
    // PresetOfEntry yields nothing for an entry without a button. 106 becomes entry 6 and position
    // 5, while 105 is ignored.
    if (const auto position = SplitLayout::PresetOfEntry(index - kFirstCustomIndex))
        m_pUi->custom[*position]->SetEnable(enable);
}

int CustomSplit::GetSelectIndex() const
{
    // The pointer decides, not the number: it is null as long as a normal preset is selected.
    return m_pSelCustomButton ? m_nSelCustomIndex : -1;
}

// Selects without emitting SignalCustomSplit. An index without a button changes nothing.
void CustomSplit::SetSelectIndex(int index)
{
    if (const auto position = SplitLayout::PresetOfEntry(index - kFirstCustomIndex))
        SelectSplitButton(m_pUi->custom[*position], index, false);
}

int CustomSplit::GetLikeSplitNum(int position) const
{
    return SplitLayout::PresetWindows(position);
}

void CustomSplit::SetNormalSplitMode(int index)
{
    // `index` is a table entry, not a position: 6 selects the button at position 5, and 5 selects
    // nothing.
    if (const auto position = SplitLayout::PresetOfEntry(index))
        SelectSplitNormalButton(m_pUi->normal[*position], index);
}

void CustomSplit::RefreshDlg()
{
    // Only the custom row is read again; the normal row keeps what Init loaded.
    if (m_pWndSplitInfo)
        SetWndSplitInfo(m_pWndSplitInfo->custom.data(), m_pWndSplitInfo->customCount, false);
}

// Takes a custom index whose layout was just stored. The row is read again even if the index has
// no button here.
void CustomSplit::OnOKSplit(int index)
{
    if (const auto position = SplitLayout::PresetOfEntry(index - kFirstCustomIndex))
        m_pUi->custom[*position]->SetEnable(true);
    RefreshDlg();
}

// The selection moves before the signal, so a receiver that asks the panel finds the new state.
// The signal carries the number of windows, whereas ClickCustom reports an index.
void CustomSplit::ClickNormal(int position)
{
    SelectSplitNormalButton(m_pUi->normal[position], kPresets[position].tableEntry);
    emit SignalNormalSplit(kPresets[position].windows);
}

void CustomSplit::ClickCustom(int position)
{
    // Position 5 holds entry 6, so a click there reports 106.
    const int index = kFirstCustomIndex + kPresets[position].tableEntry;
    SelectSplitButton(m_pUi->custom[position], index, false);
    emit SignalCustomSplit(index);
}

// This slot and those after it only pass on a position. The numbers in their names are not
// positions: they follow the button names in kNormalNames and kCustomNames.
void CustomSplit::OnBtnSplit_1Clicked()
{
    ClickNormal(0);
}
void CustomSplit::OnBtnSplit_4Clicked()
{
    ClickNormal(1);
}
void CustomSplit::OnBtnSplit_6Clicked()
{
    ClickNormal(2);
}
void CustomSplit::OnBtnSplit_8Clicked()
{
    ClickNormal(3);
}
void CustomSplit::OnBtnSplit_9Clicked()
{
    ClickNormal(4);
}
void CustomSplit::OnBtnSplit_16Clicked()
{
    ClickNormal(5);
}
void CustomSplit::OnBtnSplit_25Clicked()
{
    ClickNormal(6);
}
void CustomSplit::OnBtnSplit_36Clicked()
{
    ClickNormal(7);
}
void CustomSplit::OnBtnSplit_64Clicked()
{
    ClickNormal(8);
}
void CustomSplit::OnSplit_1()
{
    ClickCustom(0);
}
void CustomSplit::OnSplit_4()
{
    ClickCustom(1);
}
void CustomSplit::OnSplit_6()
{
    ClickCustom(2);
}
void CustomSplit::OnSplit_8()
{
    ClickCustom(3);
}
void CustomSplit::OnSplit_9()
{
    ClickCustom(4);
}
void CustomSplit::OnSplit_16()
{
    ClickCustom(5);
}
void CustomSplit::OnSplit_25()
{
    ClickCustom(6);
}
void CustomSplit::OnSplit_36()
{
    ClickCustom(7);
}
void CustomSplit::OnSplit_64()
{
    ClickCustom(8);
}

// Clears all marks first, so that a preset taken out of the settings loses its mark, then shows
// the favourites. The mark that offers a preset stays hidden until the pointer enters the button.
void CustomSplit::RefreshLikeSplit(bool report)
{
    for (Favourite& entry : m_favourites) {
        entry.isFavourite = false;
        entry.mark->hide();
        entry.favourite->hide();
    }
    for (const int position : QSystem::GetInstance()->m_SystemSetting.GetFavouriteSplits()) {
        const auto found = std::find_if(m_favourites.begin(), m_favourites.end(),
                                        [&](const Favourite& entry) { return entry.position == position; });
        // The settings may name a position that the panel has no button for; it is skipped and not
        // reported.
        if (found == m_favourites.end())
            continue;
        found->isFavourite = true;
        found->mark->hide();
        found->favourite->show();
        if (report)
            emit SignalLikeSplit(position, GetLikeSplitNum(position));
    }
}

// Handles clicks on both kinds of mark, but only the offering one is looked up, so a click on a
// favourite mark changes nothing. The choice is announced by the signal and not written to the
// settings here.
void CustomSplit::OnLike()
{
    const auto found = std::find_if(m_favourites.begin(), m_favourites.end(),
                                    [&](const Favourite& entry) { return entry.mark == sender(); });
    if (found == m_favourites.end())
        return;
    found->isFavourite = true;
    found->mark->hide();
    found->favourite->show();
    emit SignalLikeSplit(found->position, GetLikeSplitNum(found->position));
}

// Finds the preset of a button from either row; null for other objects. The pointer leads into
// m_favourites and holds as long as that vector is not changed.
const CustomSplit::Favourite* CustomSplit::EntryOf(const QObject* button) const
{
    const auto found = std::find_if(m_favourites.begin(), m_favourites.end(), [&](const Favourite& entry) {
        return entry.normal == button || entry.custom == button;
    });
    return found == m_favourites.end() ? nullptr : &*found;
}

// Changes a whole row and leaves the selection pointers alone, so the selected button can be found
// again after hovering.
void CustomSplit::SetHighLight(bool on, bool normalRow)
{
    for (CustomSplitButton* button : normalRow ? m_pUi->normal : m_pUi->custom)
        button->SetHighLight(on);
}

// Moves the highlight to the button under the pointer, even if another one is selected.
void CustomSplit::OnBtnEnter()
{
    const Favourite* entry = EntryOf(sender());
    if (!entry)
        return;
    const bool normalRow = entry->normal == sender();
    int& timer = normalRow ? m_normalLeaveTimer : m_customLeaveTimer;
    // Moving from one button to the next within 300 ms stops the timer here, so the selected
    // button does not light up in between.
    if (timer)
        killTimer(std::exchange(timer, 0));
    SetHighLight(false, normalRow);
    // The cast holds because EntryOf found the sender among the preset buttons.
    static_cast<CustomSplitButton*>(sender())->SetHighLight(true);
    if (normalRow) {
        // Exactly one of the two marks shows while the pointer is over a normal preset. Custom
        // presets have none.
        entry->mark->setVisible(!entry->isFavourite);
        entry->favourite->setVisible(entry->isFavourite);
    }
}

// Darkens the row at once and leaves it to the timer to light the selected button again, since the
// pointer may be on its way to a neighbour.
void CustomSplit::OnBtnLeave()
{
    const Favourite* entry = EntryOf(sender());
    if (!entry)
        return;
    const bool normalRow = entry->normal == sender();
    int& timer = normalRow ? m_normalLeaveTimer : m_customLeaveTimer;
    if (!timer)
        timer = startTimer(kLeaveTick, Qt::CoarseTimer);
    SetHighLight(false, normalRow);
    if (normalRow) {
        // The offer disappears with the pointer, while the mark of a favourite stays.
        entry->mark->hide();
        entry->favourite->setVisible(entry->isFavourite);
    }
}

// Each row's timer restores only its own selection. The timer goes on until the pointer enters the
// row again; further ticks set the same highlight once more.
void CustomSplit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_normalLeaveTimer && m_pSelNormalButton)
        m_pSelNormalButton->SetHighLight(true);
    else if (event->timerId() == m_customLeaveTimer && m_pSelCustomButton)
        m_pSelCustomButton->SetHighLight(true);
}

// Cuts the corners off the panel by a mask. As it is worked out while painting, it follows each
// change of size without help from resizeEvent.
void CustomSplit::paintEvent(QPaintEvent* event)
{
    QPainterPath outline;
    outline.addRoundedRect(rect(), kRoundness, kRoundness);
    const QRegion shape(outline.toFillPolygon().toPolygon());
    // Setting a mask can cause another paint, so it is set only when the shape has changed.
    if (mask() != shape)
        setMask(shape);
    QWidget::paintEvent(event);
}

// Nothing to do: Qt tells the layout about a new size without this handler.
void CustomSplit::resizeEvent(QResizeEvent*) {}
