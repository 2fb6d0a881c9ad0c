#pragma once

#include "AlarmCtrl/Intake/private/PendingAlarms.h"

#include <QtGlobal>

#include <algorithm>

namespace Ambrel::Intake {

/// How many waiting events of each list one dispatch hands to the listeners, so that the GUI thread's work for one
/// dispatch (the listener calls and the queued calls they post) stays near one turn's budget and the window never
/// freezes for a backlog. The work of a dispatch is measured from the take-over of the waiting events up to a marker
/// queued behind the listeners' own queued calls; the next allowance is what fits into the budget at the cost per
/// event just measured, at most twice the last one. At ordinary rates a dispatch holds far fewer events than it may.
/// What is not handed out keeps waiting in the pending lists, whose bound sheds the oldest and counts them. A plain
/// value; GUI thread only.
class DispatchPace
{
public:
    static constexpr qint64 kTurnBudgetUs = 25000;
    /// Before anything is measured: a backlog found at the first dispatch is not handed out in one turn.
    static constexpr int kFirstAllowance = 1000;
    /// However slow the listeners, delivery goes on.
    static constexpr int kLeastAllowance = 50;
    static constexpr int kMostAllowance = PendingAlarms::kMostUndelivered;
    /// A marker that has not come back by then no longer holds dispatch back.
    static constexpr qint64 kMostWaitUs = 1000000;

    /// Events that each list may hand out in the next dispatch.
    int Allowance() const { return m_allowance; }

    /// Whether the next dispatch may start at `nowUs`: the work of the one before is done, or has taken too long
    /// to be waited for.
    bool Ready(qint64 nowUs) const { return !m_busy || nowUs - m_startedUs >= kMostWaitUs; }

    /// A dispatch that handed out at most `handedOut` events of any list started at `nowUs`.
    void Started(int handedOut, qint64 nowUs)
    {
        m_busy = true;
        m_handedOut = handedOut;
        m_startedUs = nowUs;
    }

    /// Its work, and the work it queued, ended at `nowUs`.
    void Finished(qint64 nowUs)
    {
        if (!m_busy)
            return;
        m_busy = false;
        const double elapsed = double(std::max<qint64>(nowUs - m_startedUs, 1));
        const double fits = double(std::max(m_handedOut, 1)) * double(kTurnBudgetUs) / elapsed;
        double next = std::min(fits, 2.0 * double(m_allowance));
        // The work of a handful of events is mostly other work that waited in the queue; it says nothing of them.
        if (m_handedOut < kLeastAllowance)
            next = std::max(next, double(m_allowance));
        m_allowance = int(std::clamp(next, double(kLeastAllowance), double(kMostAllowance)));
    }

private:
    int m_allowance = kFirstAllowance;
    int m_handedOut = 0;
    qint64 m_startedUs = 0;
    bool m_busy = false;
};

} // namespace Ambrel::Intake
