#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kalp {

/// A worker thread that runs its body once for every Wake() since the last run, and sleeps in between. Start and
/// Stop belong to the thread that owns the object; Wake is callable from any thread.
class DThread
{
public:
    DThread() = default;
    /// Stops the worker if the derived class did not; a derived class must call Stop itself before its members go.
    virtual ~DThread();
    DThread(const DThread&) = delete;
    DThread& operator=(const DThread&) = delete;

    /// False if it already runs.
    virtual bool Start();
    /// Waits for a running body to end; later wakes are dropped. Safe to call twice.
    virtual void Stop();
    /// Asks for one more run of the body.
    void Wake();
    bool IsRunning() const;

protected:
    /// One piece of work on the worker thread. The result is the derived class's own business.
    virtual int ThreadBody() = 0;

private:
    void Loop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_pending = 0;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace kalp
