#pragma once

#include "AlarmCtrl/Intake/private/PendingAlarms.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace Ambrel::Intake {

/// Events of one list that one step hands out.
struct EventRange
{
    const AlarmEvent* first = nullptr;
    const AlarmEvent* last = nullptr;

    const AlarmEvent* begin() const { return first; }
    const AlarmEvent* end() const { return last; }
    int size() const { return int(last - first); }
};

/// The dispatch in progress: the events that waited when it began, handed to the listeners a step at a time, one
/// step a turn of the GUI thread's event loop, in the dispatch's order: its alarms, then its IVS items, then its
/// access-control events.
///
/// A step hands out what fits into its time, however cheap or dear the listeners are: it takes from the pending lists
/// as many events as the costs last measured say fit, and ends once its own time and what its listeners queued, at
/// the cost an event last took, fill the budget; what it still holds waits for the next step. The next step is queued
/// behind the calls that the listeners queued, so that it runs once they are done; a marker queued at the beginning
/// of a step runs just before them, so the time from the marker to the next step is their cost, whatever the event
/// loop did or slept in between. So a step and the work it causes stay near the budget and the window paints and
/// runs its timers between steps, while a backlog goes out as fast as the listeners take it, in however few turns.
/// A plain value; GUI thread only.
class DispatchSteps
{
public:
    using Counts = PendingAlarms::Counts;
    using Step = std::array<EventRange, PendingAlarms::kListCount>;

    /// A step's own time and the time its listeners' queued calls take.
    static constexpr qint64 kStepBudgetUs = 10000;
    /// What the first step takes before anything is measured, and the least that a step may grow to from the one
    /// before: a step takes at most twice what the one before handed out.
    static constexpr int kFirstTake = 256;
    /// Events that one step holds at most, of all lists together.
    static constexpr int kMostTake = 4096;
    /// What the queued calls' cost cannot bring a step below: that cost is read from the time to the next step, which
    /// holds whatever else the event loop ran meanwhile, such as a camera's pictures. Only the step's own time ends
    /// it sooner.
    static constexpr int kLeastByQueued = 50;

    /// A dispatch of what waits now, `waiting` events of each list, begins.
    void Start(const Counts& waiting)
    {
        m_quota = waiting;
        m_active = true;
        m_first = true;
        m_tickMissed = false;
    }

    /// Whether the step being handed out is the dispatch's first.
    bool First() const { return m_first; }

    /// Whether events of the dispatch are left to take or to hand out, or a step is being handed out.
    bool InProgress() const { return m_active || m_handing; }

    /// The dispatch timer ticked while the dispatch was in progress: what waits meanwhile is due at its end.
    void MissTick() { m_tickMissed = true; }
    bool TickMissed() const { return m_tickMissed; }
    bool TakeMissedTick() { return std::exchange(m_tickMissed, false); }

    /// A step begins at `nowUs`. `behindQueued`: it was queued at the end of the step before, behind the calls that
    /// that step's listeners queued.
    void Begin(qint64 nowUs, bool behindQueued)
    {
        if (behindQueued && m_markerUs > 0 && m_lastHanded > 0)
            m_queuedUs = double(std::max<qint64>(nowUs - m_markerUs, 0)) / m_lastHanded;
        m_markerUs = 0;
        m_begunUs = nowUs;
        m_stepHanded = 0;
        m_timeUp = false;
        m_handing = true;
    }

    /// The marker queued at the beginning of the last step ran at `nowUs`. One that ran inside the step itself, in
    /// a listener's own event loop, measures nothing.
    void MarkerRan(qint64 nowUs)
    {
        if (!m_handing)
            m_markerUs = nowUs;
    }

    /// How many events the step takes from each list beside those it still holds: what fits, in the dispatch's order,
    /// up to what the dispatch has left of each.
    Counts ToTake() const
    {
        int room = std::max(0, Fits() - Held());
        Counts take = {};
        for (int list = 0; list < PendingAlarms::kListCount; ++list) {
            take[list] = std::min(room, m_quota[list]);
            room -= take[list];
        }
        return take;
    }

    /// Takes the step's share of the dispatch's events, and what was shed meanwhile, from the pending lists.
    void TakeFrom(PendingAlarms& pending)
    {
        const Counts take = ToTake();
        Counts before = {};
        for (int list = 0; list < PendingAlarms::kListCount; ++list)
            before[list] = int(m_batch.lists[list].size());
        pending.Take(m_batch, take);
        for (int list = 0; list < PendingAlarms::kListCount; ++list) {
            const int taken = int(m_batch.lists[list].size()) - before[list];
            // Fewer than asked: the list was emptied under the dispatch, which has nothing more of it.
            m_quota[list] = taken < take[list] ? 0 : m_quota[list] - taken;
        }
    }

    /// Where the step's events are taken to, with the shed alarms still to be stored; the alarms that no listener
    /// may have wait there for the alarm log too, until the step hands them over.
    PendingAlarms::Batch& Batch() { return m_batch; }

    /// The next event of the list to hand out, which no longer counts as left; null when the step holds no more of
    /// the list, its time is up or the intake stopped. The first event of a step always goes out.
    const AlarmEvent* Next(PendingAlarms::List list, qint64 nowUs)
    {
        std::vector<AlarmEvent>& events = m_batch.lists[list];
        if (!Proceeds(nowUs) || m_next[list] == int(events.size()))
            return nullptr;
        ++m_stepHanded;
        return &events[std::size_t(m_next[list]++)];
    }

