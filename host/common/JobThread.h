#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace host {

/// Runs jobs one at a time, in order, on a thread that starts with the first of them. Callable from any thread.
class JobThread
{
public:
    ~JobThread();

    void Post(std::function<void()> job);
    /// Returns when the jobs posted so far have run. Not for a job to call.
    void Flush();
    /// Lets the running job end and drops all others, also later ones.
    void Stop();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopped = false;
    std::thread m_thread;
};

} // namespace host
