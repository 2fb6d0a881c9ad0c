#pragma once

#include "Common/AlarmEvent.h"

#include <QMap>

#include <functional>

namespace Ambrel::AlarmLinks {

/// Which alarm the alarm video popup shows next. It counts the distinct alarms of each source, keeps the latest
/// qualifying alarm waiting (a newer one replaces it), drops it when it has waited longer than its links last, and
/// lets at most one alarm through every kPopupGapMs. Widget-free; GUI thread.
class PendingAlarmGate
{
public:
    static constexpr int kPopupGapMs = 3000;

    enum class Decision
    {
        Nothing, ///< Nothing waits, or the last popup was too recent.
        Expired, ///< The waiting alarm was dropped.
        Ready    ///< The waiting alarm may be shown.
    };

    /// Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    /// The gap starts now, so that no alarm is shown in the first kPopupGapMs.
    explicit PendingAlarmGate(Clock clock = {});

    /// Counts the alarm under its source. False for the alarm that was counted last for that source (the same alarm
    /// delivered again), which is then ignored.
    bool Count(const AlarmEvent& alarm);
    int Occurrences(const AlarmTypeInfo& source) const { return m_occurrences.value(source); }

    /// The alarm waits to be shown, for at most `holdSeconds`.
    void Offer(const AlarmEvent& alarm, int holdSeconds);
    bool HasPending() const { return m_pending; }
    AlarmEvent& Pending() { return m_pendingEvent; }

    /// Drops an alarm that waited too long.
    Decision Check();
    /// The waiting alarm is being shown; the gap starts again.
    AlarmEvent Take();

private:
    Clock m_clock;
    QMap<AlarmTypeInfo, int> m_occurrences;
    QMap<AlarmTypeInfo, int> m_lastUniqueIds;
    AlarmEvent m_pendingEvent;
    bool m_pending = false;
    qint64 m_deadline = 0;
    qint64 m_lastPopup = 0;
};

} // namespace Ambrel::AlarmLinks
