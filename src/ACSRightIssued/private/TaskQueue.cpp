/*
 * Turns a change record into a numbered task, keeps the tasks by id, and lets queued runs start
 * one at a time. An IssueItem holds the record, Describe fills the task's name and type from it,
 * and AddDownRightDataTask numbers and stores the result. Separately, Enqueue adds a run,
 * StartNext hands it out and marks the queue busy, and RunDone must follow before another can
 * start. Tasks and queue share the engine's lock, which has to be recursive because members call
 * each other while holding it. The end signal has a mutex of its own.
 */
#include "ACSRightIssued/private/TaskQueue.h"

#include "Common/ModuleManager.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "kalp/DMutex.h"

#include <QCoreApplication>
#include <QStringList>

#include <chrono>

namespace Ambrel {

namespace {

// A task carries this value from its creation; Running uses it to tell a task still at work from
// one that has its result.
constexpr int kRunningFailType = 4;
constexpr int kSucceededFailType = 1;
constexpr int kDoorGroupWithoutFailureText = 2;

QString Text(const char* text)
{
    // The engine's own translation context, as its texts have always been looked up.
    return QCoreApplication::translate("Ambrel::RightManagerAnalyse", text);
}

/// The caller's record behind the address.
template <typename Record>
const Record& At(qint64 address)
{
    // The address must point to a live object of exactly this type, as nothing here can check it.
    // The reference is good only as long as the caller's object.
    return *reinterpret_cast<const Record*>(static_cast<quintptr>(address));
}

template <typename Record>
IssueItem::Record RecordAt(qint64 address)
{
    // Copies the record into the variant, so the item no longer depends on the caller's object.
    return At<Record>(address);
}

IssueItem::Record PersonsAt(qint64 address)
{
    return IssueItem::Persons(At<AcsChangePersonInfo>(address));
}

/// The state and name of a person in the data model; 0 and nothing when it does not know the person.
int PersonState(quint32 code, QString* name)
{
    const ULVOModel::ACSUserDataManager* persons = g_ModuleManager.pACSUserDataManager;
    ULVOModel::_PERSON person;
    if (!persons || !persons->GetPersonByID(code, person, true))
        return 0;
    if (name)
        *name = person.strName;
    return person.nState;
}

AcsRightTaskObjectType_e PersonObjectType(int kind)
{
    return kind == ULVOModel::RightUser_UserRight || kind == ULVOModel::RightUser_Add ? AcsTaskObject_UserRight
                                                                                      : AcsTaskObject_Person;
}

QString JoinCodes(const std::vector<quint32>& codes)
{
    QStringList parts;
    for (const quint32 code : codes)
        parts << QString::number(code);
    return parts.join(QLatin1Char(','));
}

/// Names and types the task by what it is about.
struct Describe
{
    AcsDownRightTask& task;
    const TaskQueue::MultiCardUsers& multiCardUsers;

