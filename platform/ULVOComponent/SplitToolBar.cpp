#include "ULVOComponent/SplitToolBar.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace ULVOComponent {

SplitToolBar::SplitToolBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("SplitToolBar");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (int index = 0; index < kFavourites; ++index) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString("btnFavouriteSplit_%1").arg(index + 1));
        button->setAutoRaise(true);
        button->hide();
        connect(button, &QToolButton::clicked, this, [this, index] {
            if (index < m_counts.size())
                emit SignalSplit(m_counts[index]);
        });
        layout->addWidget(button);
        m_buttons.append(button);
    }
    auto* more = new QToolButton(this);
    more->setObjectName("btnCustomSplit");
    more->setAutoRaise(true);
    more->setText("...");
    more->setToolTip(tr("More layouts"));
    connect(more, &QToolButton::clicked, this, &SplitToolBar::SignalCustom);
    layout->addWidget(more);
}

void SplitToolBar::ShowSplit(const QList<int>& counts)
{
    m_counts = counts.mid(0, kFavourites);
    for (int index = 0; index < kFavourites; ++index) {
        QToolButton* button = m_buttons[index];
        button->setVisible(index < m_counts.size());
        if (index < m_counts.size()) {
            button->setText(QString::number(m_counts[index]));
            button->setToolTip(tr("%n window(s)", nullptr, m_counts[index]));
        }
    }
}

} // namespace ULVOComponent
