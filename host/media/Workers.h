#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace host::media {

/// Runs each job on a thread of its own and joins it, so that whoever tells a job to end need not wait for it.
/// Callable from any thread.
class Workers
{
public:
    ~Workers() { WaitForAll(); }

    void Start(std::function<void()> job);

private:
    /// The jobs must have been told to end.
    void WaitForAll();

    std::mutex m_mutex;
    std::condition_variable m_jobEnded;
    std::list<std::thread> m_running;
    std::thread m_lastEnded; ///< Joined by the next to end.
};

} // namespace host::media
