/*
 * Spaces out alarm popups by comparing readings of one injected clock: Count filters repeats,
 * Offer sets a deadline, and Check and Take keep the gap between popups.
 */
#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/private/PendingAlarmGate.h"

#include "AlarmCtrl/AlarmLinks/private/MonotonicClock.h"

namespace Ambrel::AlarmLinks {

PendingAlarmGate::PendingAlarmGate(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(&MonotonicMs))
    , m_lastPopup(m_clock())
{}

bool PendingAlarmGate::Count(const AlarmEvent& alarm)
{
    const AlarmTypeInfo& source = alarm.typeInfo;
    const auto last = m_lastUniqueIds.constFind(source);
    if (last == m_lastUniqueIds.constEnd()) {
        m_occurrences[source] = 1;
    } else {
        if (last.value() == alarm.nUniqueID)
            return false;
        ++m_occurrences[source];
    }
    m_lastUniqueIds[source] = alarm.nUniqueID;
    return true;
}

void PendingAlarmGate::Offer(const AlarmEvent& alarm, int holdSeconds)
{
    constexpr int kMsPerSecond = 1000;
    m_pendingEvent = alarm;
    m_pending = true;
    // The 64-bit product keeps a long hold time from overflowing int.
    m_deadline = m_clock() + qint64(holdSeconds) * kMsPerSecond;
}

PendingAlarmGate::Decision PendingAlarmGate::Check()
{
    const qint64 now = m_clock();
    // The gap is tested before the deadline: after a popup at 10000, calls up to 12999 return
    // Nothing, and even an overdue alarm stays pending until 13000.
    if (!m_pending || now - m_lastPopup < kPopupGapMs)
        return Decision::Nothing;
    if (m_deadline < now) {
        m_pending = false;
        return Decision::Expired;
    }
    return Decision::Ready;
}

AlarmEvent PendingAlarmGate::Take()
{
    m_pending = false;
    m_lastPopup = m_clock();
    return m_pendingEvent;
}

} // namespace Ambrel::AlarmLinks
