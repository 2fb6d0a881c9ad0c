#pragma once

#include <QtGlobal>

namespace Ambrel::Charts {

/// `value` of `total` in whole percent, truncated, in 64-bit integers so that 29 of 100 reads 29; a share that
/// truncates to 0 but is not nothing counts as 1; 0 for a total of 0 or less.
inline int Percent(qint64 value, qint64 total)
{
    if (total <= 0)
        return 0;
    const qint64 percent = value * 100 / total;
    return int(percent == 0 && value % total > 0 ? 1 : percent);
}

} // namespace Ambrel::Charts
