#include "Common/qcommon.h"

#include "Common/FileUtil.h"
#include "Common/TextUtil.h"
#include "kalp/DStr.h"

#include <algorithm>

void QCommon::QStringToMultiChar(const QString& text, char* destination, unsigned int size)
{
    if (!destination)
        return;
    std::fill_n(destination, size, '\0');
    kalp::DStr::strcpy_x(destination, size, qUtf8Printable(text));
}

void QCommon::MultiCharToQString(const char* text, QString& destination)
{
    destination = QString::fromUtf8(text);
}

void QCommon::ConvertToIPStr(const quint32& address, char* destination, int size)
{
    const auto byte = [&](int index) { return (address >> (8 * index)) & 0xFF; };
    if (destination && size > 0)
        qsnprintf(destination, size, "%u.%u.%u.%u", byte(0), byte(1), byte(2), byte(3));
}

QString QCommon::GetValidByteLenString(const QString& text, int limit)
{
    return Common::CutToBytes(text, std::max(limit, 0));
}

QString QCommon::GetValidByteLenStringEx(const QString& text, int limit)
{
    return GetValidByteLenString(text, limit);
}

int QCommon::isDigitStr(QString text)
{
    const auto stop = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c < '0' || c > '9'; });
    return stop == text.cend() || stop->isNull() ? ResultCode::Ok : ResultCode::Failed;
}

bool QCommon::IsQStrEmpty(const QString& text)
{
    constexpr QChar kIdeographicSpace(0x3000);
    return std::all_of(text.begin(), text.end(), [=](QChar c) { return c == ' ' || c == kIdeographicSpace; });
}

bool QCommon::loadStyleSheet(const QString& path, QString& styleSheet)
{
    const auto content = Common::ReadWholeFile(path);
    if (content)
        styleSheet = QString::fromUtf8(*content);
    return content.has_value();
}
