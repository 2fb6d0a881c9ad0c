#include "Common/ThreadTimer.h"

#include "kalp/Log.h"

#include <QThread>
#include <QTimer>

#include <atomic>

/// The timer lives on this thread's stack, so it starts and stops where Qt requires.
class ThreadTimer::Ticker : public QThread
{
public:
    explicit Ticker(ThreadTimer& owner)
        : m_owner(owner)
    {}

    std::atomic<int> intervalMs{0};

private:
    void run() override
    {
        QTimer timer;
        connect(&timer, &QTimer::timeout, &m_owner, &ThreadTimer::OnTimerThreadRun, Qt::DirectConnection);
        timer.start(intervalMs);
        exec();
    }

    ThreadTimer& m_owner;
};

ThreadTimer::ThreadTimer() = default;

ThreadTimer::~ThreadTimer()
{
    ExitTimer();
}

void ThreadTimer::InitTmer(int ms)
{
    if (!m_ticker)
        m_ticker = std::make_unique<Ticker>(*this);
    m_ticker->intervalMs = ms;
}

void ThreadTimer::Start()
{
    if (!m_ticker || m_started)
        return;
    m_ticker->wait();
    m_ticker->start();
    m_started = true;
}

void ThreadTimer::Stop()
{
    if (std::exchange(m_started, false))
        m_ticker->quit();
}

void ThreadTimer::ExitTimer()
{
    Stop();
    if (m_ticker && !m_ticker->wait(m_exitWaitMs)) {
        KALP_LOG(Warning, "Waiting for a tick that is still running");
        m_ticker->wait();
    }
    m_ticker.reset();
}

void ThreadTimer::SetExitWaitTime(unsigned long ms)
{
    m_exitWaitMs = ms;
}

void ThreadTimer::OnTimerThreadRun()
{
    emit SignalThreadRun();
}
