#pragma once

#include <QString>

#include <string_view>

namespace Common {

/// The longest beginning of a UTF-8 text that has at most this many bytes and splits no character.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);

/// The longest beginning of a text whose UTF-8 form has at most this many bytes.
QString CutToBytes(const QString& text, int maxBytes);

/// The longest beginning of a text that has at most this many UTF-16 units and splits no surrogate pair.
QString CutToLength(const QString& text, int maxLength);

} // namespace Common
