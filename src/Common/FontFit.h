#pragma once

#include "Common/Export.h"

#include <QFont>
#include <QStringList>

namespace Common {

/// The smallest readable pixel size: below it a text is clipped rather than shrunk further.
inline constexpr int kMinimumFitPixels = 8;

/// The font, made just small enough for each text to fit the width on one line; never larger than it was.
/// For fixed-size labels whose texts (and translations) may be wider than their designers planned. Any thread.
AMBREL_EXPORT QFont FontFitting(const QFont& font, const QStringList& texts, int width);

} // namespace Common
