#pragma once

#include "System/private/MissionCalendar.h"

#include <QMutex>
#include <QVector>

#include <functional>
#include <optional>

/// Decides which missions are due, and holds them until they are taken. Callable from any thread.
class MissionScheduler
{
public:
    using Clock = std::function<QDateTime()>;

    MissionScheduler();

    /// Starts over at the time of this clock, which gives local time.
    void SetClock(Clock clock);
    QDateTime Now() const;

    /// Queues what has become due since the last tick, however late this one is. An appointment is kept only once,
    /// even if the clock is put back over it.
    void Tick(const tagSystemSetting& settings, bool devicesAwaitExtraction);

    /// The mission that has waited longest.
    std::optional<TimerMission_e> TakeMission();

    void DropMissions();

private:
    mutable QMutex m_mutexMission;
    Clock m_clock;
    QDateTime m_lastTick;
    std::vector<Appointment> m_recentlyKept;
    QVector<TimerMission_e> m_vecMission;
};
