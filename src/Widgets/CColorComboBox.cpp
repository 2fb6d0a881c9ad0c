#include "Widgets/CColorComboBox.h"

#include "Widgets/private/CPopColor.h"

namespace Ambrel {

CColorComboBox::CColorComboBox(QWidget* parent)
    : VeskCustomComboBox(parent)
    , m_pPopColor(nullptr)
{
    InitPop();
}

void CColorComboBox::SetColor(const QVector<ColorInfo>& colors)
{
    m_pPopColor->SetColor(colors);
}

void CColorComboBox::GetColor(QVector<int>& ids) const
{
    m_pPopColor->GetColor(ids);
}

void CColorComboBox::SelectAll(bool checked)
{
    m_pPopColor->SelectAll(checked);
}

void CColorComboBox::SetColorCheckedState(const QVector<int>& ids, bool checked)
{
    m_pPopColor->SetColorCheckedState(ids, checked);
}

void CColorComboBox::InitPop()
{
    if (!m_pPopColor) {
        m_pPopColor = new CPopColor(this);
        connect(m_pPopColor, &CPopColor::SignalCheckColorChanged, this, &CColorComboBox::OnCheckColorChanged);
    }
    m_pPopColor->AttachTo(this, "m_pPopColor");
    clear();
}

void CColorComboBox::OnCheckColorChanged()
{
    m_pPopColor->WriteClosedText(*this);
}

} // namespace Ambrel
