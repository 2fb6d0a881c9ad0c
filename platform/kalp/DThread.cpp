#include "kalp/DThread.h"

namespace kalp {

DThread::~DThread()
{
    Stop();
}

bool DThread::Start()
{
    const std::lock_guard lock(m_mutex);
    if (m_thread.joinable())
        return false;
    m_stop = false;
    m_pending = 0;
    m_thread = std::thread([this] { Loop(); });
    return true;
}

void DThread::Stop()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
    else
        m_thread.detach();
}

void DThread::Wake()
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_pending;
    }
    m_wake.notify_one();
}

bool DThread::IsRunning() const
{
    const std::lock_guard lock(m_mutex);
    return m_thread.joinable() && !m_stop;
}

void DThread::Loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_pending > 0; });
        if (m_stop)
            return;
        --m_pending;
        lock.unlock();
        ThreadBody();
        lock.lock();
    }
}

} // namespace kalp
