#pragma once

#include <QDateTime>

namespace kalp {

/// The wall clock, in milliseconds since the epoch.
class DTime
{
public:
    static qint64 GetTime() { return QDateTime::currentMSecsSinceEpoch(); }
    static qint64 Now() { return GetTime(); }
    /// A local date and time, in milliseconds since the epoch.
    static qint64 MakeTime(int year, int month, int day, int hour, int minute, int second)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second)).toMSecsSinceEpoch();
    }
};

} // namespace kalp
