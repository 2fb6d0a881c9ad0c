/*
 * Runs both saving buttons through the same steps: check the name, clear m_mayClose, emit the
 * name, then look whether a receiver called CanCloseDialog. The receiver has to answer while the
 * signal is being emitted, so it needs a direct connection; a queued answer comes too late.
 */
#include "UICommonMdl/ZelAddGroup.h"

#include "UICommonMdl/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegExpValidator>
#include <QToolTip>

namespace UICommonMdl {

ZelAddGroup::ZelAddGroup(QWidget* parent)
    : VeskCustomDialog(Ok | Other | Cancel, parent)
    , m_name(new VeskLineEditEx(GetCentralWidget()))
{
    auto* row = new QHBoxLayout(GetCentralWidget());
    row->setContentsMargins(16, 8, 12, 4);
    row->setSpacing(10);
    row->addWidget(new QLabel(tr("Name:")));
    row->addWidget(m_name);
    m_name->setFocus();

    SetButtonText(Other, tr("Save and New"));
    // Matches the initial m_closeAfterSave; SetIsCloseAfterSave changes both together.
    GetButton(Other)->hide();
    connect(this, &ZelAddGroup::SignalOkButtonClicked, this, &ZelAddGroup::AcceptValidName);
    connect(this, &ZelAddGroup::SignalOtherButtonClicked, this, &ZelAddGroup::SaveAndNew);
    connect(this, &ZelAddGroup::SignalCancelButtonClicked, this, &QDialog::reject);
}

void ZelAddGroup::SetToolTip(const QString& hint)
{
    m_name->setToolTip(hint);
    m_name->setPlaceholderText(hint);
}

void ZelAddGroup::SetNameRegExp(const QRegExp& pattern)
{
    // The field does not delete a validator that is replaced, so old ones would pile up as its
    // children.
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

void ZelAddGroup::SetIsCloseAfterSave(bool close)
{
    m_closeAfterSave = close;
    GetButton(Other)->setVisible(!close);
}

void ZelAddGroup::EmptyEditLine()
{
    m_name->clear();
    m_name->setFocus();
}

bool ZelAddGroup::NameIsValid()
{
    // In byte mode a maximum of 10 refuses four Chinese characters, which take 12 bytes, though
    // the field let them be typed.
    const bool valid =
        !GetName().isEmpty() && m_name->hasAcceptableInput() &&
        (!m_lengthInBytes || m_name->maxLength() <= 0 || m_name->text().toUtf8().size() <= m_name->maxLength());
    if (!valid)
        QToolTip::showText(m_name->mapToGlobal(QPoint()), m_name->toolTip(), m_name);
    return valid;
}

void ZelAddGroup::AcceptValidName()
{
    if (!NameIsValid())
        return;
    // Clears the answer to an earlier name, which would otherwise close the dialog.
    m_mayClose = false;
    emit SignalNewName(m_groupId, GetName());
    if (m_closeAfterSave || m_mayClose)
        accept();
}

void ZelAddGroup::SaveAndNew()
{
    if (!NameIsValid())
        return;
    m_mayClose = false;
    emit SignalSaveAndNew(m_groupId, GetName());
    // Without the receiver's consent the text stays, so that the user can correct it.
    if (m_mayClose)
        EmptyEditLine();
}

} // namespace UICommonMdl
