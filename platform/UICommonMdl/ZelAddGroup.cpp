#include "UICommonMdl/ZelAddGroup.h"

#include "UICommonMdl/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegExpValidator>
#include <QToolTip>

namespace UICommonMdl {

ZelAddGroup::ZelAddGroup(QWidget* parent)
    : VeskCustomDialog(Ok | Cancel, parent)
    , m_name(new VeskLineEditEx(GetCentralWidget()))
{
    auto* row = new QHBoxLayout(GetCentralWidget());
    row->setContentsMargins(16, 8, 12, 4);
    row->setSpacing(10);
    row->addWidget(new QLabel(tr("Name:")));
    row->addWidget(m_name);
    m_name->setFocus();

    connect(this, &ZelAddGroup::SignalOkButtonClicked, this, &ZelAddGroup::AcceptValidName);
    connect(this, &ZelAddGroup::SignalCancelButtonClicked, this, &QDialog::reject);
}

void ZelAddGroup::SetToolTip(const QString& hint)
{
    m_name->setToolTip(hint);
    m_name->setPlaceholderText(hint);
}

void ZelAddGroup::SetNameRegExp(const QRegExp& pattern)
{
    delete m_name->validator();
    m_name->setValidator(new QRegExpValidator(pattern, m_name));
}

void ZelAddGroup::SetMaxLen(int characters)
{
    m_name->setMaxLength(characters);
}

QString ZelAddGroup::GetName() const
{
    return m_name->text().trimmed();
}

void ZelAddGroup::AcceptValidName()
{
    if (!GetName().isEmpty() && m_name->hasAcceptableInput())
        accept();
    else
        QToolTip::showText(m_name->mapToGlobal(QPoint()), m_name->toolTip(), m_name);
}

} // namespace UICommonMdl
