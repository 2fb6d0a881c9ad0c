#pragma once

#include <QObject>

class QSocketNotifier;

namespace viewer {

/// Turns SIGTERM and SIGINT into `sgnStop` on the GUI thread, so that the program can end in order. One per process;
/// the signals have their default effect again once it is destroyed.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

signals:
    void sgnStop(int signalNumber);

private:
    void OnSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace viewer
