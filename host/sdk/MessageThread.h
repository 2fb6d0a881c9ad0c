#pragma once

#include "JorvSdk/JORVSDKCBMessage.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace host {

/// The thread on which one SDK module works and calls back, and the callbacks that it calls. The thread starts with
/// the first job. Callable from any thread.
class MessageThread
{
public:
    ~MessageThread();

    bool Add(JorvSdk::MessageCallback callback, void* user);
    /// Waits for a running call of the pair, unless made from inside it.
    bool Remove(JorvSdk::MessageCallback callback, void* user);

    /// Jobs run one at a time, in order.
    void Post(std::function<void()> job);
    /// Hands the message to every callback. Only for a job to call.
    void Deliver(int code, JorvSdk::JORVSDKCBMessage& message);

    /// Returns when the jobs posted so far have run. Not for a job to call.
    void Flush();
    /// Lets the running job end and drops all others, also later ones.
    void Stop();

private:
    using Registration = std::pair<JorvSdk::MessageCallback, void*>;

    void Run();
    bool IsRegistered(const Registration& registration) const;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Registration> m_registrations;
    std::optional<Registration> m_calling;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopped = false;
    std::thread m_thread;
    std::thread::id m_threadId;
};

} // namespace host
