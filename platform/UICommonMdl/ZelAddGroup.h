#pragma once

#include "VeskGUI/VeskDialog.h"

#include <QRegExp>

class QLineEdit;

namespace UICommonMdl {

/// Asks for a name. OK accepts the dialog only with a name that is not blank and obeys pattern and length; it also
/// reports the name with SignalNewName, and a dialog that does not close after saving waits for CanCloseDialog.
class ZelAddGroup : public VeskGUI::VeskCustomDialog
{
    Q_OBJECT
public:
    explicit ZelAddGroup(QWidget* parent = nullptr);

    /// The id that the signals carry with a name, such as the group under which the name goes.
    void SetGroupId(qint64 id) { m_groupId = id; }
    /// False keeps the dialog open after OK until a receiver of SignalNewName calls CanCloseDialog, and offers
    /// "Save and New", which reports the name and leaves the dialog open for the next one.
    void SetIsCloseAfterSave(bool close);
    /// Called by a receiver of SignalNewName that took the name.
    void CanCloseDialog() { m_mayClose = true; }
    void EmptyEditLine();
    /// 0 counts the maximum length in characters, 1 in bytes of UTF-8.
    void SetLenCheckType(int type) { m_lengthInBytes = type == 1; }

    /// The hint at the name field.
    void SetToolTip(const QString& hint);
    void SetNameRegExp(const QRegExp& pattern);
    void SetMaxLen(int characters);

    /// The entered name, without blanks at its ends.
    QString GetName() const;

signals:
    void SignalNewName(long long id, const QString& name);
    void SignalSaveAndNew(long long id, const QString& name);

private:
    void AcceptValidName();
    void SaveAndNew();
    bool NameIsValid();

    QLineEdit* m_name;
    qint64 m_groupId = 0;
    bool m_closeAfterSave = true;
    bool m_mayClose = false;
    bool m_lengthInBytes = false;
};

} // namespace UICommonMdl
