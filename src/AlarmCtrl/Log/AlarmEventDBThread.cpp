/*
 * Writes alarms to the SQLite alarm log from a thread of its own, fed by two queues. Picture and
 * rule paths gather in m_pending and take one transaction per alarm; whole rows wait in m_rows and
 * share a transaction in steps. m_mtxQueue guards both queues and is held only for short moments,
 * while m_mtxWrite keeps the two kinds of write apart. Each round of run() writes paths, then
 * rows, then rests, and what failed goes back to its queue. After a stop request, rows are still
 * written until none waits or the time allowed for failures is up.
 */
#include "AlarmCtrl/Log/AlarmEventDBThread.h"

#include "AlarmCtrl/Log/private/ConnectionRows.h"
#include "AlarmCtrl/Log/private/LogKeeper.h"
#include "Common/ChannelId.h"
#include "Common/Sqlite.h"
#include "Common/TextUtil.h"
#include "kalp/Log.h"

#include <QMutexLocker>
#include <QStringList>

namespace {

// Also the length of an idle rest, and so the usual longest delay for paths, whose hand-over does
// not wake the thread.
constexpr int kRetryMs = 3000;
/// Between attempts after a stop, so that a write that fails at once does not spin.
constexpr int kStopRetryMs = 100;
constexpr int kPauseBetweenStepsMs = 1;
/// How long a step waits for another program's lock on the file, without holding the connection that the GUI thread
/// shares; a step that gives up is tried again later.
constexpr int kStepBusyTimeoutMs = 100;
constexpr int kGrade = 7;
constexpr int kNotHandled = 16;
constexpr char kAlarmCode[] = "110";
// Twelve values are bound in the order of the columns; HANDLE_MESSAGE, CHANNEL_NAME and DEV_TYPE
// are literals in the text. A new column has to be added to the list, the values and the Bind call
// alike.
constexpr char kInsertWithPaths[] = "REPLACE INTO adm_log_alarm (DEVICE_CODE, CHANNEL_SEQ, ALARM_TYPE, ALARM_STAT, "
                                    "ALARM_DATE, ALARM_GRADE, HANDLE_MESSAGE, CHANNEL_NAME, HANDLE_STAT, ALARM_CODE, "
                                    "DEV_TYPE, PIC_PATH, RULE_PATH, REMARK, UNIQUE_ID) VALUES (?, ?, ?, ?, ?, ?, '', "
                                    "' ', ?, ?, 0, ?, ?, ?, ?)";

/// The types whose text is kept with the paths.
bool KeepsRemark(int alarmType)
{
    for (const int type : {302, 303, 316, 826, 856})
        if (alarmType == type)
            return true;
    return false;
}

} // namespace

AlarmEventDBThread::AlarmEventDBThread(sqlite3* connection, QObject* parent)
    : QThread(parent)
    , m_pDB(connection)
{}

AlarmEventDBThread::~AlarmEventDBThread()
{
    // run() uses the members, so the thread must have ended before they are destroyed.
    RequestStop();
    wait();
}

void AlarmEventDBThread::Add(const AlarmEvent& alarm)
{
    {
        // No wake here: paths gather until the rest ends, and one round then takes them together.
        const QMutexLocker locker(&m_mtxQueue);
        m_pending.push_back(alarm);
        ++m_nHandedOver;
    }
}

void AlarmEventDBThread::StoreRows(QList<AlarmEvent> alarms)
{
    if (alarms.isEmpty())
        return;
    const QMutexLocker locker(&m_mtxQueue);
    // A count rather than a set, since one id may be handed over twice: the count is then 2, and
    // after the first row is stored it is 1, so HoldsRow still answers true.
    for (const AlarmEvent& alarm : qAsConst(alarms))
        ++m_heldIds[alarm.nUniqueID];
    m_rowsWaiting += alarms.size();
    m_rows.push_back(std::move(alarms));
    m_wake.wakeAll();
}

void AlarmEventDBThread::RequestStop()
{
    const QMutexLocker locker(&m_mtxQueue);
    // Only the first request starts the clock. The destructor asks again after an explicit stop,
    // and that must not extend the time.
    if (!m_bStop)
        m_storeUntil = QDeadlineTimer(kGiveUpAfterStopMs);
    m_bStop = true;
    m_wake.wakeAll();
}

bool AlarmEventDBThread::HoldsRow(int uniqueId) const
{
    const QMutexLocker locker(&m_mtxQueue);
    // An id stays counted while its row is in the hands of WriteRows, not just while it lies in
    // m_rows.
    return m_heldIds.contains(uniqueId);
}

