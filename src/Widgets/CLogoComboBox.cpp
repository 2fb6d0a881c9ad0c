#include "Widgets/CLogoComboBox.h"

#include "Widgets/private/CPopLogo.h"

#include <QEvent>

namespace Ambrel {

CLogoComboBox::CLogoComboBox(QWidget* parent)
    : VeskCustomComboBox(parent)
    , m_pPopLogo(new CPopLogo(this))
{
    m_pPopLogo->AttachTo(this, "m_pPopLogo");
    m_pPopLogo->installEventFilter(this);
}

void CLogoComboBox::SetLogo(const QMap<QString, QVector<LogoInfo>>& groups)
{
    m_pPopLogo->SetLogo(groups);
}

void CLogoComboBox::GetLogoID(QVector<int>& ids) const
{
    m_pPopLogo->GetCheckedIds(ids);
}

void CLogoComboBox::SelectAll(bool checked)
{
    m_pPopLogo->SelectAll(checked);
}

void CLogoComboBox::SetLogoCheckedState(const QVector<int>& ids, bool checked)
{
    m_pPopLogo->SetCheckedState(ids, checked);
}

bool CLogoComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // Input methods serve the search field only in an active window.
    if (watched == m_pPopLogo && event->type() == QEvent::Show)
        m_pPopLogo->activateWindow();
    return QObject::eventFilter(watched, event);
}

} // namespace Ambrel
