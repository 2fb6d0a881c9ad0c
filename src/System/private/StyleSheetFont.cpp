#include "System/private/StyleSheetFont.h"

#include "kalp/Log.h"

#include <QFont>
#include <QRegularExpression>

namespace {

QString Captured(const char* pattern, const QString& text)
{
    return QRegularExpression(pattern).match(text).captured(1);
}

} // namespace

void ApplyStyleSheetFont(const QString& styleSheet, QFont& font)
{
    const QString rule = Captured(R"(QWidget\s*\{([^}]*))", styleSheet);

    if (const int size = Captured(R"(font-size:\s*(\d+)px)", rule).toInt(); size > 0)
        font.setPixelSize(size);

    if (const QString family = Captured(R"re(font-family:\s*"(\S+)")re", rule); !family.isEmpty()) {
        KALP_LOG(Info, "setFamily: %s", qUtf8Printable(family));
        font.setFamily(family);
    }
}