void AlarmEventDBThread::DropRows(std::deque<QList<AlarmEvent>>& lists, const QSet<qint64>& devices)
{
    // No list is left empty: a step is made of the rows of the first lists.
    for (auto list = lists.begin(); list != lists.end();) {
        // The predicate also does the bookkeeping: each row that goes lowers the count of its id
        // and the total, just as a stored row would.
        const auto end = std::remove_if(list->begin(), list->end(), [&](const AlarmEvent& alarm) {
            if (!devices.contains(Ambrel::AlarmLog::ConnectionRowWriter::DeviceOf(alarm)))
                return false;
            const auto held = m_heldIds.find(alarm.nUniqueID);
            if (held != m_heldIds.end() && --*held <= 0)
                m_heldIds.erase(held);
            --m_rowsWaiting;
            return true;
        });
        list->erase(end, list->end());
        list = list->isEmpty() ? lists.erase(list) : list + 1;
    }
}

void AlarmEventDBThread::ForgetDevice(qint64 deviceId)
{
    // Queued rows and paths are removed directly, under one lock, so that no round can take them
    // in between.
    const QMutexLocker locker(&m_mtxQueue);
    DropRows(m_rows, {deviceId});
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [&](const AlarmEvent& alarm) {
                                       const auto id = Ambrel::ChannelId::ReadFourFields(alarm.strSdkChannelID);
                                       return id && id->deviceId == deviceId;
                                   }),
                    m_pending.end());
    // Rows that WriteRows has already taken are out of reach here, so the device is noted for it.
    // The set is filled before the counter rises: a step that sees the new count finds the device
    // in the set.
    m_forgottenInHand.insert(deviceId);
    ++m_forgets;
}

int AlarmEventDBThread::PendingCount() const
{
    const QMutexLocker locker(&m_mtxQueue);
    return static_cast<int>(m_pending.size());
}

void AlarmEventDBThread::Rest(int ms, bool evenWithWork)
{
    // The stop flag and m_rows change under this same lock, so a wake-up cannot slip in between
    // the check and the wait.
    QMutexLocker locker(&m_mtxQueue);
    // After a failure, alarms that keep coming do not bring the next try forward: each try holds the connection.
    for (const QDeadlineTimer until(ms); !m_bStop && !until.hasExpired();) {
        if (!evenWithWork && (!m_pending.empty() || !m_rows.empty()))
            return;
        m_wake.wait(&m_mtxQueue, until);
    }
}

void AlarmEventDBThread::run()
{
    while (!m_bStop) {
        const bool pathsFailed = WritePaths();
        const bool rowsFailed = !WriteRows(false);
        // A failure of either kind makes the rest run its full length; otherwise rows that arrived
        // during the round start the next one at once.
        Rest(kRetryMs, pathsFailed || rowsFailed);
    }
    // These alarms exist nowhere else; paths can be found again from the files.
    while (m_rowsWaiting > 0 && !StoreTimeIsUp()) {
        // Only a failed step pauses before the next try. Steps that succeed renew the deadline, so
        // a long queue on a working disk is written to its end.
        if (!WriteRows(true))
            QThread::msleep(kStopRetryMs);
    }
    if (m_rowsWaiting > 0) {
        QStringList ids;
        {
            // WriteRows has put unstored rows back by now, so m_rows holds the ones to name.
            const QMutexLocker locker(&m_mtxQueue);
            for (const QList<AlarmEvent>& rows : m_rows)
                for (const AlarmEvent& alarm : rows)
                    ids << QString::number(alarm.nUniqueID);
        }
        KALP_LOG(Error, "%lld alarms are not stored: the alarm log closed before their rows could be written: %s",
                 m_rowsWaiting.load(), qUtf8Printable(ids.join(", ")));
    }
}

bool AlarmEventDBThread::StoreTimeIsUp() const
{
    const QMutexLocker locker(&m_mtxQueue);
    return m_storeUntil.hasExpired();
}

bool AlarmEventDBThread::WritePaths()
{
    std::vector<AlarmEvent> taken;
    quint32 handedOver = 0;
    {
        const QMutexLocker locker(&m_mtxQueue);
        // The whole queue is taken at once, so that Add does not wait for the database; alarms
        // added from here on belong to the next round.
        taken.swap(m_pending);
        handedOver = m_nHandedOver;
    }
    if (taken.empty())
        return false;
    KALP_LOG(Trace, "AlarmEventDBThread::Update Pic num = %d; total = %u", static_cast<int>(taken.size()), handedOver);
    bool retry = false;
    for (const AlarmEvent& alarm : taken) {
        if (WritePicPathToDB(alarm) == 0)
            continue;
        // A failed alarm goes behind those added meanwhile, and the loop carries on, so one
        // failure does not hold up the others.
        const QMutexLocker locker(&m_mtxQueue);
        m_pending.push_back(alarm);
        retry = true;
    }
    return retry;
}

