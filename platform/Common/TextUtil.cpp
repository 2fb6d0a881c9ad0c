#include "Common/TextUtil.h"

namespace Common {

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
