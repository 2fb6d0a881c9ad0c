#pragma once

#include "Common/AlarmEventHandleInfo.h"

#include <QDateTime>
#include <QList>

struct sqlite3;

namespace Ambrel::AlarmLog {

/// The confirmations that wait for their alarm's row, or for the file that another program has locked. GUI thread
/// only.
class HandlingQueue
{
public:
    /// How long a confirmation waits for the row of its alarm.
    static constexpr int kRowWaitSeconds = 30;

    void Append(const AlarmEventHandleInfo& record) { m_pending.append({record, false}); }
    int Count() const { return m_pending.count(); }

    /// Rows of alarms are known to wait to be written now: a confirmation whose row is missing waits kRowWaitSeconds
    /// from now as well as from its alarm, since its row may be among them.
    void NoteRowsHeldUp() { m_rowsHeldUp = QDateTime::currentDateTime(); }

    /// Writes, in one transaction, every confirmation whose row exists, and drops those whose row did not come in
    /// time. False if the transaction could not begin or commit, as while another program holds the file's lock:
    /// all of them stay then for the next call, and their rows are taken to be held up too. `batchWritten` gets the
    /// records of batches that had to wait and are now written, which were not announced yet.
    bool Write(sqlite3* db, QList<AlarmEventHandleInfo>& batchWritten);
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

    QList<Pending> m_pending;
    QDateTime m_rowsHeldUp; ///< When rows were last known to wait; invalid if never.
};

} // namespace Ambrel::AlarmLog
