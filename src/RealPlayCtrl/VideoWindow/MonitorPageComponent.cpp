/*
 * Builds a centred row of four buttons around a "page/pages" label and keeps the page state behind
 * it. The state always satisfies 1 <= current page <= page count, and Refresh derives the label
 * and the enabled buttons from it, so it has to follow every change. Turns by the user go through
 * TurnTo, which signals the owner; the setters change the same state silently.
 */
#include "RealPlayCtrl/VideoWindow/MonitorPageComponent.h"

#include "UICommonMdl/CommonFun.h"

#include <QHBoxLayout>

#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>

namespace {

QPushButton* PageButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(12, 12);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

MonitorPageComponent::MonitorPageComponent(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName("MonitorPageComponent");
    resize(194, 43);
    setWindowTitle("QPageComponent");
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName("horizontalLayout_2");
    outer->addItem(new QSpacerItem(42, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto* background = new QWidget(this);
    background->setObjectName("wndBg");
    background->setMinimumSize(0, 25);
    auto* row = new QHBoxLayout(background);
    row->setObjectName("horizontalLayout");
    row->setSpacing(5);
    row->setContentsMargins(0, 0, 0, 0);
    m_first = PageButton(background, "btnFirst");
    m_previous = PageButton(background, "btnPre");
    m_label = new QLabel(background);
    m_label->setObjectName("lblCurAndTotal");
    m_next = PageButton(background, "btnNext");
    m_last = PageButton(background, "btnLast");
    for (QWidget* widget :
         {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_label),
          static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_last)})
        row->addWidget(widget);
    outer->addWidget(background);
    outer->addItem(new QSpacerItem(42, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    setTabOrder(m_first, m_previous);
    setTabOrder(m_previous, m_next);
    setTabOrder(m_next, m_last);

    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QString(), QStringLiteral("Ambrel"));
    connect(m_first, &QPushButton::clicked, this, &MonitorPageComponent::OnPageFirst);
    connect(m_previous, &QPushButton::clicked, this, &MonitorPageComponent::OnPrev);
    connect(m_next, &QPushButton::clicked, this, &MonitorPageComponent::OnNext);
    connect(m_last, &QPushButton::clicked, this, &MonitorPageComponent::OnPageEnd);
    m_first->setToolTip(tr("First Page"));
    m_previous->setToolTip(tr("Previous Page"));
    m_next->setToolTip(tr("Next Page"));
    m_last->setToolTip(tr("End Page"));
    Refresh();
}

// Rounds up without adding the two numbers, so large values cannot overflow: with 50 per page, 100
// records give 99 / 50 + 1 = 2 pages and 101 give 100 / 50 + 1 = 3. A total of 0 is one page and
// still counts as known.
void MonitorPageComponent::SetTotalCount(int total, int perPage)
{
    m_total = total;
    m_pageCount = 1;
    m_currentPage = 1;
    // A page size of 0 would divide by zero; such a page holds everything.
    if (total > 0 && perPage >= 1)
        m_pageCount = (total - 1) / perPage + 1;
    Refresh();
}

// The total starts at -1 for unknown. Once SetTotalCount has stored 0 or more, the page count
// follows from the records and this call changes nothing.
void MonitorPageComponent::SetPageCount(int count)
{
    if (m_total >= 0)
        return;
    m_pageCount = std::max(count, 1);
    m_currentPage = 1;
    Refresh();
}

void MonitorPageComponent::SetCurrentPage(int page)
{
    if (page < 1 || page > m_pageCount)
        return;
    m_currentPage = page;
    Refresh();
}

// The callers check the range. State and buttons are updated before the signal, so a slot that
// asks for CurrentPage or sets a new total finds the bar consistent.
void MonitorPageComponent::TurnTo(int page)
{
    m_currentPage = page;
    Refresh();
    emit SignalOnPage(m_currentPage);
}

// The limit is tested although the button is disabled on page 1, because this is a public slot
// that can be called directly. The other three turns do the same, so no signal is sent when the
// page would not change.
void MonitorPageComponent::OnPrev()
{
    if (m_currentPage > 1)
        TurnTo(m_currentPage - 1);
}

void MonitorPageComponent::OnNext()
{
    if (m_currentPage < m_pageCount)
        TurnTo(m_currentPage + 1);
}

void MonitorPageComponent::OnPageFirst()
{
    if (m_currentPage > 1)
        TurnTo(1);
}

void MonitorPageComponent::OnPageEnd()
{
    if (m_currentPage < m_pageCount)
        TurnTo(m_pageCount);
}

void MonitorPageComponent::Refresh()
{
    m_first->setEnabled(m_currentPage >= 2);
    m_previous->setEnabled(m_currentPage >= 2);
    m_next->setEnabled(m_currentPage < m_pageCount);
    m_last->setEnabled(m_currentPage < m_pageCount);
    m_label->setText(QStringLiteral("%1/%2").arg(m_currentPage).arg(m_pageCount));
}
