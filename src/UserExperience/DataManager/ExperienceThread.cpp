#include "UserExperience/DataManager/ExperienceThread.h"

#include "Common/ThreadTimer.h"

ExperienceThread::ExperienceThread() = default;

ExperienceThread::~ExperienceThread()
{
    StopThread();
}

void ExperienceThread::StartThread(int periodMs)
{
    if (m_running)
        return;
    m_timer = std::make_unique<ThreadTimer>();
    connect(m_timer.get(), &ThreadTimer::SignalThreadRun, this, &ExperienceThread::OnTimerThreadRun,
            Qt::DirectConnection);
    m_timer->InitTmer(periodMs);
    m_timer->Start();
    m_running = true;
}

void ExperienceThread::StopThread()
{
    if (!m_running)
        return;
    m_timer->ExitTimer();
    m_timer.reset();
    m_running = false;
}

void ExperienceThread::OnTimerThreadRun()
{
    emit SignalThreadRun();
}
