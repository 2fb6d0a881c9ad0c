#include "Widgets/CColorComboBox.h"

#include "Widgets/private/CPopColor.h"

namespace Ambrel {

CColorComboBox::CColorComboBox(QWidget* parent)
    : VeskCustomComboBox(parent)
    , m_pPopColor(new CPopColor(this))
{
    m_pPopColor->AttachTo(this, "m_pPopColor");
}

void CColorComboBox::SetColor(const QVector<ColorInfo>& colors)
{
    m_pPopColor->SetColor(colors);
}

void CColorComboBox::GetColor(QVector<int>& ids) const
{
    m_pPopColor->GetCheckedIds(ids);
}

void CColorComboBox::SelectAll(bool checked)
{
    m_pPopColor->SelectAll(checked);
}

void CColorComboBox::SetColorCheckedState(const QVector<int>& ids, bool checked)
{
    m_pPopColor->SetCheckedState(ids, checked);
}

} // namespace Ambrel
