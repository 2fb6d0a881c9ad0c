/*
 * Turns the primary screen's density and pixel ratio into one whole scale factor.
 */
#include "RealPlayCtrl/Engine/private/ScreenFactor.h"

#include "kalp/Log.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace LiveEngine {

int ScreenFactor()
{
    constexpr double kPlainDotsPerInch = 96.0;

    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const double dotsPerInch = screen->logicalDotsPerInch();
    const double ratio = screen->devicePixelRatio();
    // The cast drops the fraction: 144 dpi at ratio 1 is 1.5 and gives 1, while 96 dpi at ratio 2
    // gives 2.
    const int factor = std::max(1, int(dotsPerInch * ratio / kPlainDotsPerInch));
    KALP_LOG(Info, "dpiVal:[%lld]-ratioVal:[%lld]:ScreenRatio[%d]", qint64(dotsPerInch), qint64(ratio), factor);
    return factor;
}

} // namespace LiveEngine
