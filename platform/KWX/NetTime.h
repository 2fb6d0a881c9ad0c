/*
 * Converts calendar fields to QDateTime and back, as local time in whole seconds.
 */
#pragma once

#include "KWX/Types.h"

#include <QDateTime>

namespace KWX {

inline QDateTime ToDateTime(const tagKIV_NET_TIME& time)
{
    return {QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second)};
}

inline tagKIV_NET_TIME ToNetTime(const QDateTime& dateTime)
{
    // The fields carry no zone, so a UTC input is shifted before it is split.
    const QDateTime local = dateTime.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

} // namespace KWX
