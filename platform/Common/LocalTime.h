#pragma once

#include <QDateTime>

namespace Common {

/// The local date and time of a moment in seconds since 1970. Any thread.
///
/// Each conversion asks the C library for the time zone, which checks the zone file on disk every time; a storm of
/// alarms names the same few seconds again and again, so each thread keeps its last answer.
QDateTime LocalTimeOfSecond(qint64 secondsSinceEpoch);

} // namespace Common
