#pragma once

#include <QHash>
#include <QtGlobal>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace host {

/// What the alarm log store knows of the file beside the log in which rows are kept for its next start, and what
/// follows from it: whether any alarm may be among rows not read yet, whether queued rows must wait for them, and
/// what becomes of the file once its rows are written. Each move is named for what was found on disk or done here,
/// so that nothing hangs on whether a thread has run yet. Not locked: its owner keeps it under one lock.
class KeptFileState
{
public:
    /// Which version of the file: device, inode, size and time of its last change. Empty when there is none.
    using Stamp = std::vector<qint64>;

    enum class Phase
    {
        None,       ///< No kept file to read: none was there, or it went once its rows were written.
        Unread,     ///< A version is on disk whose rows are not queued here: any alarm may be among them.
        Read,       ///< The rows of version KnownStamp() are queued here; RowsLeft() of them are not written yet.
        KeptBeside, ///< The log went; version KnownStamp() holds what was queued here then, beside what was kept
                    ///< before.
        LeftUnread, ///< The log went before the file was read: any alarm may be among its rows, until the next
                    ///< handover.
    };

    /// What becomes of the file once every row read from it is written.
    enum class Next
    {
        Wait,      ///< Rows of it are still to be written, or none was read.
        Remove,    ///< The version read is still there and done with.
        ReadAgain, ///< Another client kept more there since.
        Gone,      ///< It went meanwhile.
    };

    Phase State() const { return m_phase; }
    /// Any alarm may be among rows on disk that are not read here.
    bool HoldsAny() const { return m_phase == Phase::Unread || m_phase == Phase::LeftUnread || m_newerUnread; }
    /// Whether the alarm may have a row in the file that is not queued here.
    bool Holds(int uniqueId) const { return HoldsAny() || m_besideIds.contains(uniqueId); }
    /// Nothing queued is written before the rows on disk, which are older.
    bool BlocksWrites() const { return m_phase == Phase::Unread; }
    /// Counts the readings asked for, so that one done meanwhile is known to be of an earlier one.
    qint64 Reading() const { return m_reading; }
    /// The sequence of the rows of the reading asked for last: older than any queued after it was asked.
    qint64 Sequence() const { return m_sequence; }
    /// The version whose rows are known here: read, or saved with the rows queued here.
    const Stamp& KnownStamp() const { return m_known; }
    int RowsLeft() const { return m_left; }

    /// A handover, with the file as a stat finds it now. Rows still queued of an earlier reading stay as they are.
    void Found(const Stamp& onDisk, qint64 sequence);
    /// The file as found when it matters: a version that went before it was read holds nothing to wait for.
    void Checked(const Stamp& onDisk);
    /// Whether a reading asked as `reading` is still the one wanted.
    bool Wanted(qint64 reading) const { return m_phase == Phase::Unread && reading == m_reading; }
    /// Whether a row of the reading is to be queued: neither read before nor covered by a delete of its device's
    /// alarms. It counts as read from now on.
    bool Take(quint64 key, qint64 deviceId);
    /// Whether a row is read here already, or covered by a delete.
    bool Known(quint64 key) const { return m_seen.count(key) != 0 || Covered(key); }
    /// Whether a row's device had its alarms deleted while the row was on disk or queued here.
    bool Covered(quint64 key) const { return m_covered.count(key) != 0; }
    /// Rows of the reading queued, some at a time.
    void Queued(int rows) { m_left += rows; }
    /// The reading is done: its rows, of version `stamp`, are queued. An empty stamp: no file could be read.
    void Read(Stamp stamp);
    /// Rows of the reading written, or dropped by a delete.
    void Written(int rows) { m_left = std::max(0, m_left - rows); }
    /// Once every row of the reading is written, with the file as a stat finds it now.
    Next AllWritten(const Stamp& onDisk) const;
    /// Another client's rows are to be read too; those read already are passed over.
    void ReadAgain(qint64 sequence);
    /// The file went, removed here.
    void Removed();
    /// The file could not be removed: it is tried again at the next write, not before.
    void RemoveFailed() { m_removeFailed = true; }
    bool RemovalFailed() const { return m_removeFailed; }
    /// Covered rows left version `before` of the file, which is `after` now.
    void Pruned(const Stamp& before, Stamp after);
    /// The queued rows were saved into the file, version `saved`, with those it held: these alarms' rows are in it.
    void KeptBeside(QHash<int, int> ids, Stamp saved);
    /// The log was taken back, with the file as a stat finds it now: a version whose rows are not known here stays
    /// for the log's next start, and any alarm may be among them until then.
    void Released(const Stamp& onDisk);
    /// A delete of the device's alarms: rows of it read here, and those of `keys` (read from versions that were on
    /// disk at a delete), are never queued again.
    void Forget(qint64 deviceId);
    void Cover(const std::vector<quint64>& keys);
    /// Another log's file: nothing known of this one carries over.
    void Reset() { *this = {}; }

private:
    Phase m_phase = Phase::None;
    qint64 m_reading = 0;
    qint64 m_sequence = 0;
    Stamp m_known;
    int m_left = 0;
    bool m_removeFailed = false;
    /// The log went while rows of the reading were still queued, and another client had saved a newer version.
    bool m_newerUnread = false;
    QHash<int, int> m_besideIds;
    /// The rows read since the file was found: a later version that another client saved holds them too. Each with
    /// its device, for a delete of that device's alarms.
    std::unordered_map<quint64, qint64> m_seen;
    /// Rows whose device's alarms were deleted while they were on disk or queued here.
    std::unordered_set<quint64> m_covered;
};

} // namespace host
