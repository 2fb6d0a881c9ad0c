#pragma once

#include "Common/LocalTime.h"

#include <QDateTime>

/// The form in which missions hand a local time to devices and modules.
inline QString MissionTimeText(const QDateTime& time)
{
    return time.toString(Common::kLocalTimeFormat);
}