    /// All that the step holds of the list, handed out at once; empty when the step's time is up.
    EventRange NextAll(PendingAlarms::List list, qint64 nowUs)
    {
        const std::vector<AlarmEvent>& events = m_batch.lists[list];
        if (!Proceeds(nowUs))
            return {};
        const EventRange range{events.data() + m_next[list], events.data() + events.size()};
        m_stepHanded += range.size();
        m_next[list] = int(events.size());
        return range;
    }

    /// Whether the intake stopped during the step being handed out: nothing more of it is to be handed out.
    bool Stopped() const { return m_stopped; }

    /// The step ended at `nowUs`; what it still holds waits for the next one.
    void End(qint64 nowUs)
    {
        m_handing = false;
        m_first = false;
        if (m_stepHanded > 0)
            m_ownUs = double(std::max<qint64>(nowUs - m_begunUs, 0)) / m_stepHanded;
        m_lastHanded = m_stepHanded;
        if (m_stopped) {
            Release();
            return;
        }
        for (int list = 0; list < PendingAlarms::kListCount; ++list) {
            std::vector<AlarmEvent>& events = m_batch.lists[list];
            if (m_next[list] == int(events.size()))
                Empty(events);
            else
                events.erase(events.begin(), events.begin() + m_next[list]);
            m_next[list] = 0;
        }
        m_active = Held() > 0 || std::any_of(m_quota.begin(), m_quota.end(), [](int left) { return left > 0; });
    }

    /// The count of events of each list shed from delivery since the last call, as the dispatch's takes found them.
    std::array<qint64, PendingAlarms::kListCount> TakeShed() { return std::exchange(m_batch.shed, {}); }

    /// What has not reached any listener yet of the events taken, of each list, in order.
    Step Left() const
    {
        Step left;
        for (int list = 0; list < PendingAlarms::kListCount; ++list) {
            const std::vector<AlarmEvent>& events = m_batch.lists[list];
            left[list] = {events.data() + m_next[list], events.data() + events.size()};
        }
        return left;
    }

    /// Ends the dispatch: no further step, and no further event of the step being handed out. Its events are
    /// released at once, or, when a listener's call stopped the intake, once that step is over.
    void Clear()
    {
        m_active = false;
        m_quota = {};
        m_tickMissed = false;
        if (m_handing)
            m_stopped = true;
        else
            Release();
    }

    /// Measures afresh, as before the first step.
    void ForgetCosts()
    {
        m_ownUs = 0;
        m_queuedUs = 0;
        m_lastHanded = 0;
        m_markerUs = 0;
    }

    /// Events that the next step may hold, at the costs last measured.
    int Fits() const
    {
        const int most = std::min(kMostTake, std::max(kFirstTake, 2 * m_lastHanded));
        const double byOwn = m_ownUs > 0 ? double(kStepBudgetUs) / m_ownUs : double(most);
        const double perEvent = m_ownUs + m_queuedUs;
        const double byBoth = perEvent > 0 ? double(kStepBudgetUs) / perEvent : double(most);
        return int(std::clamp(std::max(byBoth, std::min(byOwn, double(kLeastByQueued))), 1.0, double(most)));
    }

private:
    /// Whether the step may hand out another event at `nowUs`: it has handed out none yet, or its own time leaves
    /// room in the budget, and so does the queued work of what it handed out unless that is fewer than
    /// kLeastByQueued.
    bool Proceeds(qint64 nowUs)
    {
        if (m_stopped || m_timeUp)
            return false;
        const double own = double(nowUs - m_begunUs);
        if (m_stepHanded > 0 &&
            (own >= double(kStepBudgetUs) ||
             (m_stepHanded >= kLeastByQueued && own + m_stepHanded * m_queuedUs >= double(kStepBudgetUs))))
            m_timeUp = true;
        return !m_timeUp;
    }

    int Held() const
    {
        int held = 0;
        for (int list = 0; list < PendingAlarms::kListCount; ++list)
            held += int(m_batch.lists[list].size()) - m_next[list];
        return held;
    }

    /// Keeps the room of a step, so that steps allocate nothing; a larger one gives its memory back.
    static void Empty(std::vector<AlarmEvent>& events)
    {
        events.clear();
        if (int(events.capacity()) > kMostTake)
            std::vector<AlarmEvent>().swap(events);
    }

    void Release()
    {
        m_next = {};
        m_stopped = false;
        for (std::vector<AlarmEvent>& events : m_batch.lists)
            Empty(events);
        m_batch.shedToStore.clear();
        m_batch.shed = {};
    }

    PendingAlarms::Batch m_batch;
    Counts m_quota = {};                                    ///< Events of the dispatch still in the pending lists.
    std::array<int, PendingAlarms::kListCount> m_next = {}; ///< The first event held that no listener has had.
    bool m_active = false;                                  ///< Events of the dispatch are left.
    bool m_first = false;                                   ///< No step of the dispatch has ended yet.
    bool m_handing = false;                                 ///< A step's events are with the listeners.
    bool m_stopped = false;                                 ///< The intake stopped during the step.
    bool m_timeUp = false;                                  ///< The step's budget is spent.
    bool m_tickMissed = false;
    qint64 m_begunUs = 0;
    int m_stepHanded = 0;
    int m_lastHanded = 0;
    qint64 m_markerUs = 0; ///< When the marker of the last step ran; 0 when it has not.
    double m_ownUs = 0;    ///< The step's own time an event took in the last step that handed any out.
    double m_queuedUs = 0; ///< The queued calls' time an event took, last measured.
};

} // namespace Ambrel::Intake
