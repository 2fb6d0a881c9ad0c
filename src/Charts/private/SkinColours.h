#pragma once

#include "UICommonMdl/Skin.h"

#include <QColor>

// The few text colours of the charts that must stay readable on either skin's background.
namespace Ambrel::Charts {

/// Axis texts drawn straight on the page.
inline QColor ScreenText()
{
    return UICommonMdl::Skin::IsLight() ? QColor("#24292F") : QColor(238, 238, 238);
}

/// Secondary texts: legends, counts, an empty ring's percentage.
inline QColor MutedText()
{
    return UICommonMdl::Skin::IsLight() ? QColor("#6E7783") : QColor("#b1b6bc");
}

} // namespace Ambrel::Charts
