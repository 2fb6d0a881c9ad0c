/*
 * Builds the bar from tool buttons that CreateEntry makes alike, in a scrolling column with the
 * wizard button fixed below it. AddItem and AddSubItem register their buttons in m_items, for
 * lookup by index, and in one button group, which keeps a single entry checked. Each button also
 * has the bar as event filter, which shows its whole title in a label that belongs to another
 * widget. That label exists only after SetShadeWidgetParent was given a parent, and appears only
 * while SetAutoType is on.
 */
#include "UICommonMdl/NavigationBarCtrl.h"

#include "UICommonMdl/Skin.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace UICommonMdl {
namespace {

constexpr int kTitleWidth = 52;
constexpr int kTitlePixelSize = 11;
constexpr QSize kIconSize(24, 24);

QVBoxLayout* CreateTightColumn(QWidget* owner)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins({});
    column->setSpacing(0);
    return column;
}

} // namespace

// CreateEntry already runs in the initializer list, before m_fullTitle and m_items are
// constructed, so it must not use them.
CNavigationBarCtrl::CNavigationBarCtrl(QWidget* parent)
    : QFrame(parent)
    , m_scrollArea(new QScrollArea(this))
    , m_column(CreateTightColumn(new QWidget))
    , m_entries(new QButtonGroup(this))
    , m_wizard(CreateEntry("NavigationWizard", Skin::Picture("wizard.png", "VeskGUI"), tr("Wizard")))
{
    // The stretch stays last and pushes the entries to the top; AddItem inserts in front of it.
    m_column->addStretch();
    m_scrollArea->setWidget(m_column->parentWidget());
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QVBoxLayout* outer = CreateTightColumn(this);
    outer->addWidget(m_scrollArea, 1);
    outer->addWidget(m_wizard);
    connect(m_wizard, &QToolButton::clicked, this, &CNavigationBarCtrl::SigalWizardClicked);
}

// The label is a child of the shade parent, so the bar has to delete it. If that parent went
// first, the QPointer is null and nothing happens.
CNavigationBarCtrl::~CNavigationBarCtrl()
{
    delete m_fullTitle;
}

int CNavigationBarCtrl::AddItem(int index, const QIcon& icon, const QString& title, bool expanded)
{
    if (m_items.contains(index))
        return -1;

    const Item item{CreateEntry("NavigationItem", icon, title), new QWidget, {}};
    CreateTightColumn(item.subPanel);
    // With only the stretch in the column the count is 1, so the button goes to 0; the count is
    // then 2 and the panel goes to 1, right under its button.
    m_column->insertWidget(m_column->count() - 1, item.button);
    m_column->insertWidget(m_column->count() - 1, item.subPanel);
    // Must follow the insertion, which gives the panel its parent; shown without one, it would
    // open as a window.
    item.subPanel->setVisible(expanded);
    item.button->setCheckable(true);
    m_entries->addButton(item.button);
    m_items.insert(index, item);

    connect(item.button, &QToolButton::clicked, this, [this, index, subPanel = item.subPanel] {
        // isHidden reads the panel's own flag. isVisible would also be false while the bar itself
        // is hidden.
        subPanel->setVisible(subPanel->isHidden());
        emit SignalClickedItem(index);
    });
    return index;
}

int CNavigationBarCtrl::AddSubItem(int index, int subIndex, const QIcon& icon, const QString& title)
{
    const auto item = m_items.find(index);
    if (item == m_items.end() || item->subButtons.contains(subIndex))
        return -1;

    QToolButton* button = CreateEntry("NavigationSubItem", icon, title);
    button->setCheckable(true);
    m_entries->addButton(button);
    item->subPanel->layout()->addWidget(button);
    item->subButtons.insert(subIndex, button);
    connect(button, &QToolButton::clicked, this, [this, index, subIndex] { emit SignalClickedItem(index, subIndex); });
    return subIndex;
}

void CNavigationBarCtrl::SetCurrentIndex(int index)
{
    // value() returns an empty Item for an unknown index, so the pointer is null and the selection
    // stays as it is.
    if (QToolButton* button = m_items.value(index).button)
        button->setChecked(true);
}

// Falls back to the item itself when it has no such sub-item.
void CNavigationBarCtrl::SetCurrentIndex(int index, int subIndex)
{
    if (QToolButton* button = m_items.value(index).subButtons.value(subIndex))
        button->setChecked(true);
    else
        SetCurrentIndex(index);
}

void CNavigationBarCtrl::SetItemExpand(int index, bool expanded)
{
    if (QWidget* subPanel = m_items.value(index).subPanel)
        subPanel->setVisible(expanded);
}

void CNavigationBarCtrl::SetWizardVisible(bool visible)
{
    m_wizard->setVisible(visible);
}

void CNavigationBarCtrl::SetAutoType(bool on)
{
    m_showsFullTitles = on;
}

void CNavigationBarCtrl::SetShadeWidgetParent(QWidget* parent)
{
    delete m_fullTitle;
    if (!parent)
        return;
    m_fullTitle = new QLabel(parent);
    m_fullTitle->setObjectName("NavigationFullTitle");
    // A title with characters such as < is shown as written, not read as rich text.
    m_fullTitle->setTextFormat(Qt::PlainText);
    m_fullTitle->hide();
}

void CNavigationBarCtrl::SizeChange()
{
    if (QAbstractButton* current = m_entries->checkedButton())
        m_scrollArea->ensureWidgetVisible(current, 0, 0);
}

bool CNavigationBarCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving hides the label even if SetAutoType was turned off while it was showing.
    if (m_fullTitle && event->type() == QEvent::Leave) {
        m_fullTitle->hide();
    } else if (m_fullTitle && m_showsFullTitles && event->type() == QEvent::Enter) {
        // The cast holds because CreateEntry installs this filter on tool buttons only.
        const auto* entry = static_cast<QToolButton*>(watched);
        m_fullTitle->setText(entry->accessibleName());
        m_fullTitle->adjustSize();
        // The label's height is known only after adjustSize. For an entry 60 wide and 50 high and
        // a label 20 high this is (60, 15): at the right edge, centred.
        const QPoint beside(entry->width(), (entry->height() - m_fullTitle->height()) / 2);
        m_fullTitle->move(m_fullTitle->parentWidget()->mapFromGlobal(entry->mapToGlobal(beside)));
        m_fullTitle->raise();
        // The two differ only when CreateEntry had to shorten the title.
        m_fullTitle->setVisible(entry->text() != entry->accessibleName());
    }
    return QFrame::eventFilter(watched, event);
}

QToolButton* CNavigationBarCtrl::CreateEntry(const QString& objectName, const QIcon& icon, const QString& title)
{
    auto* button = new QToolButton;
    QFont small = font();
    small.setPixelSize(kTitlePixelSize);
    button->setFont(small);
    button->setObjectName(objectName);
    button->setAccessibleName(title);
    // Measured with the font the button was just given, so that the cut fits what is drawn; the
    // accessible name keeps the whole title.
    button->setText(QFontMetrics(small).elidedText(title, Qt::ElideRight, kTitleWidth));
    button->setIcon(icon);
    button->setIconSize(kIconSize);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->installEventFilter(this);
    return button;
}

} // namespace UICommonMdl
