#include "Common/TextUtil.h"

namespace Common {

std::string_view CutUtf8(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    const auto continuesCharacter = [](char byte) { return (byte & 0xC0) == 0x80; };
    while (maxBytes > 0 && continuesCharacter(text[maxBytes]))
        --maxBytes;
    return text.substr(0, maxBytes);
}

QString CutToBytes(const QString& text, int maxBytes)
{
    const std::string bytes = text.toStdString();
    return QString::fromStdString(std::string(CutUtf8(bytes, qMax(maxBytes, 0))));
}

QString CutToLength(const QString& text, int maxLength)
{
    if (maxLength <= 0)
        return {};
    const bool splitsPair = text.size() > maxLength && text.at(maxLength).isLowSurrogate();
    return text.left(splitsPair ? maxLength - 1 : maxLength);
}

} // namespace Common
