#pragma once

#include "kalp/DRefObj.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace kalp {

class DTimerHandler : public virtual DRefObj
{
public:
    /// Called on the manager's thread.
    virtual void OnTimeout(unsigned int timerId) = 0;
};

/// Repeating timers on one thread of the manager's own, which starts with the first timer.
/// Callable from any thread, also from a tick. Results are 0, or -1 for an unknown id.
class DTimerMgr
{
public:
    static constexpr unsigned int kNoTimer = 0xFFFFFFFF;

    DTimerMgr() = default;
    /// Waits for a running tick, so it must not be reached from one.
    ~DTimerMgr();

    /// A paused timer. The handler is borrowed until DestroyTimer returns.
    unsigned int CreateTimer(DTimerHandler* handler);
    /// Starts the timer, or starts it anew with this period.
    int StartTimer(unsigned int timerId, unsigned int periodMs);
    int PauseTimer(unsigned int timerId);
    /// Waits for the timer's running tick, unless called from that tick.
    int DestroyTimer(unsigned int timerId);

private:
    using Clock = std::chrono::steady_clock;

    struct Timer
    {
        DTimerHandler* handler;
        std::chrono::milliseconds period{};
        Clock::time_point due = Clock::time_point::max();
    };

    int Schedule(unsigned int timerId, std::optional<std::chrono::milliseconds> period);
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<unsigned int, Timer> m_timers;
    unsigned int m_lastId = 0;
    unsigned int m_tickingId = kNoTimer;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace kalp
