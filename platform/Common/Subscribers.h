#pragma once

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Common {

/// Those who are to be called back. Any thread may add and remove; one thread at a time makes the calls.
template <typename Subscriber>
class Subscribers
{
public:
    /// Adding the same one again changes nothing.
    void Add(const Subscriber& subscriber)
    {
        const std::lock_guard lock(m_mutex);
        if (Find(subscriber) == m_subscribers.end())
            m_subscribers.push_back(subscriber);
    }

    /// Adds even one that is there already; it is then called once for each time it was added, and each removal takes
    /// away one of its entries.
    void Append(const Subscriber& subscriber)
    {
        const std::lock_guard lock(m_mutex);
        m_subscribers.push_back(subscriber);
    }

    /// Waits for a running call to the subscriber, unless made from inside it. False if it was not there.
    bool Remove(const Subscriber& subscriber)
    {
        std::unique_lock lock(m_mutex);
        const auto found = Find(subscriber);
        const bool wasThere = found != m_subscribers.end();
        if (wasThere)
            m_subscribers.erase(found);
        if (std::this_thread::get_id() != m_callingThread)
            m_callEnded.wait(lock, [&] { return m_called != subscriber; });
        return wasThere;
    }

    /// Removes every one; waits for a running call, unless made from inside it.
    void Clear()
    {
        std::unique_lock lock(m_mutex);
        m_subscribers.clear();
        if (std::this_thread::get_id() != m_callingThread)
            m_callEnded.wait(lock, [&] { return !m_called; });
    }

    bool IsEmpty()
    {
        const std::lock_guard lock(m_mutex);
        return m_subscribers.empty();
    }

    /// No lock is held during a call.
    template <typename Call>
    void CallEach(Call call)
    {
        std::unique_lock lock(m_mutex);
        m_callingThread = std::this_thread::get_id();
        for (const Subscriber& subscriber : std::vector<Subscriber>(m_subscribers)) {
            // An earlier call, or another thread, may have removed it meanwhile.
            if (Find(subscriber) == m_subscribers.end())
                continue;
            m_called = subscriber;
            lock.unlock();
            call(subscriber);
            lock.lock();
            m_called.reset();
            m_callEnded.notify_all();
        }
    }

private:
    auto Find(const Subscriber& subscriber)
    {
        return std::find(m_subscribers.begin(), m_subscribers.end(), subscriber);
    }

    std::mutex m_mutex;
    std::condition_variable m_callEnded;
    std::vector<Subscriber> m_subscribers;
    std::optional<Subscriber> m_called;
    std::thread::id m_callingThread;
};

} // namespace Common
