#include "kalp/DTimerMgr.h"

#include <algorithm>

namespace kalp {

DTimerMgr::~DTimerMgr()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

unsigned int DTimerMgr::CreateTimer(DTimerHandler* handler)
{
    if (!handler)
        return kNoTimer;
    const std::lock_guard lock(m_mutex);
    if (!m_thread.joinable())
        m_thread = std::thread(&DTimerMgr::Run, this);
    m_timers.emplace(++m_lastId, Timer{handler});
    return m_lastId;
}

int DTimerMgr::StartTimer(unsigned int timerId, unsigned int periodMs)
{
    return Schedule(timerId, std::chrono::milliseconds(std::max(periodMs, 1u)));
}

int DTimerMgr::PauseTimer(unsigned int timerId)
{
    return Schedule(timerId, std::nullopt);
}

int DTimerMgr::DestroyTimer(unsigned int timerId)
{
    std::unique_lock lock(m_mutex);
    if (m_timers.erase(timerId) == 0)
        return -1;
    if (std::this_thread::get_id() != m_thread.get_id())
        m_changed.wait(lock, [&] { return m_tickingId != timerId; });
    return 0;
}

int DTimerMgr::Schedule(unsigned int timerId, std::optional<std::chrono::milliseconds> period)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_timers.find(timerId);
    if (found == m_timers.end())
        return -1;
    found->second.period = period.value_or(found->second.period);
    found->second.due = period ? Clock::now() + *period : Clock::time_point::max();
    m_changed.notify_all();
    return 0;
}

void DTimerMgr::Run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        const auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                           [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
        const Clock::time_point due = next == m_timers.end() ? Clock::time_point::max() : next->second.due;
        if (due > Clock::now()) {
            m_changed.wait_until(lock, due);
            continue;
        }

        const unsigned int id = m_tickingId = next->first;
        DTimerHandler* const handler = next->second.handler;
        next->second.due = Clock::now() + next->second.period;
        lock.unlock();
        handler->OnTimeout(id);
        lock.lock();
        m_tickingId = kNoTimer;
        m_changed.notify_all();
    }
}

} // namespace kalp
