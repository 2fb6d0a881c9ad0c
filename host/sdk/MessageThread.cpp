#include "host/sdk/MessageThread.h"

#include <algorithm>
#include <future>
#include <memory>

namespace host {

MessageThread::~MessageThread()
{
    Stop();
}

bool MessageThread::Add(JorvSdk::MessageCallback callback, void* user)
{
    if (!callback)
        return false;
    const std::lock_guard lock(m_mutex);
    if (!IsRegistered({callback, user}))
        m_registrations.emplace_back(callback, user);
    return true;
}

bool MessageThread::Remove(JorvSdk::MessageCallback callback, void* user)
{
    const Registration registration(callback, user);
    std::unique_lock lock(m_mutex);
    const auto found = std::find(m_registrations.begin(), m_registrations.end(), registration);
    const bool wasRegistered = found != m_registrations.end();
    if (wasRegistered)
        m_registrations.erase(found);
    if (std::this_thread::get_id() != m_threadId)
        m_changed.wait(lock, [&] { return m_calling != registration; });
    return wasRegistered;
}

void MessageThread::Post(std::function<void()> job)
{
    const std::lock_guard lock(m_mutex);
    if (m_stopped)
        return;
    m_jobs.push_back(std::move(job));
    if (!m_thread.joinable()) {
        m_thread = std::thread(&MessageThread::Run, this);
        m_threadId = m_thread.get_id();
    }
    m_changed.notify_all();
}

void MessageThread::Deliver(int code, JorvSdk::JORVSDKCBMessage& message)
{
    std::unique_lock lock(m_mutex);
    for (const Registration& registration : std::vector(m_registrations)) {
        // An earlier callback, or another thread, may have removed it meanwhile.
        if (!IsRegistered(registration))
            continue;
        m_calling = registration;
        lock.unlock();
        registration.first(code, &message, registration.second);
        lock.lock();
        m_calling.reset();
        m_changed.notify_all();
    }
}

void MessageThread::Flush()
{
    // A dropped job breaks its promise, which ends the wait as well.
    auto reached = std::make_shared<std::promise<void>>();
    const std::future<void> future = reached->get_future();
    Post([reached = std::move(reached)] { reached->set_value(); });
    future.wait();
}

void MessageThread::Stop()
{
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

void MessageThread::Run()
{
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped || !m_jobs.empty(); });
        if (m_stopped)
            return;
        const std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
    }
}

bool MessageThread::IsRegistered(const Registration& registration) const
{
    return std::find(m_registrations.begin(), m_registrations.end(), registration) != m_registrations.end();
}

} // namespace host
