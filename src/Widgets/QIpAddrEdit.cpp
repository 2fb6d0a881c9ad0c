#include "Widgets/QIpAddrEdit.h"

#include <QIntValidator>

namespace {

constexpr int kOctets = 4;
constexpr int kHighestOctet = 255;
// Two digits from 26 on can only start a number above 255.
constexpr int kLowestFullPair = 26;
constexpr int kLongestOctet = 3;

} // namespace

QIpPartLineEdit::QIpPartLineEdit(QWidget* parent)
    : AddressPartEdit(Qt::Key_Period, false, parent)
{
    // Lets 256 to 999 through as intermediate input, so that such a number can be typed and corrected.
    setValidator(new QIntValidator(0, kHighestOctet, this));
}

void QIpPartLineEdit::React(const QString& text)
{
    const int value = text.toInt();
    if ((text.size() == kLongestOctet - 1 && value >= kLowestFullPair) || text.size() >= kLongestOctet)
        FocusNext();
    if (value > kHighestOctet)
        setText(QString::number(kHighestOctet));
}

QIpAddrEdit::QIpAddrEdit(QWidget* parent)
    : AddressEdit(parent)
{
    setReadOnly(true);
    QVector<Ambrel::AddressPartEdit*> parts;
    for (int octet = 0; octet < kOctets; ++octet)
        parts.append(new QIpPartLineEdit(this));
    // The dots sit on the octets' borders: inside the octets, centred three-digit numbers would cover them.
    Assemble(parts, {'.', 40, 20, {37, 77, 117}});
}
