#pragma once

#include <QThread>

#include <atomic>

/// Ticks every 80 ms, from its own thread, until it is stopped or destroyed.
class QWaitingThread : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;
    ~QWaitingThread() override;

    void StartThread();
    /// Does not wait.
    void StopThread();

signals:
    void sgnIncrement();

protected:
    void run() override;

private:
    std::atomic_bool m_stopRequested = false;
};