bool AlarmEventDBThread::WriteRows(bool stopping)
{
    std::deque<QList<AlarmEvent>> taken;
    {
        const QMutexLocker locker(&m_mtxQueue);
        taken.swap(m_rows);
        // Rows of a device deleted before are out of the queue already.
        m_forgottenInHand.clear();
    }
    // A step may span several hand-overs: a delivered alarm comes alone.
    int done = 0; ///< Of the first list.
    // These pointers aim into the lists in `taken`, so the lists must stay as they are until the
    // step's ids have been released below.
    std::vector<const AlarmEvent*> step;
    step.reserve(kRowsPerStep);
    while (!taken.empty()) {
        // A stop request ends the work between two steps. The rows go back and the result is true,
        // since nothing failed; run() then takes them up again with `stopping` set.
        const bool interrupted = !stopping && m_bStop;
        step.clear();
        int offset = done;
        // With lists of 3 and 600 rows, the first step takes 3 and 497. If all are written, `done`
        // becomes 497 and the next step takes the last 103.
        for (auto list = taken.begin(); list != taken.end() && int(step.size()) < kRowsPerStep; ++list, offset = 0) {
            for (int i = offset; i < list->size() && int(step.size()) < kRowsPerStep; ++i)
                step.push_back(&list->at(i));
        }
        const int written = interrupted ? 0 : WriteRowStep(step);
        if (written == 0) {
            // Rows already committed are still in the first list and must go, or they would be
            // written again.
            taken.front().erase(taken.front().begin(), taken.front().begin() + done);
            const QMutexLocker locker(&m_mtxQueue);
            // Those of a device deleted meanwhile stay out.
            DropRows(taken, m_forgottenInHand);
            // Back at the front, ahead of rows handed over meanwhile, to keep the order.
            m_rows.insert(m_rows.begin(), std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
            return interrupted;
        }
        m_rowsWaiting -= written;
        {
            // Released only after the commit, so HoldsRow answers true until the row is really
            // stored or skipped for a deleted device.
            const QMutexLocker locker(&m_mtxQueue);
            for (int i = 0; i < written; ++i) {
                const auto held = m_heldIds.find(step[std::size_t(i)]->nUniqueID);
                if (held != m_heldIds.end() && --*held <= 0)
                    m_heldIds.erase(held);
            }
        }
        // The connection's lock is not fair: without a pause this thread would take it again for the next step
        // before a thread that waits for it gets it.
        QThread::msleep(kPauseBetweenStepsMs);
        if (stopping) {
            // What waits is stored however long it takes, as long as the writes go on.
            const QMutexLocker locker(&m_mtxQueue);
            m_storeUntil = QDeadlineTimer(kGiveUpAfterStopMs);
        }
        // Moves past the written rows, which may end in the middle of a list. With lists of 3 and
        // 600 and 500 written, 3 finish the first list, which is popped, and `done` ends at 497 in
        // the second.
        for (int left = written; left > 0;) {
            const int inFirst = std::min(left, int(taken.front().size()) - done);
            left -= inFirst;
            done += inFirst;
            if (done == taken.front().size()) {
                taken.pop_front();
                done = 0;
            }
        }
    }
    return true;
}

int AlarmEventDBThread::WriteRowStep(const std::vector<const AlarmEvent*>& alarms)
{
    // The queue lock is taken further down, inside this lock and the transaction. Code that holds
    // the queue lock must therefore not wait for either, or the two sides could block each other.
    const QMutexLocker locker(&m_mtxWrite);
    Common::SqliteTransaction transaction(m_pDB, kStepBusyTimeoutMs);
    const Ambrel::AlarmLog::LogKeeper::Commits commits(transaction.IsOpen() ? m_pKeeper : nullptr);
    bool failed = !transaction.IsOpen();
    int written = 0;
    if (!failed) {
        const QDeadlineTimer stepEnd(kStepMs);
        Ambrel::AlarmLog::ConnectionRowWriter rows(m_pDB);
        // Looked at with the connection held: a delete of a device's alarms ends before this step or after it.
        QSet<qint64> forgotten;
        // Differs from the counter, which starts at 0 and only rises, so the set is read before
        // the first row.
        int forgets = -1;
        // The first row is written whatever the clock says, so each successful step makes
        // progress; after that the step may end short of the rows offered.
        for (auto alarm = alarms.begin(); !failed && alarm != alarms.end() && (written == 0 || !stepEnd.hasExpired());
             ++alarm) {
            if (forgets != m_forgets) {
                const QMutexLocker queue(&m_mtxQueue);
                forgets = m_forgets;
                forgotten = m_forgottenInHand;
            }
            // Counted as done: the row of a deleted device leaves the queue unwritten.
            if (forgotten.isEmpty() || !forgotten.contains(Ambrel::AlarmLog::ConnectionRowWriter::DeviceOf(**alarm)))
                failed = !rows.Insert(**alarm);
            ++written;
        }
    }
    failed = failed || !transaction.Commit();
    if (failed)
        KALP_LOG(Warning, "AlarmEventDBThread: %lld alarms wait for their rows: %s", m_rowsWaiting.load(),
                 m_pDB ? sqlite3_errmsg(m_pDB) : "the alarm log is not open");
    // Zero tells WriteRows to queue the whole step again, including rows whose insert succeeded
    // before the failure.
    return failed ? 0 : written;
}

int AlarmEventDBThread::WritePicPathToDB(const AlarmEvent& alarm)
{
    if (!m_pDB) {
        KALP_LOG(Error, "AlarmEventDBThread: Database is not open");
        return -1;
    }
    const auto id = Ambrel::ChannelId::ReadFourFields(alarm.strSdkChannelID);
    if (!id)
        return -1;
    const QString device = QString::number(id->deviceId);
    // An id without a channel number is looked up and stored under channel 0.
    const int channel = id->ChannelNumber().value_or(0);
    const QString time = alarm.dtAlarmTime.toString(AlarmEvent::kTimeFormat);

    const QMutexLocker locker(&m_mtxWrite);
    Common::SqliteTransaction transaction(m_pDB, kStepBusyTimeoutMs);
    if (!transaction.IsOpen())
        return -1;
    const Ambrel::AlarmLog::LogKeeper::Commits commits(m_pKeeper);
    Common::SqliteStatement find(m_pDB, "SELECT 1 FROM adm_log_alarm WHERE DEVICE_CODE = ? AND CHANNEL_SEQ = ? AND "
                                        "ALARM_TYPE = ? AND ALARM_STAT = 1 AND ALARM_DATE = ?");
    const bool found = find.Bind(device, channel, alarm.typeInfo.AlarmType, time).Next();
    // An error must not pass for "no such row", or the insert below would run for a row that may
    // exist.
    if (find.Failed())
        return -1;
    find.Finish();
    bool written = false;
    if (found) {
        Common::SqliteStatement update(m_pDB, "UPDATE adm_log_alarm SET PIC_PATH = ?, RULE_PATH = ? WHERE "
                                              "DEVICE_CODE = ? AND CHANNEL_SEQ = ? AND ALARM_TYPE = ? AND "
                                              "ALARM_STAT = 1 AND ALARM_DATE = ?");
        written =
            update.Bind(alarm.strPicPath, alarm.strRulePath, device, channel, alarm.typeInfo.AlarmType, time).Execute();
    } else {
        // The remark is stored only with a new row; the update above leaves the one in the table
        // alone.
        const QByteArray remark =
            KeepsRemark(alarm.typeInfo.AlarmType) ? Common::FieldBytes(alarm.szRemark) : QByteArray();
        Common::SqliteStatement insert(m_pDB, kInsertWithPaths);
        written = insert
                      .Bind(device, channel, alarm.typeInfo.AlarmType, alarm.nAlarmStat, time, kGrade, kNotHandled,
                            kAlarmCode, alarm.strPicPath, alarm.strRulePath, QString::fromUtf8(remark), alarm.nUniqueID)
                      .Execute();
        if (!written && sqlite3_errcode(m_pDB) != SQLITE_OK)
            KALP_LOG(Error, "AlarmEventDBThread::WritePicPathToDB error = %s", sqlite3_errmsg(m_pDB));
        else if (!written)
            KALP_LOG(Error, "AlarmEventDBThread::WritePicPathToDB sqlite3_exec failed! sql = %s", kInsertWithPaths);
    }
    // A write counts only once it is committed; -1 makes WritePaths queue the alarm again.
    return written && transaction.Commit() ? 0 : -1;
}
