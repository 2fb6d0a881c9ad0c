#include "Common/qcommon.h"

#include <QStringList>

#include <array>
#include <optional>

namespace {

/// Nothing unless the text has exactly that many parts. A part that is no number reads as 0.
template <int Count>
std::optional<std::array<int, Count>> ReadNumbers(const QString& text)
{
    const QStringList parts = text.trimmed().split(',');
    if (parts.size() != Count)
        return std::nullopt;
    std::array<int, Count> numbers;
    for (int i = 0; i < Count; ++i)
        numbers[i] = parts[i].toInt();
    return numbers;
}

} // namespace

QRect QCommon::StringToRect(QString text)
{
    const auto [left, top, right, bottom] = ReadNumbers<4>(text).value_or(std::array<int, 4>{});
    return QRect(left, top, right - left, bottom - top);
}

QSize QCommon::StringToSize(QString text)
{
    const auto [width, height] = ReadNumbers<2>(text).value_or(std::array<int, 2>{});
    return QSize(width, height);
}

QColor QCommon::StringToColor(QString text)
{
    const auto numbers = ReadNumbers<3>(text);
    if (!numbers)
        return QColor();
    const auto [red, green, blue] = *numbers;
    return QColor(red, green, blue);
}

QString QCommon::CardIDToTen(QString cardNumber)
{
    return QString::number(cardNumber.toUInt(nullptr, 16));
}

QString QCommon::CardIDToSixtenn(QString cardNumber)
{
    return QString::number(cardNumber.toUInt(), 16).toUpper();
}