    void operator()(std::monostate) const
    {
        // Without a record only a holiday task can be named; other types keep the task's default
        // name and type.
        if (task.TaskType == AcsRightDown_Holiday) {
            task.TaskObjectName = Text("Holiday");
            task.TaskObjectType = AcsTaskObject_Holiday;
        }
    }
    void operator()(const AcsHolidayDownItem&) const { operator()(std::monostate()); }
    void operator()(const AcsDoorGroup& group) const
    {
        task.TaskObjectID = static_cast<quint32>(group.DoorGroupID);
        task.TaskObjectOperType = group.OperatorType;
        // Only this group type drops the failure text that a new task starts with.
        if (group.DoorGroupType == kDoorGroupWithoutFailureText)
            task.FailDescribe.clear();
        task.TaskObjectName = group.strName;
        task.TaskObjectType = AcsTaskObject_DoorGroup;
    }
    void operator()(const PersonChange& change) const
    {
        task.TaskObjectType = PersonObjectType(change.kind);
        // Single-person and date tasks are described by the first code alone; only a batch goes on
        // to the whole list.
        if (task.TaskType != AcsRightDown_PersonBatch) {
            task.TaskObjectID = change.firstCode;
            task.TaskObjectOperType = change.kind;
            QString name;
            task.TaskObjectState = PersonState(change.firstCode, &name);
            // The name sent with the change wins over the one in the data model, while the state
            // comes from the model in either case.
            task.TaskObjectName = change.name.isEmpty() ? name : change.name;
            task.TaskExtendInfo = QString::number(change.firstCode);
            return;
        }
        // The persons are stored with the task, so that a retry or a cancel finds them again.
        task.TaskExtendInfo = JoinCodes(change.codes);
        // A batch of one keeps just its object type and the stored code; its object id, name and
        // change kind stay at their defaults.
        if (change.codes.size() < 2)
            return;
        task.TaskObjectID = change.firstCode;
        task.TaskObjectOperType = change.kind;
        task.bSeveralPersons = true;
        QList<quint32> ids;
        // Each person overwrites the one before, so the last state and the last known name remain.
        // For codes 3, 4 and 5 with 5 unknown, the task ends with the name of 4 and state 0.
        for (const quint32 code : change.codes) {
            ids << code;
            QString name;
            task.TaskObjectState = PersonState(code, &name);
            if (!name.isEmpty())
                task.TaskObjectName = name;
        }
        task.personIdsByOperator[change.kind] = ids;
    }
    /// A rule's task, named by its kind; an anti-passback rule leaves the change kind as it is.
    void Rule(unsigned long id, std::optional<int> kind, const char* name, AcsRightTaskObjectType_e type) const
    {
        task.TaskObjectID = static_cast<quint32>(id);
        if (kind)
            task.TaskObjectOperType = *kind;
        task.TaskObjectName = Text(name);
        task.TaskObjectType = type;
    }
    void operator()(const AcsFirstEnterCard& rule) const
    {
        // The same record serves two task types, so the task's type decides the name.
        Rule(rule.KeyID, rule.OperatorType, task.TaskType == AcsRightDown_FirstCard ? "FirstCard" : "FirstCardUser",
             AcsTaskObject_FirstEnter);
    }
    // Takes a copy, because the callback works on the rule and the item's own record is const.
    void operator()(AcsMultiCard rule) const
    {
        if (multiCardUsers)
            multiCardUsers(rule);
        task.TaskObjectExtID = rule.strKey;
        // This rule is identified by its text key, stored just above, so the numeric id is 0.
        Rule(0, rule.OperatorType, "MultiCard", AcsTaskObject_MultiCard);
    }
    void operator()(const AcsMultiDoorLock& rule) const
    {
        Rule(rule.KeyID, rule.OperatorType, "MultiDoor", AcsTaskObject_MultiDoor);
    }
    void operator()(const AcsAntiPassBack& rule) const
    {
        Rule(rule.KeyID, std::nullopt, "AntiPassBack", AcsTaskObject_AntiPass);
    }
    void operator()(const AcsRemoteCheck& rule) const
    {
        Rule(rule.KeyID, rule.OperatorType, "Remote Check", AcsTaskObject_RemoteCheck);
    }
    void operator()(const AcsTimeZone& zone) const
    {
        Rule(zone.TimeZoneID, zone.OperatorType, "Period", AcsTaskObject_Period);
    }
};

} // namespace

PersonChange IssueItem::Persons(const AcsChangePersonInfo& change)
{
    PersonChange persons;
    persons.firstCode = static_cast<quint32>(change.PersonCode);
    persons.name = change.strName;
    persons.kind = change.nOperatorType;
    // Empty parts are kept and read as 0: "12,15" gives 12 and 15, "12," gives 12 and 0, and an
    // empty list gives a single 0. The list therefore has at least one code.
    for (const QString& part : change.strIDs.split(QLatin1Char(',')))
        persons.codes.push_back(part.toUInt());
    return persons;
}

IssueItem IssueItem::FromAddress(qint64 address, AcsRightDownType_e type)
{
    using Reader = Record (*)(qint64);
    // Ties each task type to the record its address points to. A wrong pairing would read the
    // caller's memory as another type.
    static const std::map<AcsRightDownType_e, Reader> kReaders = {
        {AcsRightDown_DoorGroup, &RecordAt<AcsDoorGroup>},
        {AcsRightDown_Person, &PersonsAt},
        {AcsRightDown_PersonBatch, &PersonsAt},
        {AcsRightDown_PersonDate, &PersonsAt},
        {AcsRightDown_FirstCard, &RecordAt<AcsFirstEnterCard>},
        {AcsRightDown_FirstCardUser, &RecordAt<AcsFirstEnterCard>},
        {AcsRightDown_MultiCard, &RecordAt<AcsMultiCard>},
        {AcsRightDown_MultiDoor, &RecordAt<AcsMultiDoorLock>},
        {AcsRightDown_AntiPassBack, &RecordAt<AcsAntiPassBack>},
        {AcsRightDown_RemoteCheck, &RecordAt<AcsRemoteCheck>},
        {AcsRightDown_Holiday, &RecordAt<AcsHolidayDownItem>},
        {AcsRightDown_TimeZone, &RecordAt<AcsTimeZone>},
    };
    IssueItem item;
    item.type = type;
    const auto reader = kReaders.find(type);
    // A zero address or a type without a reader still gives an item with its type set, but with no
    // record.
    if (address != 0 && reader != kReaders.end())
        item.record = reader->second(address);
    return item;
}

TaskQueue::TaskQueue(kalp::DMutex& lock, MultiCardUsers multiCardUsers)
    : m_lock(lock)
    , m_multiCardUsers(std::move(multiCardUsers))
{}

AcsDownRightTask TaskQueue::GetDownRightDataTask(IssueItem item)
{
    AcsDownRightTask task;
    task.TaskStartTime = QDateTime::currentDateTime();
    task.TaskType = item.type;
    // Done before this method takes the lock, so a direct call looks up persons and card users
    // without it; AddDownRightDataTask already holds it here.
    std::visit(Describe{task, m_multiCardUsers}, item.record);
    const kalp::DMutexGuard lock(m_lock);
    // Ids are handed out unchecked until the counter reaches 0. From then on each candidate must
    // be absent both from the tasks held here and from the stored ones. A counter started at 0
    // skips to 1 and checks from the beginning.
    for (;;) {
        task.TaskID = m_taskCounter++;
        // 0 names no task.
        if (task.TaskID == 0)
            m_idsWrapped = true;
        else if (!m_idsWrapped || (m_tasks.count(task.TaskID) == 0 && !(m_stored && m_stored(task.TaskID))))
            break;
    }
    task.TaskProgress = 0;
    task.FailType = kRunningFailType;
    return task;
}

// The ids from the given start upwards must be unused, since they are not checked until the
// counter wraps. The callback is later called with the lock held.
void TaskQueue::StartTaskIdsAt(quint32 taskId, StoredTaskId stored)
{
    const kalp::DMutexGuard lock(m_lock);
    m_taskCounter = taskId;
    m_stored = std::move(stored);
    m_idsWrapped = false;
}

quint32 TaskQueue::AddDownRightDataTask(const IssueItem& item)
{
    // Held from numbering to storing, so that no other thread can take the same id in between.
    const kalp::DMutexGuard lock(m_lock);
    const AcsDownRightTask task = GetDownRightDataTask(item);
    m_tasks[task.TaskID] = task;
    // Each new task clears the failure mark left by an earlier start.
    m_startFailed = false;
    return task.TaskID;
}

// The pointer leads into the task map and stays good until Remove erases that task; adding others
// does not move it. The lock is released on return, so a caller that shares tasks between threads
// must hold it while using the pointer.
AcsDownRightTask* TaskQueue::Find(quint32 taskId)
{
    const kalp::DMutexGuard lock(m_lock);
    const auto found = m_tasks.find(taskId);
    return found == m_tasks.end() ? nullptr : &found->second;
}

AcsDownRightTask* TaskQueue::Running(quint32 taskId)
{
    AcsDownRightTask* task = Find(taskId);
    return task && task->FailType == kRunningFailType ? task : nullptr;
}

void TaskQueue::AddTaskID(std::vector<AcsDownDevice>& devices, const std::vector<AcsDownDeviceUser>& users,
                          quint32 taskId)
{
    const kalp::DMutexGuard lock(m_lock);
    const auto task = m_tasks.find(taskId);
    if (task == m_tasks.end())
        return;
    for (AcsDownDevice& device : devices) {
        // Every device gets the task id, but the task lists only devices that contain the door
        // group of at least one user. With users in group 3 only, a device that has just group 4
        // is stamped and not listed.
        device.TaskID = taskId;
        for (const AcsDownDeviceUser& user : users) {
            if (device.IsContain(user.DoorGroupID)) {
                task->second.devices[device.DeviceID] = taskId;
                break;
            }
        }
    }
}

// True only for a task that ended in success; an unknown id and any other outcome both give false.
bool TaskQueue::Remove(quint32 taskId)
{
    const kalp::DMutexGuard lock(m_lock);
    const auto task = m_tasks.find(taskId);
    if (task == m_tasks.end())
        return false;
    // Read before the erase, which destroys the task.
    const bool success = task->second.FailType == kSucceededFailType;
    m_tasks.erase(task);
    return success;
}

// Lists every task still held, whatever its fail type, so one that has its result is included
// until Remove takes it out.
std::vector<quint32> TaskQueue::RunningIds() const
{
    const kalp::DMutexGuard lock(m_lock);
    std::vector<quint32> ids;
    for (const auto& [id, task] : m_tasks)
        ids.push_back(id);
    return ids;
}

void TaskQueue::SetStartFailed(bool failed)
{
    const kalp::DMutexGuard lock(m_lock);
    m_startFailed = failed;
}

bool TaskQueue::StartFailed() const
{
    const kalp::DMutexGuard lock(m_lock);
    return m_startFailed;
}

// Only appends; the run waits until someone calls StartNext.
void TaskQueue::Enqueue(QueuedRun run)
{
    const kalp::DMutexGuard lock(m_lock);
    m_queue.push_back(std::move(run));
}

std::optional<QueuedRun> TaskQueue::StartNext()
{
    const kalp::DMutexGuard lock(m_lock);
    // Test and marking happen under one lock, so two threads cannot both start a run.
    if (m_busy || m_queue.empty())
        return std::nullopt;
    QueuedRun run = std::move(m_queue.front());
    m_queue.pop_front();
    m_busy = true;
    // Lets IsExceptionRun answer for this task until RunDone erases the mark.
    if (run.exceptionRun)
        m_exceptionTasks[run.taskId] = true;
    return run;
}

// Frees the queue whatever id is passed, so it belongs only at the end of the run that StartNext
// handed out. It does not start the next run itself.
void TaskQueue::RunDone(quint32 taskId)
{
    const kalp::DMutexGuard lock(m_lock);
    m_exceptionTasks.erase(taskId);
    m_busy = false;
}

bool TaskQueue::IsExceptionRun(quint32 taskId) const
{
    const kalp::DMutexGuard lock(m_lock);
    return m_exceptionTasks.count(taskId) != 0;
}

bool TaskQueue::IsBusy() const
{
    const kalp::DMutexGuard lock(m_lock);
    // Waiting runs count as well, so this is true as soon as Enqueue returns, before StartNext.
    return m_busy || !m_queue.empty();
}

// A run already handed out is not stopped and stays busy until RunDone; the tasks of the dropped
// runs remain in the map.
void TaskQueue::DropWaiting()
{
    const kalp::DMutexGuard lock(m_lock);
    m_queue.clear();
}

void TaskQueue::WaitForEnd(int ms)
{
    std::unique_lock wait(m_endMutex);
    // Returns on a signal, after the time is up or on a spurious wake-up, without saying which, so
    // the caller must check its own condition again. A signal sent before the wait began is not
    // remembered. An engine lock held by the caller stays held during the wait.
    m_ended.wait_for(wait, std::chrono::milliseconds(ms));
}

void TaskQueue::TellEnded()
{
    {
        // Taking the mutex for a moment makes sure that a thread already inside WaitForEnd is
        // really waiting before the notification goes out; without it the signal could fall
        // between its lock and its wait.
        const std::lock_guard wake(m_endMutex);
    }
    m_ended.notify_all();
}

} // namespace Ambrel
