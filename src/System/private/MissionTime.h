#pragma once

#include <QDateTime>

/// The form in which missions hand a local time to devices and modules.
inline QString MissionTimeText(const QDateTime& time)
{
    return time.toString("yyyy-MM-dd hh:mm:ss");
}
