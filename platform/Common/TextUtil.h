#pragma once

#include "kalp/DStr.h"

#include <QByteArray>
#include <QString>

#include <string_view>

namespace Common {

/// The longest beginning of a UTF-8 text that has at most this many bytes and splits no character.
using kalp::CutUtf8;

/// Fills a record's text field with as much of a UTF-8 text as fits before the terminating zero.
template <std::size_t Size>
void CopyText(char (&field)[Size], std::string_view text)
{
    field[CutUtf8(text, Size - 1).copy(field, Size - 1)] = '\0';
}

/// The bytes of a fixed-size record field, which a device may fill to its end without a terminating zero.
template <std::size_t Size>
QByteArray FieldBytes(const char (&field)[Size])
{
    return QByteArray(field, static_cast<int>(qstrnlen(field, Size)));
}

/// The longest beginning of a text whose UTF-8 form has at most this many bytes.
QString CutToBytes(const QString& text, int maxBytes);

/// The longest beginning of a text that has at most this many UTF-16 units and splits no surrogate pair.
QString CutToLength(const QString& text, int maxLength);

} // namespace Common
