#pragma once

#include <QObject>

#include <memory>

class ThreadTimer;

/// The periodic worker of the usage-report programme: emits SignalThreadRun on a thread of its own at a fixed
/// period. Owners connect to it directly, so their work runs on that thread, and drive it from their own thread.
class ExperienceThread : public QObject
{
    Q_OBJECT

public:
    ExperienceThread();
    /// Stops and waits for a running tick.
    ~ExperienceThread() override;

    /// The first tick comes one period later. Nothing while running: stop it first to change the period.
    void StartThread(int periodMs);
    /// Waits for a running tick however long it takes; nothing while stopped.
    void StopThread();
    bool IsRunning() const { return m_running; }

signals:
    void SignalThreadRun();

public slots:
    void OnTimerThreadRun();

private:
    std::unique_ptr<ThreadTimer> m_timer;
    bool m_running = false;
};
