#include "RealPlayCtrl/Controls/QSplitMenu.h"

#include "RealPlayCtrl/Controls/FisheyeSheet.h"
#include "UICommonMdl/Skin.h"
#include "Widgets/PixmapButtonEx.h"

#include <QGridLayout>
#include <QSpacerItem>

namespace {

constexpr char kSheet[] = "RealPlayCtrl/splitMode.png";
constexpr int kButtonSize = 29;

struct Entry
{
    Split_Mode mode;
    int frameY;
    int row;
    int column;
};
constexpr Entry kEntries[] = {{SplitMode_None, 0, 0, 0},
                              {SplitMode_1Plus1UD, 29, 0, 1},
                              {SplitMode_1Plus3UD, 58, 1, 0},
                              {SplitMode_1Plus3, 87, 0, 2},
                              {SplitMode_1Plus5, 116, 1, 1}};

} // namespace

QSplitMenu::QSplitMenu(QWidget* parent)
    : QDlgSkin(parent)
{
    const QPixmap sheet = UICommonMdl::Skin::Picture(kSheet);
    auto* layout = new QGridLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(2, 2, 0, 2);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const Entry& entry = kEntries[i];
        PixmapButtonEx* button = LiveControls::SheetButton(this, sheet, 0, entry.frameY, kButtonSize);
        connect(button, &QAbstractButton::clicked, this, &QSplitMenu::OnBtnClicked);
        layout->addWidget(button, entry.row, entry.column);
        m_buttons[i] = {button, entry.mode};
    }
    layout->addItem(new QSpacerItem(20, 42, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 2);
    setFixedSize(166, 100);
}

QSplitMenu::~QSplitMenu() = default;

void QSplitMenu::SetSplitMode(Split_Mode mode)
{
    for (const Button& entry : m_buttons)
        entry.button->SetHighLight(entry.mode == mode);
}

void QSplitMenu::OnBtnClicked()
{
    for (const Button& entry : m_buttons)
        if (entry.button == sender()) {
            emit sgnSplitMenuClicked(entry.mode);
            return;
        }
}
