#pragma once

#include <QElapsedTimer>

namespace Ambrel::AlarmLinks {

/// Milliseconds on the process's monotonic clock. The linkages time alarm outputs, popups and linked cells with it, so
/// that setting the computer's clock neither ends nor stretches them. Any thread.
inline qint64 MonotonicMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace Ambrel::AlarmLinks
