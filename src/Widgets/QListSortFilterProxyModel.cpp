#include "Widgets/QListSortFilterProxyModel.h"

#include "kalp/DCharsetConv.h"

#include <QRegularExpression>

#include <cstring>
#include <vector>

namespace {

constexpr char kAddressKind[] = "IP";
constexpr int kOctets = 4;
enum CodePage
{
    Utf8 = 1,
    Local = 2,
    Collating = 5,
};

/// Matches an address anywhere in a text.
const QRegularExpression& AddressPattern()
{
    static const QRegularExpression pattern(
        R"(((2[0-4][0-9]|25[0-5]|[01]?[0-9][0-9]?)\.){3}(2[0-4][0-9]|25[0-5]|[01]?[0-9][0-9]?))");
    return pattern;
}

bool ContainsAddress(const QString& text)
{
    return AddressPattern().match(text).hasMatch();
}

/// -1, 0 or 1 as the octets of `left` compare with those of `right`, each read up to the next "." (0 when not a
/// number).
int CompareAddresses(const QString& left, const QString& right)
{
    QStringRef restLeft(&left);
    QStringRef restRight(&right);
    for (int octet = 0; octet < kOctets; ++octet) {
        const int dotLeft = restLeft.indexOf('.');
        const int dotRight = restRight.indexOf('.');
        const int a = (dotLeft < 0 ? restLeft : restLeft.left(dotLeft)).toInt();
        const int b = (dotRight < 0 ? restRight : restRight.left(dotRight)).toInt();
        if (a != b)
            return a < b ? -1 : 1;
        restLeft = dotLeft < 0 ? QStringRef() : restLeft.mid(dotLeft + 1);
        restRight = dotRight < 0 ? QStringRef() : restRight.mid(dotRight + 1);
    }
    return 0;
}

/// The text in the collating code page, zero-terminated.
const char* Collated(const QString& text, std::vector<char>& buffer)
{
    thread_local kalp::DCharsetConv converter = [] {
        kalp::DCharsetConv made(Utf8, Local);
        made.SetCP(Utf8, Collating);
        return made;
    }();
    const QByteArray utf8 = text.toUtf8();
    buffer.assign(size_t(utf8.size()) * 3 + 10, '\0');
    converter.Conv(utf8.constData(), utf8.size(), buffer.data(), int(buffer.size()));
    return buffer.data();
}

int CompareTexts(const QString& left, const QString& right)
{
    thread_local std::vector<char> bufferLeft;
    thread_local std::vector<char> bufferRight;
    return std::strcmp(Collated(left, bufferLeft), Collated(right, bufferRight));
}

} // namespace

QListSortFilterProxyModel::QListSortFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{}

QVariant QListSortFilterProxyModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::TextAlignmentRole:
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        return QSortFilterProxyModel::data(index, Qt::DisplayRole).toString();
    default:
        return QSortFilterProxyModel::data(index, role);
    }
}

bool QListSortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (left.column() != right.column())
        return false;
    const int keys = left.data(kKeyCountRole).toInt();
    if (keys != right.data(kKeyCountRole).toInt())
        return false;

    // Only the left item says what kind its keys are.
    const QVariant kind = left.data(kKeyKindRole);
    const bool addresses = kind.isValid() && kind.toString() == kAddressKind;
    for (int key = 0; key < keys; ++key) {
        const QString a = left.data(kFirstKeyRole + key).toString();
        const QString b = right.data(kFirstKeyRole + key).toString();
        int order = 0;
        if (addresses) {
            const bool aIsAddress = ContainsAddress(a);
            const bool bIsAddress = ContainsAddress(b);
            if (aIsAddress != bIsAddress)
                return aIsAddress;
            order = aIsAddress ? CompareAddresses(a, b) : CompareTexts(a, b);
        } else {
            order = CompareTexts(a, b);
        }
        if (order != 0)
            return order < 0;
    }
    return false;
}
