#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/private/PendingAlarmGate.h"

#include "AlarmCtrl/AlarmLinks/private/MonotonicClock.h"

namespace Ambrel::AlarmLinks {

PendingAlarmGate::PendingAlarmGate(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(&MonotonicMs))
    , m_lastPopupTime(m_clock())
{}

bool PendingAlarmGate::Count(const AlarmEvent& alarm)
{
    const AlarmTypeInfo& source = alarm.typeInfo;
    const auto last = m_mapLastUniqueId.constFind(source);
    if (last == m_mapLastUniqueId.constEnd()) {
        m_mapOccurTimes[source] = 1;
    } else {
        if (last.value() == alarm.nUniqueID)
            return false;
        ++m_mapOccurTimes[source];
    }
    m_mapLastUniqueId[source] = alarm.nUniqueID;
    return true;
}

void PendingAlarmGate::Offer(const AlarmEvent& alarm, int holdSeconds)
{
    constexpr int kMsPerSecond = 1000;
    m_pendingEvent = alarm;
    m_pending = true;
    m_pendingDeadline = m_clock() + qint64(holdSeconds) * kMsPerSecond;
}

PendingAlarmGate::Decision PendingAlarmGate::Check()
{
    const qint64 now = m_clock();
    if (!m_pending || now - m_lastPopupTime < kPopupGapMs)
        return Decision::Nothing;
    if (m_pendingDeadline < now) {
        m_pending = false;
        return Decision::Expired;
    }
    return Decision::Ready;
}

AlarmEvent PendingAlarmGate::Take()
{
    m_pending = false;
    m_lastPopupTime = m_clock();
    return m_pendingEvent;
}

} // namespace Ambrel::AlarmLinks
