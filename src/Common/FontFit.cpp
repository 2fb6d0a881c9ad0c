#include "Common/FontFit.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace Common {

QFont FontFitting(const QFont& font, const QStringList& texts, int width)
{
    const auto fits = [&](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        for (const QString& text : texts) {
            if (metrics.horizontalAdvance(text) > width)
                return false;
        }
        return true;
    };
    QFont fitted = font;
    for (int pixels = QFontInfo(font).pixelSize(); !fits(fitted) && pixels > kMinimumFitPixels;) {
        --pixels;
        fitted.setPixelSize(pixels);
    }
    return fitted;
}

} // namespace Common
