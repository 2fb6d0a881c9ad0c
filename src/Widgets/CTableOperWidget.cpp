#include "Widgets/CTableOperWidget.h"

#include <QHBoxLayout>

namespace {

constexpr int kGap = 4;
constexpr QSize kSpacer(40, 20);

QSpacerItem* NewSpacer()
{
    return new QSpacerItem(kSpacer.width(), kSpacer.height(), QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

CTableOperWidget::CTableOperWidget(QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    m_row->setSpacing(kGap);
    m_row->setContentsMargins(0, kGap, 0, 0);
    m_row->addItem(NewSpacer());
    m_row->addItem(NewSpacer());
}

void CTableOperWidget::AddItem(QWidget* item)
{
    if (item)
        m_row->insertWidget(m_row->count() - 1, item);
}
