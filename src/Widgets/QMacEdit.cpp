#include "Widgets/QMacEdit.h"

#include <QRegExpValidator>

namespace {

constexpr int kGroups = 6;
constexpr int kGroupLength = 2;
constexpr int kGroupWidth = 35;
constexpr int kColonOffset = 3;

} // namespace

QMacLineEdit::QMacLineEdit(QWidget* parent)
    : AddressPartEdit(Qt::Key_Colon, true, parent)
{
    setValidator(new QRegExpValidator(QRegExp("^[0-9A-Fa-f]+$"), this));
    setMaxLength(kGroupLength);
}

void QMacLineEdit::React(const QString& text)
{
    const QString upper = text.toUpper();
    setText(upper); // an unchanged text emits nothing, so this does not loop
    if (upper.size() == kGroupLength)
        FocusNext();
}

QMacEdit::QMacEdit(QWidget* parent)
    : AddressEdit(parent)
{
    QVector<Ambrel::AddressPartEdit*> parts;
    QVector<int> colons;
    for (int group = 0; group < kGroups; ++group) {
        parts.append(new QMacLineEdit(this));
        if (group > 0)
            colons.append(kGroupWidth * group - kColonOffset);
    }
    Assemble(parts, {':', kGroupWidth, 20, colons});
}
