#pragma once

#include "AlarmCtrl/Intake/private/PendingAlarms.h"

#include <array>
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

/// The events of one dispatch, handed to the listeners a step at a time, one step a turn of the GUI thread's event
/// loop: however many alarms a dispatch holds and however long the listeners' calls take under a storm, the window
/// paints and its timers run between a few dozen alarms. The steps keep the dispatch's order: its alarms, then its
/// IVS items, then its access-control events. A plain value; GUI thread only.
class DispatchSteps
{
public:
    /// Events that one step hands out, of all lists together.
    static constexpr int kMostPerStep = 50;
    /// The room kept for the next dispatch's events; a storm's larger batch gives its memory back.
    static constexpr int kMostKeptRoom = 2000;

    using Step = std::array<EventRange, PendingAlarms::kListCount>;

    /// Where the next dispatch's events are taken to; its lists keep their room from the dispatch before. Its shed
    /// alarms still to be stored, and the alarms that no listener may have, wait there for the alarm log until a step
    /// hands them over.
    PendingAlarms::Batch& Batch() { return m_batch; }

    /// The batch is taken: its steps begin.
    void Start()
    {
        m_next = {};
        m_handed = {};
        m_busy = true;
        m_stopped = false;
    }

    /// Whether steps of the dispatch are left, or one is being handed out.
    bool InProgress() const { return m_busy || m_handing; }

    /// The next step, in the dispatch's order; its events stay where they are until Handed.
    Step Next()
    {
        Step step;
        int room = kMostPerStep;
        bool left = false;
        for (int list = 0; list < PendingAlarms::kListCount; ++list) {
            const std::vector<AlarmEvent>& events = m_batch.lists[list];
            const int count = std::min(room, int(events.size()) - m_next[list]);
            step[list] = {events.data() + m_next[list], events.data() + m_next[list] + count};
            m_next[list] += count;
            room -= count;
            left = left || m_next[list] < int(events.size());
        }
        m_busy = left;
        m_handing = true;
        return step;
    }

    /// The next `count` events of the list in the step are about to reach their first listener; they no longer count
    /// as left.
    void Handing(PendingAlarms::List list, int count = 1) { m_handed[list] += count; }

    /// Whether the intake stopped during the step being handed out: nothing more of it is to be handed out.
    bool Stopped() const { return m_stopped; }

    /// The step is handed out; after the last one the dispatch's events are released.
    void Handed()
    {
        m_handing = false;
        if (!m_busy)
            Release();
    }

    /// What has not reached any listener yet, of each list, in order.
    Step Left() const
    {
        Step left;
        for (int list = 0; list < PendingAlarms::kListCount; ++list) {
            const std::vector<AlarmEvent>& events = m_batch.lists[list];
            const int from = InProgress() ? m_handed[list] : int(events.size());
            left[list] = {events.data() + from, events.data() + events.size()};
        }
        return left;
    }

    /// Ends the dispatch: no further step, and no further event of the step being handed out. Its events are
    /// released at once, or, when a listener's call stopped the intake, once that step is over.
    void Clear()
    {
        m_busy = false;
        if (m_handing)
            m_stopped = true;
        else
            Release();
    }

private:
    void Release()
    {
        m_next = {};
        m_handed = {};
        m_stopped = false;
        for (std::vector<AlarmEvent>& events : m_batch.lists) {
            events.clear();
            if (int(events.capacity()) > kMostKeptRoom)
                std::vector<AlarmEvent>().swap(events);
        }
        m_batch.shedToStore.clear();
        m_batch.shed = {};
    }

    PendingAlarms::Batch m_batch;
    std::array<int, PendingAlarms::kListCount> m_next = {};   ///< The end of the step handed out last.
    std::array<int, PendingAlarms::kListCount> m_handed = {}; ///< Events that have reached a listener.
    bool m_busy = false;                                      ///< Steps are left.
    bool m_handing = false;                                   ///< A step's events are with the listeners.
    bool m_stopped = false;                                   ///< The intake stopped during the step.
};

} // namespace Ambrel::Intake
