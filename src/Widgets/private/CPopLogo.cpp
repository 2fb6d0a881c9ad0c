/*
 * Puts a search field over the list of TickPopup and fills that list with titled groups of check
 * boxes. SetLogo builds the groups in the map's key order and gives their boxes to SetChoices,
 * which ticks the All box and through it the rest. CreateCheckBox links each box to
 * OnCheckBoxStateChanged, so later clicks reach Tick as well. A search changes visibility alone:
 * hidden boxes stay among the choices and still follow the All box.
 */
#include "Widgets/private/CPopLogo.h"

#include <QBoxLayout>
#include <QLabel>

namespace Ambrel {
namespace {

constexpr int kSpacing = 10;
constexpr int kTitleSpacing = 5;
constexpr QMargins kBorder(1, 1, 1, 1);
constexpr QMargins kSearchMargins(10, 5, 10, 0);
constexpr QMargins kListMargins(10, 0, 0, 10);
constexpr QMargins kBodyMargins(0, 5, 0, 0);

} // namespace

CPopLogo::CPopLogo(QWidget* parent)
    : TickPopup("CPopLogo", parent)
{
    auto* searchArea = new QWidget;
    searchArea->setObjectName("wgtSearch");
    auto* search = new VeskGUI::VeskSearchEdit(searchArea);
    Spaced(new QVBoxLayout(searchArea), 0, kSearchMargins)->addWidget(search);
    // The base class has already put the scroll area in this layout, so index 0 places the search
    // above it. Inserting also gives the parentless search area its parent.
    Spaced(TopLayout(), kSpacing, kBorder)->insertWidget(0, searchArea);
    connect(search, &VeskGUI::VeskSearchEdit::SignalSearchBtnClicked, this, &CPopLogo::OnSearchBtnClicked);
    connect(this, &TickPopup::SignalTicksChanged, this, &CPopLogo::SignalCheckLogoChanged);
}

void CPopLogo::SetLogo(const QMap<QString, QVector<LogoInfo>>& groups)
{
    m_groups.clear();
    QWidget* content = NewContent("wgtLogo");
    QBoxLayout* list = Spaced(new QVBoxLayout(content), kSpacing, kListMargins);
    QCheckBox* all = CreateCheckBox(content);
    all->setText(AllText());
    list->addWidget(all);

    QVector<Choice> choices;
    for (auto entry = groups.begin(); entry != groups.end(); ++entry) {
        const LogoGroupItem group = CreateGroup(entry.key(), entry.value(), content);
        QBoxLayout* layout = Spaced(new QVBoxLayout, kTitleSpacing);
        list->addLayout(layout);
        layout->addWidget(group.pTitle);
        layout->addWidget(group.pBody);
        // Runs by ascending id within the group, so the choices, and the names read from them, can
        // be in another order than the boxes on screen, which follow the vector.
        for (auto logo = group.mapCheckBox.cbegin(); logo != group.mapCheckBox.cend(); ++logo)
            choices.append({logo.key(), logo.value()->text(), logo.value()});
        m_groups.append(group);
    }
    list->addStretch();
    SetChoices(all, choices);
}

QCheckBox* CPopLogo::CreateCheckBox(QWidget* parent)
{
    auto* box = new VeskGUI::VeskCheckBox(parent);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    box->setFocusPolicy(Qt::NoFocus);
    connect(box, &QCheckBox::stateChanged, this, &CPopLogo::OnCheckBoxStateChanged);
    return box;
}

CPopLogo::LogoGroupItem CPopLogo::CreateGroup(const QString& name, const QVector<LogoInfo>& logos, QWidget* parent)
{
    LogoGroupItem group{new QLabel(name, parent), new QWidget(parent), {}};
    group.pBody->setObjectName("wgtOneLogo");
    QBoxLayout* body = Spaced(new QVBoxLayout(group.pBody), kSpacing, kBodyMargins);
    for (const LogoInfo& logo : logos) {
        QCheckBox* box = CreateCheckBox(group.pBody);
        box->setText(logo.strName);
        group.mapCheckBox.insert(logo.nId, box);
        body->addWidget(box);
    }
    return group;
}

void CPopLogo::OnSearchBtnClicked(QString& text)
{
    for (const LogoGroupItem& group : qAsConst(m_groups)) {
        bool anyMatches = false;
        for (QCheckBox* box : group.mapCheckBox) {
            // Every name contains an empty text, so searching for one shows all logos again.
            // Searching for "ta" in a group of Alpha and Beta hides Alpha and keeps Beta and the
            // title.
            const bool matches = box->text().contains(text, Qt::CaseInsensitive);
            box->setVisible(matches);
            anyMatches |= matches;
        }
        group.pTitle->setVisible(anyMatches);
        group.pBody->setVisible(anyMatches);
    }
}

void CPopLogo::OnCheckBoxStateChanged(int state)
{
    Tick(qobject_cast<QCheckBox*>(sender()), state);
}

} // namespace Ambrel
