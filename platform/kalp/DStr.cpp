#include "kalp/DStr.h"

#include "Common/TextUtil.h"

#include <cstring>

int kalp::DStr::strcpy_x(char* dest, std::size_t size, const char* src)
{
    if (!dest || size == 0)
        return -1;
    // The source may be an unterminated field of a device's record: look no further than needed.
    const std::string_view text = src ? std::string_view(src, strnlen(src, size)) : "";
    const std::string_view kept = Common::CutUtf8(text, size - 1);
    std::memmove(dest, kept.data(), kept.size());
    dest[kept.size()] = '\0';
    return 0;
}
