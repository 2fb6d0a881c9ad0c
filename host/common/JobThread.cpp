/*
 * Jobs go through a mutex-guarded queue to one worker thread: posting starts the worker on demand,
 * flushing waits for a marker job, and stopping discards the queue and joins.
 */
#include "host/common/JobThread.h"

#include <future>
#include <memory>

namespace host {

JobThread::~JobThread()
{
    Stop();
}

void JobThread::Post(std::function<void()> job)
{
    const std::lock_guard lock(m_mutex);
    if (m_stopped)
        return;
    m_jobs.push_back(std::move(job));
    if (!m_thread.joinable())
        m_thread = std::thread(&JobThread::Run, this);
    m_changed.notify_all();
}

void JobThread::Flush()
{
    // A dropped job breaks its promise, which ends the wait as well.
    auto reached = std::make_shared<std::promise<void>>();
    const std::future<void> future = reached->get_future();
    Post([reached = std::move(reached)] { reached->set_value(); });
    future.wait();
}

void JobThread::Stop()
{
    // Declared outside the locked scope, so that the dropped jobs and what they captured are
    // destroyed after the mutex is released and the worker joined.
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        dropped.swap(m_jobs);
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void JobThread::Run()
{
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped || !m_jobs.empty(); });
        if (m_stopped)
            return;
        const std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Unlocked before the call, so that a job can post further jobs without a deadlock.
        lock.unlock();
        job();
    }
}

} // namespace host
