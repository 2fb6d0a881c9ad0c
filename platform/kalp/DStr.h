#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalp {

/// The longest beginning of a UTF-8 text that has at most this many bytes and splits no character.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);

/// Narrow UTF-8 text.
class DStr : public std::string
{
public:
    using std::string::basic_string;
    DStr() = default;
    DStr(std::string text)
        : std::string(std::move(text))
    {}

    /// Copies as many whole characters as fit into a buffer of that size, and always terminates it.
    /// 0, or -1 without a buffer.
    static int strcpy_x(char* dest, std::size_t size, const char* src);
};

} // namespace kalp
