#include "Widgets/CLogoComboBox.h"

#include "Widgets/private/CPopLogo.h"

#include <QEvent>

namespace Ambrel {

CLogoComboBox::CLogoComboBox(QWidget* parent)
    : VeskCustomComboBox(parent)
    , m_pPopLogo(nullptr)
{
    InitPop();
}

void CLogoComboBox::SetLogo(const QMap<QString, QVector<LogoInfo>>& groups)
{
    m_pPopLogo->SetLogo(groups);
}

void CLogoComboBox::GetLogoID(QVector<int>& ids) const
{
    m_pPopLogo->GetLogoID(ids);
}

void CLogoComboBox::SelectAll(bool checked)
{
    m_pPopLogo->SelectAll(checked);
}

void CLogoComboBox::SetLogoCheckedState(const QVector<int>& ids, bool checked)
{
    m_pPopLogo->SetLogoCheckedState(ids, checked);
}

bool CLogoComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // Input methods serve the search field only in an active window.
    if (watched == m_pPopLogo && event->type() == QEvent::Show)
        m_pPopLogo->activateWindow();
    return QObject::eventFilter(watched, event);
}

void CLogoComboBox::InitPop()
{
    if (!m_pPopLogo) {
        m_pPopLogo = new CPopLogo(this);
        connect(m_pPopLogo, &CPopLogo::SignalCheckLogoChanged, this, &CLogoComboBox::OnCheckLogoChanged);
    }
    m_pPopLogo->installEventFilter(this);
    m_pPopLogo->AttachTo(this, "m_pPopLogo");
    clear();
}

void CLogoComboBox::OnCheckLogoChanged()
{
    m_pPopLogo->WriteClosedText(*this);
}

} // namespace Ambrel
