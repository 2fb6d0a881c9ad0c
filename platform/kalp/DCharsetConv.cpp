#include "kalp/DCharsetConv.h"

#include <QTextCodec>

#include <cstring>

namespace kalp {
namespace {

enum CodePage
{
    Utf8 = 1,
    Local = 2,
    Gb18030 = 5,
};

QTextCodec* CodecOf(int codePage)
{
    switch (codePage) {
    case Local:
        return QTextCodec::codecForLocale();
    case Gb18030:
        if (QTextCodec* codec = QTextCodec::codecForName("GB18030"))
            return codec;
        break;
    default:
        break;
    }
    return QTextCodec::codecForName("UTF-8");
}

} // namespace

DCharsetConv::DCharsetConv(int from, int to)
{
    SetCP(from, to);
}

DCharsetConv::~DCharsetConv() = default;

void DCharsetConv::SetCP(int from, int to)
{
    m_from = CodecOf(from);
    m_to = CodecOf(to);
}

int DCharsetConv::Conv(const char* in, int length, char* out, int size) const
{
    if (!in || length < 0 || !out || size < 1)
        return -1;
    const QString text = m_from->toUnicode(in, length);
    QByteArray converted = m_to->fromUnicode(text);
    if (converted.size() >= size) {
        // Too long: keep whole characters only.
        converted.clear();
        for (int at = 0; at < text.size();) {
            const int units = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
            const QByteArray character = m_to->fromUnicode(text.mid(at, units));
            if (converted.size() + character.size() >= size)
                break;
            converted += character;
            at += units;
        }
    }
    std::memcpy(out, converted.constData(), size_t(converted.size()));
    out[converted.size()] = '\0';
    return converted.size();
}

} // namespace kalp
