#pragma once

#include "UICommonMdl/Skin.h"

#include <QColor>

/// Behind the query result list and its cards, in the light and the dark skin; the thumbnail grid's cards share it.
inline constexpr QRgb kResultListLight = 0xF6F6F6;
inline constexpr QRgb kResultListDark = 0x3A3E43; // RGB (58, 62, 67)

/// The colour behind the result list in the current skin.
inline QColor ResultListBackground()
{
    return QColor(UICommonMdl::Skin::IsLight() ? kResultListLight : kResultListDark);
}
