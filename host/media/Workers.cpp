/*
 * Gives each job its own thread, whose handle is joined by the next thread to end or, for the last
 * one, by WaitForAll.
 */
#include "host/media/Workers.h"

#include <utility>

namespace host::media {

void Workers::Start(std::function<void()> job)
{
    const std::lock_guard lock(m_mutex);
    std::list<std::thread> started(1);
    started.front() = std::thread([this, self = started.begin(), job = std::move(job)]() mutable {
        // Destroys the job's captures before the thread counts as ended.
        std::exchange(job, {})();

        // Blocks until Start has spliced the node in; `self` stays valid through the splice.
        std::unique_lock endLock(m_mutex);
        std::thread previous = std::exchange(m_lastEnded, std::move(*self));
        m_running.erase(self);
        m_jobEnded.notify_all();
        endLock.unlock();
        if (previous.joinable())
            previous.join();
    });
    m_running.splice(m_running.end(), started);
}

void Workers::WaitForAll()
{
    std::unique_lock lock(m_mutex);
    m_jobEnded.wait(lock, [this] { return m_running.empty(); });
    if (m_lastEnded.joinable())
        m_lastEnded.join();
}

} // namespace host::media
