/*
 * Two button panels for fisheye cameras: one picks the display mode, the other the way the camera
 * is mounted. The display panel builds a separate group of buttons for each mounting at the start,
 * hidden, and ChangeMode lays out the group that fits. Clicks only emit the chosen mode;
 * highlights are moved by the setters. ChangeMode has to come before SetFisheyeDisplayMode, which
 * looks only in the group of the mounting last set.
 */
#include "RealPlayCtrl/Controls/QFisheyeMenus.h"

#include "RealPlayCtrl/Controls/FisheyeSheet.h"
#include "UICommonMdl/Skin.h"
#include "Widgets/PixmapButtonEx.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr char kSheet[] = "RealPlayCtrl/fisheye.png";
constexpr int kButtonSize = 42;
constexpr int kPanelWidth = 166;
constexpr int kDisplayHeight = 166;
constexpr int kInstallHeight = 48;

/// Where each display mode's frames start on the sheet.
constexpr QPoint kModeFrames[] = {{0, 151},   {0, 403},   {0, 193}, {0, 235},   {0, 319},   {168, 403},
                                  {168, 361}, {168, 193}, {0, 445}, {168, 235}, {168, 277}, {0, 487}};
// The order in these lists is the order on the panel. Each number is also an index into
// kModeFrames.
constexpr int kCeilingModes[] = {0, 2, 3, 6, 4, 7, 9, 10};
constexpr int kWallModes[] = {0, 1, 5, 8, 11};
constexpr int kGroundModes[] = {0, 2, 3, 4, 7, 9, 10};
// Here x is the row and y the column, so the fourth button starts row 1. The eight places just
// hold the ceiling list; a longer list needs more places.
constexpr QPoint kGridPlaces[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}};

constexpr int kCeilingFramesY = 0;
constexpr int kWallFramesY = 42;
constexpr int kGroundFramesY = 84;

} // namespace

QFisheyeDisplayMenu::QFisheyeDisplayMenu(QWidget* parent)
    : QDlgSkin(parent)
    , m_layout(nullptr)
{
    Init();
    setFixedSize(kPanelWidth, kDisplayHeight);
}

QFisheyeDisplayMenu::~QFisheyeDisplayMenu() = default;

void QFisheyeDisplayMenu::Init()
{
    const QPixmap sheet = UICommonMdl::Skin::Picture(kSheet);
    const auto build = [&](std::vector<Button>& group, const auto& modes) {
        for (const int mode : modes) {
            // Mode 5 starts at 168, 403, so its four frames lie at x = 168, 210, 252 and 294.
            const QPoint at = kModeFrames[mode];
            PixmapButtonEx* button = LiveControls::SheetButton(this, sheet, at.x(), at.y(), kButtonSize);
            button->hide();
            connect(button, &QAbstractButton::clicked, this, &QFisheyeDisplayMenu::OnBtnClicked);
            group.push_back({button, mode});
        }
    };
    build(m_ceiling, kCeilingModes);
    build(m_wall, kWallModes);
    build(m_ground, kGroundModes);
    // The grid stays empty until ChangeMode fills it.
    m_layout = new QGridLayout(this);
    m_layout->setSpacing(2);
    m_layout->setContentsMargins(2, 2, 0, 2);
}

const std::vector<QFisheyeDisplayMenu::Button>* QFisheyeDisplayMenu::Group(int installMode) const
{
    switch (installMode) {
    case FishFit_Wall:
        return &m_wall;
    case FishFit_Top:
        return &m_ceiling;
    case FishFit_Terra:
        return &m_ground;
    default:
        return nullptr;
    }
}

