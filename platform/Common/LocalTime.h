#pragma once

#include <QDateTime>

namespace Common {

/// A local date and time as text where programs read it back: records, database rows, the platform's calls and log
/// lines. The 24-hour clock; such texts sort as their times do.
inline constexpr char kLocalTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

/// The local date and time of a moment in seconds since 1970. Any thread.
///
/// Each conversion asks the C library for the time zone, which checks the zone file on disk every time; a storm of
/// alarms names the same few seconds again and again, so each thread keeps its last answer.
QDateTime LocalTimeOfSecond(qint64 secondsSinceEpoch);

} // namespace Common
