#pragma once

#include "Common/AlarmEvent.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <vector>

struct sqlite3;

namespace Ambrel::AlarmLog {
class LogKeeper;
}

/// Stores the picture and rule paths of IVS alarms in their rows, completing or creating them, and the rows that the
/// log writes itself, of block-list alarms and devices that came back, delivered or not. Alarms are handed over from
/// any thread; a failed write is tried again every three seconds. The connection is borrowed.
class AlarmEventDBThread : public QThread
{
    Q_OBJECT

public:
    /// Rows in one transaction at most, so that the others on the connection wait for one step at most.
    static constexpr int kRowsPerStep = 500;
    /// How long a step writes, at least one row, before it commits: on a slow disk or machine kRowsPerStep alone
    /// would keep the others on the connection waiting for seconds. The rest follows in the next step.
    static constexpr int kStepMs = 20;
    /// After a stop request, how long the rows that wait may fail to be written before they are given up.
    static constexpr int kGiveUpAfterStopMs = 5000;

    explicit AlarmEventDBThread(sqlite3* connection, QObject* parent = nullptr);
    /// Stops and waits.
    ~AlarmEventDBThread() override;

    /// The commits of the thread leave their disk sync to `keeper`, borrowed, from the first write on. Before the
    /// thread starts.
    void KeepCommitsWith(Ambrel::AlarmLog::LogKeeper* keeper) { m_pKeeper = keeper; }
    /// Written within three seconds.
    void Add(const AlarmEvent& alarm);
    /// Stores the device-connection rows of these alarms, in their order, in steps of kRowsPerStep; begins at once.
    void StoreRows(QList<AlarmEvent> alarms);
    /// The loop ends once the rows that wait are stored, or once their writes have failed for kGiveUpAfterStopMs;
    /// rows still unstored then are counted in the log.
    void RequestStop();
    /// Alarms handed over and not yet written.
    int PendingCount() const;
    /// Whether the row of the alarm with this unique id was handed over and is not yet stored. Never waits for a
    /// write.
    bool HoldsRow(int uniqueId) const;
    /// The device's alarms are deleted: the rows of it handed over until now are not stored, nor are their paths.
    /// Called with the connection held, so that a step in progress sees it before its next row; never waits for a
    /// write.
    void ForgetDevice(qint64 deviceId);

    /// Writes one alarm's paths now. 0, or -1 on failure.
    int WritePicPathToDB(const AlarmEvent& alarm);

protected:
    void run() override;

private:
    /// Waits for a stop request or, unless `evenWithWork`, for work, at most this long.
    void Rest(int ms, bool evenWithWork);
    /// Writes the paths that wait; true when some failed and wait again.
    bool WritePaths();
    /// Stores the waiting rows step by step until none waits (true) or a step fails (false). Before the stop it
    /// also returns at the request (true); after it, each step written gives the rest kGiveUpAfterStopMs again.
    bool WriteRows(bool stopping);
    /// The first of the rows in one transaction, as many as kStepMs allows: how many, or 0 on failure.
    int WriteRowStep(const std::vector<const AlarmEvent*>& alarms);
    bool StoreTimeIsUp() const;
    /// With the queue lock held: the rows of these devices leave the lists unwritten.
    void DropRows(std::deque<QList<AlarmEvent>>& lists, const QSet<qint64>& devices);

    sqlite3* m_pDB;
    Ambrel::AlarmLog::LogKeeper* m_pKeeper = nullptr;
    mutable QMutex m_mtxQueue;
    QWaitCondition m_wake;
    std::vector<AlarmEvent> m_pending;
    std::deque<QList<AlarmEvent>> m_rows; ///< Under the queue lock.
    QHash<int, int> m_heldIds;            ///< Under the queue lock: rows of each unique id not yet stored.
    /// Under the queue lock: devices deleted since the rows in hand were taken, whose rows in hand are not stored.
    QSet<qint64> m_forgottenInHand;
    std::atomic<int> m_forgets = 0; ///< Raised at each delete, so that a step looks at m_forgottenInHand only then.
    std::atomic<qint64> m_rowsWaiting = 0; ///< Those waiting and those in hand.
    QDeadlineTimer m_storeUntil;           ///< Under the queue lock; set by the stop request and each step after it.
    QMutex m_mtxWrite;
    quint32 m_nHandedOver = 0; ///< Under the queue lock.
    std::atomic<bool> m_bStop = false;
};
