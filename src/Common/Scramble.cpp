#include "Common/Scramble.h"

#include <string_view>

namespace {

constexpr std::string_view kFillerA = "t7Qk2mVx9LcR4hZp0WyB6nJf3SdG8uEa";
constexpr std::string_view kFillerB = "Hq5r Xw1NbT8gKz3PvM6cYs0DjL9eUo4F";
static_assert(kFillerA.size() == 32 && kFillerB.size() == 33);

QString Interleave(const QString& text, std::string_view filler)
{
    QString mixed;
    for (int i = 0; i < text.size(); ++i)
        mixed.append(text[i]).append(QLatin1Char(filler[i % filler.size()]));
    return QString::fromLatin1(mixed.toLatin1().toBase64());
}

QString Separate(const QString& encoded)
{
    // Latin-1, so that every byte that was hidden comes back as it was.
    const QString mixed = QString::fromLatin1(QByteArray::fromBase64(encoded.toLatin1()));
    QString text;
    for (int i = 0; i < mixed.size(); i += 2)
        text += mixed[i];
    return text;
}

} // namespace

QString QScrambleString(const QString& text)
{
    return Interleave(Interleave(text, kFillerA), kFillerB);
}

QString QUnscrambleString(const QString& scrambled)
{
    return Separate(Separate(scrambled));
}
