#pragma once

#include "Common/AlarmEventHandleInfo.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>

struct sqlite3;

namespace Ambrel::AlarmLog {

/// The handlings that wait for their alarm's row, for the file that another program has locked, or for their turn
/// after a step ran out of time. Each alarm has one entry, which ends as replaying its handlings in the order made
/// would leave the row: the later handling wins, and the remark of the last batch stays unless a later batch changes
/// it. GUI thread only.
///
/// What is left at a close goes into a kept file, read back at the next start. While entries read from it wait, the
/// file holds each as it now stands: an entry that a newer handling changes is saved again before the change is
/// written, and one written or given up leaves the file right after its commit. A process that ends in between finds
/// in the file only what the log already holds, or what it was about to write.
class HandlingQueue
{
public:
    /// How long a handling waits for the row of its alarm when nobody is known to hold that row back.
    static constexpr int kRowWaitSeconds = 30;
    /// What a step tries before it looks at the time.
    static constexpr std::size_t kLeastPerStep = 256;

    /// Whether the row of the alarm with this unique id is still held by one who writes rows, and so still coming.
    using RowComing = std::function<bool(int uniqueId)>;

    explicit HandlingQueue(RowComing rowComing = {});

    /// A confirmation; one that names no alarm is never written, and so not queued.
    void Append(const AlarmEventHandleInfo& record);
    /// Alarms whose handlings wait, and the records of batches not yet looked at.
    int Count() const { return int(m_order.size()) + m_unsorted; }
    /// Whether the last Write or WriteBatch left records for the next step soon: it ran out of time, or a batch left
    /// some queued.
    bool StepCutShort() const { return m_cutShort; }

    /// Writes, in one transaction, the waiting handlings whose row exists, until `stepEnd` has passed and
    /// kLeastPerStep were tried. A handling whose row is missing waits while a writer still holds that row, or for
    /// kRowWaitSeconds from its alarm's time; then it is given up and logged as not stored. The next call goes on
    /// where this one ended; those that wait for their rows are tried again once every alarm has had its turn, or by
    /// a call without an end. False if the transaction could not begin or commit, as while another program holds the
    /// file's lock: all of them stay then. `batchWritten` gets the records of batches now written, not announced yet.
    bool Write(sqlite3* db, QList<AlarmEventHandleInfo>& batchWritten,
               QDeadlineTimer stepEnd = QDeadlineTimer(QDeadlineTimer::Forever));
    /// Writes the records, remark included, in one transaction until `stepEnd` has passed and kLeastPerStep were
    /// tried, and gives those whose row was changed, once committed. The others are queued, in order, to be written
    /// by Write as a batch writes them and announced then: those beyond the step, those whose row is not there yet,
    /// those of an alarm that has handlings waiting, and all of them if the transaction cannot begin or commit.
    QList<AlarmEventHandleInfo> WriteBatch(sqlite3* db, const QList<AlarmEventHandleInfo>& records,
                                           QDeadlineTimer stepEnd = QDeadlineTimer(QDeadlineTimer::Forever));

    /// Queues the records of a batch from `first` on, which cannot be written now, to be written by Write as
    /// WriteBatch would and announced once written. Taken in a step at a time, however long.
    void Defer(const QList<AlarmEventHandleInfo>& records, int first = 0);

    /// Where the handlings are kept between a close and the next start.
    void KeepIn(const QString& path) { m_keptPath = path; }
    /// Queues what the kept file holds, before anything else. A file that cannot be read is set aside as damaged.
    void Restore();
    /// Every waiting handling into the kept file, for the next start. False if the file could not be saved.
    bool KeepAll();
    /// The waiting alarms and their users, for the log: "id (user), ...".
    QString Describe() const;

private:
    struct Pending
    {
        AlarmEventHandleInfo record;             ///< The latest handling, with the remark to write if writesRemark.
        bool writesRemark = false;               ///< A batch is among them.
        QDateTime alarmTime;                     ///< The latest that they give, from which they wait for the row.
        QList<AlarmEventHandleInfo> unannounced; ///< The batch records among them, announced once written.
    };

    /// Records in the order made, not yet merged into m_pending: a long batch is taken in a step at a time.
    struct Incoming
    {
        QList<AlarmEventHandleInfo> records;
        int next;
        bool fromBatch;
    };

    void Queue(const AlarmEventHandleInfo& record, bool fromBatch);
    /// The kept file as the entries of m_kept now stand; removed once none is left. False if it could not be saved.
    bool SaveKept();
    /// Merges the incoming records, in order, until `stepEnd` has passed and kLeastPerStep were taken.
    void Sort(QDeadlineTimer stepEnd);
    bool RowStillComing(const Pending& pending, const QDateTime& now) const;

    RowComing m_rowComing;
    QHash<int, Pending> m_pending; ///< By unique id.
    /// The unique ids in the order their first waiting handling was made; a deque, since a step takes them from the
    /// front.
    std::deque<int> m_order;
    /// The first m_waiting of m_order were tried in the present turn and wait for their rows.
    std::size_t m_waiting = 0;
    /// Whether the last step stopped before the end of m_order, so that the next goes on with the same turn.
    bool m_turnGoesOn = false;
    bool m_cutShort = false;
    std::deque<Incoming> m_incoming; ///< Older than every handling made after them.
    int m_unsorted = 0;              ///< Records left in m_incoming.
    QString m_keptPath;
    QSet<int> m_kept; ///< The alarms whose entries the kept file holds.
    /// The alarms whose entries this queue has read from the kept file or put there: the file's other entries are
    /// another client's, on the same log.
    QSet<int> m_keptEver;
    bool m_keptStale = false; ///< One of them changed since the file was saved.
};

} // namespace Ambrel::AlarmLog
