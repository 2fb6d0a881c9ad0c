#pragma once

#include "VeskGUI/VeskDialog.h"

#include <QRegExp>

class QLineEdit;

namespace UICommonMdl {

/// Asks for a name. OK accepts the dialog only with a name that is not blank and obeys pattern and length.
class ZelAddGroup : public VeskGUI::VeskCustomDialog
{
    Q_OBJECT
public:
    explicit ZelAddGroup(QWidget* parent = nullptr);

    /// The hint at the name field.
    void SetToolTip(const QString& hint);
    void SetNameRegExp(const QRegExp& pattern);
    void SetMaxLen(int characters);

    /// The entered name, without blanks at its ends.
    QString GetName() const;

private:
    void AcceptValidName();

    QLineEdit* m_name;
};

} // namespace UICommonMdl
