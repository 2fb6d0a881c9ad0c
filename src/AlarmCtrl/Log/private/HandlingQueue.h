#pragma once

#include "Common/AlarmEventHandleInfo.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QList>

#include <deque>

struct sqlite3;

namespace Ambrel::AlarmLog {

/// The confirmations that wait for their alarm's row, or for the file that another program has locked. GUI thread
/// only.
class HandlingQueue
{
public:
    /// How long a confirmation waits for the row of its alarm.
    static constexpr int kRowWaitSeconds = 30;
    /// What a step of Write tries before it looks at the time.
    static constexpr std::size_t kLeastPerStep = 256;

    /// A record that names no alarm is never written, and so not queued.
    void Append(const AlarmEventHandleInfo& record);
    int Count() const { return int(m_pending.size()); }
    /// Whether the last Write ended at its step's time and left records it did not come to, in their order.
    bool StepCutShort() const { return m_cutShort; }

    /// Rows of alarms are known to wait to be written now: a confirmation whose row is missing waits kRowWaitSeconds
    /// from now as well as from its alarm, since its row may be among them.
    void NoteRowsHeldUp() { m_rowsHeldUp = QDateTime::currentDateTime(); }

    /// Writes, in one transaction, the confirmations whose row exists, and drops those whose row did not come in
    /// time, until `stepEnd` has passed and kLeastPerStep were tried: a step on the GUI thread would otherwise last
    /// as long as the queue is, as after another program's lock. The next call goes on where it ended, in order; those
    /// that wait for their rows are tried again once every record has had its turn, or by a call without an end. False
    /// if the transaction could not begin or commit, as while another program holds the file's lock: all of them stay
    /// then for the next call, and their rows are taken to be held up too. `batchWritten` gets the records of batches
    /// that had to wait and are now written, which were not announced yet.
    bool Write(sqlite3* db, QList<AlarmEventHandleInfo>& batchWritten,
               QDeadlineTimer stepEnd = QDeadlineTimer(QDeadlineTimer::Forever));
    /// Writes each record at once, in one transaction, and gives those whose row was changed, once committed; the
    /// confirmations of those alarms still queued are older, and dropped. If the transaction cannot begin or commit,
    /// the records are queued behind those, to be written by Write as a batch writes them, remark included.
    QList<AlarmEventHandleInfo> WriteBatch(sqlite3* db, const QList<AlarmEventHandleInfo>& records);

private:
    struct Pending
    {
        AlarmEventHandleInfo record;
        bool fromBatch; ///< Writes the alarm's remark too, and is announced once written.
    };

    void QueueBatch(const QList<AlarmEventHandleInfo>& records);

    /// In the order they were made; a deque, since a step takes them from the front.
    std::deque<Pending> m_pending;
    /// The first m_waiting of m_pending were tried in the present turn and wait for their rows.
    std::size_t m_waiting = 0;
    bool m_cutShort = false;
    QDateTime m_rowsHeldUp; ///< When rows were last known to wait; invalid if never.
};

} // namespace Ambrel::AlarmLog
