#pragma once

#include "VeskGUI/VeskSkin.h"

#include <QColor>

// The charts' skin choice and the few text colours that must stay readable on either skin's background.
namespace Ambrel::Charts {

/// The light palette is chosen by this exact name; every other skin is dark.
inline bool IsLightSkin()
{
    return VeskGUI::GetSkinVersion() == QLatin1String("White");
}

/// Axis texts drawn straight on the page.
inline QColor ScreenText()
{
    return IsLightSkin() ? QColor("#24292F") : QColor(238, 238, 238);
}

/// Secondary texts: legends, counts, an empty ring's percentage.
inline QColor MutedText()
{
    return IsLightSkin() ? QColor("#6E7783") : QColor("#b1b6bc");
}

} // namespace Ambrel::Charts
