/*
 * Converts seconds to local time through a one-entry cache, per thread and so without a lock.
 */
#include "Common/LocalTime.h"

namespace Common {

QDateTime LocalTimeOfSecond(qint64 secondsSinceEpoch)
{
    thread_local qint64 lastSecond = 0;
    thread_local QDateTime last;
    // Invalid at first, so second 0 is converted too.
    if (!last.isValid() || secondsSinceEpoch != lastSecond) {
        last = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch);
        lastSecond = secondsSinceEpoch;
    }
    return last;
}

} // namespace Common
