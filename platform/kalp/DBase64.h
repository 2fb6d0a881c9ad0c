#pragma once

#include <QByteArray>

#include <string>
#include <string_view>

namespace kalp {

class DBase64
{
public:
    /// Standard alphabet; other characters are skipped.
    static std::string Decode(std::string_view text)
    {
        return QByteArray::fromBase64(QByteArray::fromRawData(text.data(), int(text.size()))).toStdString();
    }
};

} // namespace kalp
