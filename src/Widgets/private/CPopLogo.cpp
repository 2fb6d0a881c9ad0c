#include "Widgets/private/CPopLogo.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>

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
    Spaced(TopLayout(), kSpacing, kBorder)->insertWidget(0, searchArea);
    connect(search, &VeskGUI::VeskSearchEdit::SignalSearchBtnClicked, this, &CPopLogo::OnSearchBtnClicked);
}

void CPopLogo::SetLogo(const QMap<QString, QVector<LogoInfo>>& groups)
{
    m_groups.clear();
    QWidget* content = NewContent("wgtLogo");
    QBoxLayout* list = Spaced(new QVBoxLayout(content), kSpacing, kListMargins);
    QCheckBox* all = CreateCheckBox(AllText(), content);
    list->addWidget(all);

    QVector<Choice> choices;
    for (auto entry = groups.begin(); entry != groups.end(); ++entry) {
        const LogoGroupItem group = CreateGroup(entry.key(), entry.value(), content);
        QBoxLayout* layout = Spaced(new QVBoxLayout, kTitleSpacing);
        list->addLayout(layout);
        layout->addWidget(group.pTitle);
        layout->addWidget(group.pBody);
        choices += group.logos;
        m_groups.append(group);
    }
    list->addStretch();
    SetChoices(all, choices);
}

QCheckBox* CPopLogo::CreateCheckBox(const QString& text, QWidget* parent)
{
    auto* box = new VeskGUI::VeskCheckBox(text, parent);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

CPopLogo::LogoGroupItem CPopLogo::CreateGroup(const QString& name, const QVector<LogoInfo>& logos, QWidget* parent)
{
    LogoGroupItem group{new QLabel(name, parent), new QWidget(parent), {}};
    group.pBody->setObjectName("wgtOneLogo");
    QBoxLayout* body = Spaced(new QVBoxLayout(group.pBody), kSpacing, kBodyMargins);
    for (const LogoInfo& logo : logos) {
        group.logos.append({logo.nId, logo.strName, CreateCheckBox(logo.strName, group.pBody)});
        body->addWidget(group.logos.last().box);
    }
    std::stable_sort(group.logos.begin(), group.logos.end(),
                     [](const Choice& a, const Choice& b) { return a.id < b.id; });
    return group;
}

void CPopLogo::OnSearchBtnClicked(const QString& text)
{
    for (const LogoGroupItem& group : qAsConst(m_groups)) {
        bool anyMatches = false;
        for (const Choice& logo : group.logos) {
            const bool matches = logo.name.contains(text, Qt::CaseInsensitive);
            logo.box->setVisible(matches);
            anyMatches |= matches;
        }
        group.pTitle->setVisible(anyMatches);
        group.pBody->setVisible(anyMatches);
    }
}

} // namespace Ambrel