// A mounting without a group is still remembered, but the buttons on show stay as they are and
// SetFisheyeDisplayMode then does nothing.
void QFisheyeDisplayMenu::ChangeMode(Fisheye_FitMode mode)
{
    m_installMode = mode;
    if (const auto* shown = Group(mode)) {
        // Deleting an item leaves its button alone.
        while (QLayoutItem* item = m_layout->takeAt(0))
            delete item;
        // Groups are compared by address, so exactly the buttons of the chosen group become
        // visible.
        for (const auto* group : {&m_ceiling, &m_wall, &m_ground})
            for (const Button& entry : *group)
                entry.button->setVisible(group == shown);
        for (std::size_t i = 0; i < shown->size(); ++i)
            m_layout->addWidget((*shown)[i].button, kGridPlaces[i].x(), kGridPlaces[i].y());
        // The five wall buttons fill only two rows; the spacer holds the third open at button
        // height. It is removed with the other items at the next change.
        if (shown == &m_wall)
            m_layout->addItem(new QSpacerItem(20, kButtonSize, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    }
}

// A mode that the current group lacks, such as 5 for a ceiling mount, leaves no button
// highlighted.
void QFisheyeDisplayMenu::SetFisheyeDisplayMode(Fisheye_DisplayMode mode)
{
    const auto* group = Group(m_installMode);
    if (!group)
        return;
    for (const Button& entry : *group)
        entry.button->SetHighLight(false);
    for (const Button& entry : *group)
        if (entry.displayMode == mode)
            entry.button->SetHighLight(true);
}

// Covers the hidden groups too, so the state still holds after a later ChangeMode.
void QFisheyeDisplayMenu::SetFishBtnEnable(bool enable)
{
    for (const auto* group : {&m_ceiling, &m_wall, &m_ground})
        for (const Button& entry : *group)
            entry.button->setEnabled(enable);
}

void QFisheyeDisplayMenu::OnBtnClicked()
{
    // The same display mode can have a button in several groups, so the sender is matched by
    // button and its entry gives the mode.
    for (const auto* group : {&m_ceiling, &m_wall, &m_ground})
        for (const Button& entry : *group)
            if (entry.button == sender()) {
                emit sgnDisplayMenuClicked(entry.displayMode);
                return;
            }
}

QFisheyeInstallMenu::QFisheyeInstallMenu(QWidget* parent)
    : QDlgSkin(parent)
{
    const QPixmap sheet = UICommonMdl::Skin::Picture(kSheet);
    m_ceiling = LiveControls::SheetButton(this, sheet, 0, kCeilingFramesY, kButtonSize);
    m_wall = LiveControls::SheetButton(this, sheet, 0, kWallFramesY, kButtonSize);
    m_ground = LiveControls::SheetButton(this, sheet, 0, kGroundFramesY, kButtonSize);
    setFixedSize(kPanelWidth, kInstallHeight);

    // The row has no parent yet; addLayout below hands it to the column, which belongs to the
    // panel.
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(2, 0, 2, 0);
    for (PixmapButtonEx* button : {m_ceiling, m_wall, m_ground}) {
        row->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, &QFisheyeInstallMenu::OnBtnClicked);
    }
    auto* column = new QVBoxLayout(this);
    column->setSpacing(2);
    column->setContentsMargins(0, 0, 0, 2);
    column->addLayout(row);
}

QFisheyeInstallMenu::~QFisheyeInstallMenu() = default;

// Only sets highlights and emits nothing, so the owner can call it in answer to a click without a
// loop.
void QFisheyeInstallMenu::SetFisheyeInstallMode(Fisheye_FitMode mode)
{
    m_ceiling->SetHighLight(mode == FishFit_Top);
    m_wall->SetHighLight(mode == FishFit_Wall);
    m_ground->SetHighLight(mode == FishFit_Terra);
}

// The wall button is not touched, and neither is the highlight, so a change of mounting needs its
// own call.
void QFisheyeInstallMenu::SetOnlyWallMode(bool bOnlyWall)
{
    m_ceiling->setEnabled(!bOnlyWall);
    m_ground->setEnabled(!bOnlyWall);
}

void QFisheyeInstallMenu::OnBtnClicked()
{
    if (sender() == m_ceiling)
        emit sgnInstallMenuClicked(FishFit_Top);
    else if (sender() == m_wall)
        emit sgnInstallMenuClicked(FishFit_Wall);
    else if (sender() == m_ground)
        emit sgnInstallMenuClicked(FishFit_Terra);
}
