#pragma once

#include "Common/Export.h"

#include <QObject>

#include <memory>

/// A periodic tick on a thread of its own, for work that is too slow for the GUI thread. Connect to SignalThreadRun
/// directly, then call InitTmer and Start. Driven only from the thread that created it.
class AMBREL_EXPORT ThreadTimer : public QObject
{
    Q_OBJECT

public:
    ThreadTimer();
    /// Does what ExitTimer does.
    ~ThreadTimer() override;

    /// Sets the interval; that of a running timer changes with its next start.
    void InitTmer(int ms);
    /// Nothing before InitTmer or while running. After Stop, it first waits for the last tick to end.
    void Start();
    /// Does not wait: a running tick ends later.
    void Stop();
    /// Stops, and waits for a running tick however long it takes. InitTmer may be called again.
    void ExitTimer();
    /// How long ExitTimer waits before it logs that a tick is holding it up.
    void SetExitWaitTime(unsigned long ms);

signals:
    /// On the timer's thread; ticks never overlap.
    void SignalThreadRun();

protected slots:
    void OnTimerThreadRun();

private:
    class Ticker;

    std::unique_ptr<Ticker> m_ticker;
    bool m_started = false;
    unsigned long m_exitWaitMs = 100;
};
