#pragma once

#include "ACSRightIssued/AcsRightTypes.h"
#include "kalp/DMutex.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace Ambrel {

/// A change of persons as a task carries it: the persons as numbers, never as text to be read again.
struct PersonChange
{
    quint32 firstCode = 0; ///< the change record's own person code
    std::vector<quint32> codes;
    QString name;
    int kind = 0; ///< ULVOModel::RightUserOperatorType_e
};

/// What one issue task is about: a copy of the record that its entry point issues, by the kind of download.
struct IssueItem
{
    using Record = std::variant<std::monostate, AcsDoorGroup, PersonChange, AcsFirstEnterCard, AcsMultiCard,
                                AcsMultiDoorLock, AcsAntiPassBack, AcsRemoteCheck, AcsHolidayDownItem, AcsTimeZone>;

    AcsRightDownType_e type = AcsRightDown_Default;
    Record record;

    /// The item behind the address of a caller's record, read as `type` says; the one place where an integer
    /// becomes a record. A null address, or a type that carries no record, gives an item without one.
    static IssueItem FromAddress(qint64 address, AcsRightDownType_e type);
    /// The persons of a change record: its id text split at ",", each part read as a number.
    static PersonChange Persons(const AcsChangePersonInfo& change);
};

/// A task ready to download, with the devices and person rows it carries.
struct QueuedRun
{
    quint32 taskId = 0;
    unsigned long doorGroupId = 0;
    bool exceptionRun = false;
    std::vector<AcsDownDevice> devices;
    std::vector<AcsDownDeviceUser> users;
};

/// The engine's issue tasks: it numbers and names them, keeps the running ones by id, and holds the runs that wait for
/// the issue thread, which starts one at a time. Every member takes the engine's lock, which the caller may hold
/// already; a task record handed out by `Running` is valid only while the caller holds it.
class TaskQueue
{
public:
    /// Fills a multi-card rule with the users of its user groups.
    using MultiCardUsers = std::function<void(AcsMultiCard&)>;

    TaskQueue(kalp::DMutex& lock, MultiCardUsers multiCardUsers);

    /// Whether a stored row holds the task id.
    using StoredTaskId = std::function<bool(quint32)>;

    /// A new task for the item, with the next task id: 1 at first, or where `StartTaskIdsAt` set it.
    AcsDownRightTask GetDownRightDataTask(IssueItem item);
    /// The id of the next task, above those of the stored rows, and the ids after it, counting on from there; 0 when
    /// 32 bits leave no room above them. Once the ids run out they start again from 1, then passing over 0, the ids
    /// of the tasks still held and those that `stored` finds held.
    void StartTaskIdsAt(quint32 taskId, StoredTaskId stored);
    /// A new task for the item, entered into the running tasks; clears the start-failure mark. Its id.
    quint32 AddDownRightDataTask(const IssueItem& item);
    /// The task of that id, running or ended but not yet removed; null when there is none. The caller holds the
    /// engine's lock.
    AcsDownRightTask* Find(quint32 taskId);
    /// The same, only while the task runs.
    AcsDownRightTask* Running(quint32 taskId);
    /// Stamps the task's id on the devices, and enters each device that holds a group of the rows into the task's
    /// device table; nothing when the task is not running.
    void AddTaskID(std::vector<AcsDownDevice>& devices, const std::vector<AcsDownDeviceUser>& users, quint32 taskId);
    /// Forgets the task; whether it had succeeded (false when it was not there).
    bool Remove(quint32 taskId);
    std::vector<quint32> RunningIds() const;

    /// Set when the downloads of the task registered last could not start.
    void SetStartFailed(bool failed);
    bool StartFailed() const;

    void Enqueue(QueuedRun run);
    /// The next run, which makes the queue busy until `RunDone`; nothing while busy or empty.
    std::optional<QueuedRun> StartNext();
    void RunDone(quint32 taskId);
    /// Whether the task retries stored exceptions.
    bool IsExceptionRun(quint32 taskId) const;
    bool IsBusy() const;
    /// Drops the runs that have not started.
    void DropWaiting();

    /// Waits at most `ms` for a task to end.
    void WaitForEnd(int ms);
    void TellEnded();

private:
    kalp::DMutex& m_lock;
    MultiCardUsers m_multiCardUsers;
    quint32 m_taskCounter = 1;
    StoredTaskId m_stored;
    bool m_idsWrapped = false; ///< the counter may meet ids that stored rows hold
    std::map<quint32, AcsDownRightTask> m_tasks;
    std::deque<QueuedRun> m_queue;
    std::map<quint32, bool> m_exceptionTasks; ///< the running tasks that retry stored exceptions
    bool m_startFailed = false;
    bool m_busy = false;
    std::mutex m_endMutex;
    std::condition_variable m_ended;
};

} // namespace Ambrel
