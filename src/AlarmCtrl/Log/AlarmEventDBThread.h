#pragma once

#include "Common/AlarmEvent.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <vector>

struct sqlite3;

/// Stores the picture and rule paths of IVS alarms in their rows, completing or creating them. Alarms are handed over
/// from any thread; a failed write is tried again every three seconds. The connection is borrowed.
class AlarmEventDBThread : public QThread
{
    Q_OBJECT

public:
    explicit AlarmEventDBThread(sqlite3* connection, QObject* parent = nullptr);
    /// Stops and waits.
    ~AlarmEventDBThread() override;

    /// Written within three seconds.
    void Add(const AlarmEvent& alarm);
    /// The loop ends within a moment, even while writes keep failing.
    void RequestStop();
    /// Alarms handed over and not yet written.
    int PendingCount() const;

    /// Writes one alarm's paths now. 0, or -1 on failure.
    int WritePicPathToDB(const AlarmEvent& alarm);

protected:
    void run() override;

private:
    /// Waits for a stop request, at most this long.
    void Rest(int ms);

    sqlite3* m_pDB;
    mutable QMutex m_mtxQueue;
    QWaitCondition m_wake;
    std::vector<AlarmEvent> m_pending;
    QMutex m_mtxWrite;
    quint32 m_nHandedOver = 0;
    std::atomic<bool> m_bStop = false;
};
