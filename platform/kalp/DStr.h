#pragma once

#include <cstddef>
#include <string>

namespace kalp {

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
