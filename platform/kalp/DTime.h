#pragma once

#include <QDateTime>

namespace kalp {

/// The wall clock, in milliseconds since the epoch.
class DTime
{
public:
    static qint64 GetTime() { return QDateTime::currentMSecsSinceEpoch(); }
    static qint64 Now() { return GetTime(); }
};

} // namespace kalp
