#include "kalp/DStr.h"

#include <cstring>

std::string_view kalp::CutUtf8(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    const auto continuesCharacter = [](char byte) { return (byte & 0xC0) == 0x80; };
    while (maxBytes > 0 && continuesCharacter(text[maxBytes]))
        --maxBytes;
    return text.substr(0, maxBytes);
}

int kalp::DStr::strcpy_x(char* dest, std::size_t size, const char* src)
{
    if (!dest || size == 0)
        return -1;
    // The source may be an unterminated field of a device's record: look no further than needed.
    const std::string_view text = src ? std::string_view(src, strnlen(src, size)) : "";
    const std::string_view kept = CutUtf8(text, size - 1);
    std::memmove(dest, kept.data(), kept.size());
    dest[kept.size()] = '\0';
    return 0;
}
