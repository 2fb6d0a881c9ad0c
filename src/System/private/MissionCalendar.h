#pragma once

#include "System/SystemSetting.h"
#include "System/TimerMission.h"

#include <QDateTime>

#include <vector>

/// A mission, and the time on the wall clock for which it was set.
struct Appointment
{
    TimerMission_e mission;
    QDateTime time;

    bool operator==(const Appointment& other) const { return mission == other.mission && time == other.time; }
};

/// The date and time that the wall clock shows, as a value that knows no daylight saving.
QDateTime WallClock(const QDateTime& local);

/// The timed missions that are set for a WallClock time after `from`, up to and including `to`, in the order in which
/// they run. Each comes once, with its latest such time. A time that does not parse is never due.
std::vector<Appointment> AppointmentsBetween(const tagSystemSetting& settings, const QDateTime& from,
                                             const QDateTime& to);
