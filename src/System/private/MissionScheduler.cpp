#include "System/private/MissionScheduler.h"

#include <algorithm>

MissionScheduler::MissionScheduler()
{
    SetClock([] { return QDateTime::currentDateTime(); });
}

void MissionScheduler::SetClock(Clock clock)
{
    const QMutexLocker lock(&m_mutexMission);
    m_clock = std::move(clock);
    m_lastTick = WallClock(m_clock());
    m_recentlyKept.clear();
}

QDateTime MissionScheduler::Now() const
{
    const QMutexLocker lock(&m_mutexMission);
    return m_clock();
}

void MissionScheduler::Tick(const tagSystemSetting& settings, bool devicesAwaitExtraction)
{
    const QMutexLocker lock(&m_mutexMission);
    const QDateTime now = WallClock(m_clock());

    const auto isOld = [&now](const Appointment& kept) { return qAbs(kept.time.daysTo(now)) > 1; };
    m_recentlyKept.erase(std::remove_if(m_recentlyKept.begin(), m_recentlyKept.end(), isOld), m_recentlyKept.end());

    for (const Appointment& due : AppointmentsBetween(settings, m_lastTick, now)) {
        if (std::find(m_recentlyKept.begin(), m_recentlyKept.end(), due) != m_recentlyKept.end())
            continue;
        m_recentlyKept.push_back(due);
        m_vecMission.append(due.mission);
    }
    m_lastTick = now;

    // One run takes all waiting devices, so a second entry would only delay the missions behind it.
    if (settings.m_bAttAutoExtract && devicesAwaitExtraction && !m_vecMission.contains(Mission_AutoExtract))
        m_vecMission.append(Mission_AutoExtract);
}

std::optional<TimerMission_e> MissionScheduler::TakeMission()
{
    const QMutexLocker lock(&m_mutexMission);
    if (m_vecMission.isEmpty())
        return {};
    return m_vecMission.takeFirst();
}

void MissionScheduler::DropMissions()
{
    const QMutexLocker lock(&m_mutexMission);
    m_vecMission.clear();
}
