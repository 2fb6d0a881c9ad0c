/*
 * Turns changes to persons, door groups, holidays and time zones into download tasks for access
 * control devices and records the outcome in two SQLite databases. Person and door group requests
 * fill shared device and user lists under m_dbMutex and queue a copy as a run; a one-second timer
 * on the issue thread takes one run at a time, hands it to ACSRightIssued and waits for its end.
 * Person results and the closing progress report come back on pool threads, and
 * SlotDownloadProgress does the closing bookkeeping. Holiday and time zone downloads bypass the
 * queue and block their caller instead. Stored exception tasks can be retried on demand or by a
 * daily timer. Methods call each other with m_dbMutex held, so that mutex has to stay recursive.
 */
#include "ACSRightIssued/RightManagerAnalyse.h"

#include "ACSRightIssued/ACSRightIssued.h"
#include "ACSRightIssued/private/ChangeCollector.h"
#include "ACSRightIssued/private/DeviceGathering.h"
#include "ACSRightIssued/private/ErrorPersonPictures.h"
#include "ACSRightIssued/private/ExceptionStore.h"
#include "ACSRightIssued/private/LogicRecords.h"
#include "ACSRightIssued/private/PersonQueries.h"
#include "ACSRightIssued/private/ResultRecorder.h"
#include "ACSRightIssued/private/RightConfigStore.h"
#include "ACSRightIssued/private/RightSchema.h"
#include "ACSRightIssued/private/TableKeys.h"
#include "ACSRightIssued/private/TaskQueue.h"
#include "Common/GlobalDataCenter.h"
#include "Common/ModuleManager.h"
#include "JorvSdk/IJORVSDKAccessControl.h"
#include "ULVOLogic/IACSScheduleService.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOLogic/ILogicModule.h"
#include "VeskGUI/VeskWaitDialog.h"
#include "kalp/Log.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <limits>
#include <mutex>

namespace Ambrel {

namespace {

// Guards the creation and deletion of g_instance. It is a plain std::mutex that GetInstance holds
// through the constructor and InitDataBase, so nothing called from those two may call GetInstance
// again on the same thread.
std::mutex g_instanceMutex;
RightManagerAnalyse* g_instance = nullptr;

// Interval of the issue, person date and exception timers. A queued run can therefore wait up to a
// second before the idle issue thread picks it up.
constexpr int kTickMs = 1000;
// Set on a task whose closing bookkeeping threw a database exception.
constexpr int kFailedFailType = 2;
// 86,400,000 ms are 24 hours, after which TaskIsFinished cancels a task that is still running.
constexpr qint64 kTaskWaitMs = 86'400'000;
// Passed to WaitForEnd between two looks at a running task, so a shutdown or the deadline is
// noticed without an end report.
constexpr int kPollMs = 100;

// Gives null when there is no logic module or when it does not implement the schedule interface,
// so callers have to test the result.
ULVOLogic::IACSScheduleService* Schedules()
{
    return dynamic_cast<ULVOLogic::IACSScheduleService*>(g_ModuleManager.pLogicModule);
}

} // namespace

// Creates the object on first use and opens its databases before the mutex is released, so a
// second thread asking at the same time waits for a set-up instance.
RightManagerAnalyse* RightManagerAnalyse::GetInstance()
{
    const std::lock_guard lock(g_instanceMutex);
    if (!g_instance) {
        g_instance = new RightManagerAnalyse;
        g_instance->InitDataBase();
    }
    return g_instance;
}

// Blocks until the destructor has stopped the issue thread and the download pool. Pointers
// obtained from GetInstance earlier dangle afterwards, and a later GetInstance builds a new
// object.
void RightManagerAnalyse::UnInstance()
{
    const std::lock_guard lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

// The helpers receive the databases and the mutex while the databases are still closed;
// InitDataBase opens them later. Members are built in the order of their declaration, so m_tasks
// has to be declared before m_results, which is given *m_tasks. The callback lets the task queue
// load the users of a multi-card rule through this class.
RightManagerAnalyse::RightManagerAnalyse()
    : m_changes(std::make_unique<ChangeCollector>(m_db, m_dbMutex))
    , m_gathering(std::make_unique<DeviceGathering>(m_db, m_deviceDb, m_dbMutex))
    , m_tasks(
          std::make_unique<TaskQueue>(m_dbMutex, [this](AcsMultiCard& rule) { QueryUsersFromMultiCard(rule, true); }))
    , m_results(std::make_unique<ResultRecorder>(m_db, m_deviceDb, m_dbMutex, *m_tasks, *this))
    , m_keys(std::make_unique<TableKeys>(m_db, m_dbMutex))
    , m_issued(std::make_unique<ACSRightIssued>(
          JorvSdk::FindModule<JorvSdk::IJORVSDKAccessControl>(g_ModuleManager.pJorvSdk)))
{
    // Both run on the pool thread that reports, as the engine's bookkeeping must see a result before the next.
    connect(
        m_issued.get(), &ACSRightIssued::SignalDownloadProgress, this,
        [this](const DownloadPersonProgress& progress) {
            SlotDownloadProgress(progress.deviceId, progress.taskId, progress.progress, progress.total, progress.text,
                                 progress.doorGroupId);
        },
        Qt::DirectConnection);
    connect(m_issued.get(), &ACSRightIssued::SignalPersonDownResult, this, &RightManagerAnalyse::OnPersonDownResult,
            Qt::DirectConnection);
    // This one keeps the default connection type: a message raised on a pool thread is queued to
    // this object's thread, so it may arrive later than the results reported around it.
    connect(m_issued.get(), &ACSRightIssued::SignalDownloadMessage, this, &RightManagerAnalyse::SignalDownloadMessage);
}

RightManagerAnalyse::~RightManagerAnalyse()
{
    // A run that is under way ends at its next person, so that the issue thread, which waits for it, can stop.
    m_stopping = true;
    {
        // Waiting runs are dropped before the running ones are cancelled, and under one lock, so
        // the issue thread cannot start another run in between. CancelDownTask takes the same
        // mutex again on this thread.
        const kalp::DMutexGuard lock(m_dbMutex);
        m_tasks->DropWaiting();
        for (const quint32 id : m_tasks->RunningIds())
            CancelDownTask(id);
    }
    // quit only ends the event loop once the timer slot has returned, so wait lasts until the
    // current run has been closed. The timer may be deleted only after that.
    if (m_issueThread) {
        m_issueThread->quit();
        m_issueThread->wait();
    }
    // Pool threads call slots of this object directly, so they have to be finished before the
    // remaining device rows are flushed and the helpers are destroyed.
    m_issued->WaitForDone();
    m_results->FlushDeviceRows();
    // The timers are created without a parent and need deleting by hand; the issue thread is a
    // child of this object and goes with it.
    delete m_issueTimer;
    delete m_personDateTimer;
    delete m_exceptionTimer;
}

ULVOModel::ACSUserDataManager* RightManagerAnalyse::Persons() const
{
    return g_ModuleManager.pACSUserDataManager;
}

// Opens both databases, loads the door groups, sets the first task id and starts the timers in the
// GUI thread. A database that cannot be opened is logged and the object stays in place, so the
// steps that need m_db test isOpen first.
void RightManagerAnalyse::InitDataBase()
{
    const QString folder = QString::fromStdString(Common::DataCenter().GetDatabaseDirPath());
    QDir().mkpath(folder);
    // The rights tables go into the same file as the person store if there is one, otherwise into
    // ACSUser.db in the database folder.
    const QString shared = Persons() ? Persons()->Path() : folder + QStringLiteral("ACSUser.db");
    if (!m_db.open(shared) || !CreateRightTables(m_db))
        KALP_LOG(Error, "The rights database %s is not usable", qUtf8Printable(shared));
    const QString devices = folder + QStringLiteral("ACSRightDeviceDbFile.db");
    if (!m_deviceDb.open(devices) || !CreateDeviceTables(m_deviceDb))
        KALP_LOG(Error, "The device rights database %s is not usable", qUtf8Printable(devices));
    if (m_db.isOpen()) {
        InitDoorGroup();
        // Task ids go on above those of the stored exception rows, which are looked up and cancelled by them: a new
        // task never shares its id with a row kept from an earlier start.
        const unsigned long next =
            m_keys->GetMaxValue(QStringLiteral("ACS_RIGHT_DOWN_EXCEPTION_TASK"), QStringLiteral("TaskID"));
        // Task ids have 32 bits. Where unsigned long is wider, a value such as 4,294,967,296 does
        // not fit and numbering starts from 0 instead; the callback tells the queue whether a
        // stored exception row already holds an id.
        m_tasks->StartTaskIdsAt(next <= std::numeric_limits<quint32>::max() ? static_cast<quint32>(next) : 0,
                                [this](quint32 taskId) { return ExceptionStore(m_db).HoldsTaskId(taskId); });
    }
    // Timers tick only in a thread with an event loop, and a QTimer belongs to the thread that
    // creates it, so the current thread decides whether they can start right away.
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        StartTimers();
        return;
    }
    // Made by a device thread's block-list question: the engine and its timers belong to the GUI thread, so they
    // start there, once its event loop runs.
    moveToThread(application->thread());
    // moveToThread takes only an object's children along. m_issued is held by a pointer and is not
    // created as a child here, so it needs a move of its own.
    m_issued->moveToThread(application->thread());
    QMetaObject::invokeMethod(
        this, [this] { StartTimers(); }, Qt::QueuedConnection);
}

// The issue timer starts even without a usable rights database, while the exception plan is read
// from that database and therefore needs it open.
void RightManagerAnalyse::StartTimers()
{
    StartTimeRunRightDown();
    if (m_db.isOpen())
        LoadExceptionRunPlan();
}

// Sets up the issue timer in a thread of its own and the person date timer in the calling thread.
// Each call adds the connections again, so it should run once per object.
void RightManagerAnalyse::StartTimeRunRightDown()
{
    KALP_LOG(Info, "CurrentThreadID:%d", static_cast<int>(reinterpret_cast<quintptr>(QThread::currentThreadId())));
    if (!m_issueTimer)
        m_issueTimer = new QTimer;
    if (!m_personDateTimer)
        m_personDateTimer = new QTimer;
    if (!m_issueThread)
        m_issueThread = new QThread(this);
    // The issue timer has to change threads while it is stopped and before the thread starts,
    // because a QTimer can be started and stopped only from the thread it lives in.
    m_issueTimer->moveToThread(m_issueThread);
    m_issueTimer->stop();
    m_issueTimer->setInterval(kTickMs);
    // The direct connection runs the slot in the issue thread although this object lives in the
    // GUI thread. The slot blocks for a whole run, which would freeze the GUI under a queued
    // connection.
    connect(m_issueTimer, &QTimer::timeout, this, &RightManagerAnalyse::OnRightDownTimerRun, Qt::DirectConnection);
    // The started signal is emitted inside the new thread, where the timer now lives, so start is
    // called from the right thread.
    connect(m_issueThread, &QThread::started, m_issueTimer, qOverload<>(&QTimer::start));
    // When finished is emitted the event loop of that thread has ended and a queued stop would not
    // be delivered there; the direct call still runs in the timer's own thread.
    connect(m_issueThread, &QThread::finished, m_issueTimer, &QTimer::stop, Qt::DirectConnection);
    m_personDateTimer->stop();
    m_personDateTimer->setInterval(kTickMs);
    connect(m_personDateTimer, &QTimer::timeout, this, &RightManagerAnalyse::OnRestPersonDateTimerRun,
            Qt::DirectConnection);
    m_personDateTimer->start();
    if (!m_issueThread->isRunning())
        m_issueThread->start(QThread::InheritPriority);
}

void RightManagerAnalyse::OnRestPersonDateTimerRun()
{
    // Nothing re-issues on validity dates: devices check a person's validity themselves.
}

// Sets the parent for the wait dialogs of RightDataDownDoorGroup and RightDataDownHolidayFromDB.
void RightManagerAnalyse::SetParentWindow(QWidget* parent)
{
    m_parentWindow = parent;
}

// Tells whether the owner has a card or an owner entry of the blocklist type. A null or empty id
// and a missing person store all give false, so false does not prove that the person was looked
// up.
bool RightManagerAnalyse::checkUserInBlackList(const char* ownerId) const
{
    const ULVOModel::ACSUserDataManager* persons = Persons();
    if (!ownerId || !*ownerId || !persons || !persons->Database())
        return false;
    // A match in either table is enough, and LIMIT 1 ends the search at the first one. The query
    // runs on the person store's own connection rather than on m_db.
    Common::SqliteStatement query(persons->Database(),
                                  "SELECT 1 FROM ACS_CARD WHERE OWNER_ID = ? AND CARD_TYPE = ? UNION ALL "
                                  "SELECT 1 FROM ACM_owner WHERE OWNER_ID = ? AND CARD_TYPE = ? LIMIT 1");
    // The values fill the four placeholders in order: owner and card type for the first table,
    // then the same pair for the second.
    return query.Bind(ownerId, ULVOModel::kBlocklistCard, ownerId, ULVOModel::kBlocklistCard).Next();
}

bool RightManagerAnalyse::GetDoorReaderByDoorID(qint64 doorId, ULVOModel::_AcsReaderInfo& reader)
{
    const ULVOModel::ACSUserDataManager* persons = Persons();
    return persons && persons->GetDoorReader(doorId, reader);
}

RightManagerAnalyseResult_e RightManagerAnalyse::DeleteDoorGroupDepDBByDepID(unsigned long departmentId)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    try {
        return m_db.execDML("DELETE FROM ACS_DOOR_GROUP_DEP WHERE DepID = ?", static_cast<qint64>(departmentId)) == 0
                   ? RightManagerAnalyse_Success
                   : RightManagerAnalyse_Failed;
    } catch (const ACSSQLite3Exception&) {
        return RightManagerAnalyse_Failed;
    }
}

// ---- Tasks and runs ------------------------------------------------------------------------------------------

void RightManagerAnalyse::CloseTask(int taskId)
{
    // Device 0 with progress 1 of 1 is the form in which SlotDownloadProgress recognises the end
    // of a whole task.
    SlotDownloadProgress(0, taskId, 1, 1, QString(), 0);
}

// Ends a task whose download was refused by the engine, for which no closing report can be
// expected. The failure text has to be in place before CloseTask, because the closing code derives
// success from the absence of such text.
void RightManagerAnalyse::CloseUnstartedTask(quint32 taskId)
{
    {
        const kalp::DMutexGuard lock(m_dbMutex);
        // TaskIsFinished reads this flag in its waiting loop and then closes the task itself if it
        // is still listed as running.
        m_tasks->SetStartFailed(true);
        // A task that never reached its devices has failed, whatever its downloads did not report.
        if (AcsDownRightTask* task = m_tasks->Find(taskId))
            task->AppendFailureInfo(tr("The download could not start"));
    }
    // Called after the scope above has released its lock, since closing emits SignalTaskFinished
    // to receivers that may do work of their own.
    CloseTask(static_cast<int>(taskId));
}

// The integer is read by FromAddress according to the type, so the two have to belong together.
unsigned long RightManagerAnalyse::AddDownRightDataTask(qint64 item, AcsRightDownType_e type)
{
    return m_tasks->AddDownRightDataTask(IssueItem::FromAddress(item, type));
}

void RightManagerAnalyse::GetDownRightDataTask(qint64 object, AcsRightDownType_e type, AcsDownRightTask& task)
{
    task = m_tasks->GetDownRightDataTask(IssueItem::FromAddress(object, type));
}

// Replaces the list with the first column of each row, so the statement has to select the wanted
// id first. A database exception is left to the caller.
void RightManagerAnalyse::GetListIDData(const char* sql, QList<unsigned long>& ids)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    ids.clear();
    for (ACSSQLite3Query query = m_db.execQuery(sql); !query.eof(); query.nextRow())
        ids << static_cast<unsigned long>(query.getInt64Field(0));
}

// Asks the schedule module instead of this class's own database. Zones are appended without
// clearing the list, with only id and name filled in, and a missing module gives success with the
// list unchanged.
RightManagerAnalyseResult_e RightManagerAnalyse::QueryTimeZoneFromDB(const char* sql, std::list<AcsTimeZone>& zones)
{
    if (ULVOLogic::IACSScheduleService* schedules = Schedules()) {
        std::list<ULVOLogic::AcsTimeZoneInfo> found;
        schedules->QueryTimeZones(sql, found);
        for (const auto& info : found) {
            AcsTimeZone zone;
            zone.TimeZoneID = info.id;
            zone.strName = QString::fromStdString(info.name);
            zones.push_back(zone);
        }
    }
    return RightManagerAnalyse_Success;
}

bool RightManagerAnalyse::IsBusy() const
{
    return m_tasks->IsBusy();
}

// Turns the shared device and user lists into a queued run. The caller has to hold m_dbMutex from
// the moment it fills those lists until this returns, or another request could overwrite them in
// between.
bool RightManagerAnalyse::QueuePrepared(quint32 taskId, unsigned long doorGroupId, bool exceptionRun)
{
    std::vector<AcsDownDevice>& devices = m_gathering->Devices();
    // The task id is put on the shared lists first, so that the copies made below carry it.
    m_tasks->AddTaskID(devices, m_changes->Users(), taskId);
    QueuedRun run;
    run.taskId = taskId;
    run.doorGroupId = doorGroupId;
    run.exceptionRun = exceptionRun;
    // The run gets its own copies, because the next request refills the shared lists while this
    // run may still be waiting.
    run.devices = devices;
    run.users = m_changes->Users();
    // Done on the run's copy and before Enqueue; once the run is queued the issue thread may take
    // it.
    m_gathering->FillLiveGroupMasks(run.devices);
    m_tasks->Enqueue(std::move(run));
    return true;
}

// Does the same closing bookkeeping as a finished download, always as a success, for a request
// that leaves nothing to send. Listeners still receive SignalTaskFinished, although no run was
// queued.
void RightManagerAnalyse::FinishWithoutDownload(AcsDownRightTask task, bool exceptionRun)
{
    m_results->ProcessDBDataAfterEndWork(task, true, exceptionRun);
    SaveExceptionTask(task);
    emit SignalTaskFinished(task.TaskID, true);
}

// Common last step for person and door group requests: narrows the gathered devices to the changed
// users, then queues a run or closes the request at once. True means that the request was
// accepted, not that a device has been written.
bool RightManagerAnalyse::QueueRun(const IssueItem& item, std::optional<unsigned long> doorGroupId, bool exceptionRun)
{
    std::vector<AcsDownDevice>& devices = m_gathering->Devices();
    const std::vector<AcsDownDeviceUser>& users = m_changes->Users();
    DeviceGathering::filterDevice(devices, users, 0);
    DeviceGathering::correctDeviceDoorGroupID(devices, users);
    // This return also keeps devices.front() below valid: the argument of value_or is evaluated
    // even when a door group id was given.
    if (devices.empty() || users.empty()) {
        // No device holds the rows: the tables are in step with the devices already.
        FinishWithoutDownload(m_tasks->GetDownRightDataTask(item), exceptionRun);
        return true;
    }
    // A person run is named after the group of its first device's first row.
    return QueuePrepared(m_tasks->AddDownRightDataTask(item), doorGroupId.value_or(devices.front().CurrentDoorGroupID),
                         exceptionRun);
}

bool RightManagerAnalyse::QueuePersonRun(const PersonChange& change, bool exceptionRun)
{
    // One code makes a single person task, two or more make a batch. RetryExceptionTasks relies on
    // the same difference when it turns a stored task back into codes.
    const AcsRightDownType_e type = change.codes.size() >= 2 ? AcsRightDown_PersonBatch : AcsRightDown_Person;
    return QueueRun({type, change}, std::nullopt, exceptionRun);
}

bool RightManagerAnalyse::QueueDoorGroupRun(const AcsDoorGroup& group, bool exceptionRun)
{
    DeviceGathering::GetDeviceFromDoorGroup(m_gathering->Devices(), {group.DoorGroupID});
    // The group id is given explicitly, so the run is named after the requested group and not
    // after the first device's current one.
    return QueueRun({AcsRightDown_DoorGroup, group}, group.DoorGroupID, exceptionRun);
}

bool RightManagerAnalyse::RightDataDownPersonChange(unsigned long personCode, ULVOModel::RightUserOperatorType_e kind)
{
    return RightDataDownPersonChange(std::vector<unsigned long>{personCode}, kind);
}

// Gathers the devices, collects the changes of the given persons and queues one run for them all.
// An empty list is a success without a task. The lock spans all steps because they work on the
// shared lists.
bool RightManagerAnalyse::RightDataDownPersonChange(const std::vector<unsigned long>& personCodes,
                                                    ULVOModel::RightUserOperatorType_e kind)
{
    if (personCodes.empty())
        return true;
    try {
        const kalp::DMutexGuard lock(m_dbMutex);
        m_gathering->SetGathering(true);
        m_gathering->GetAllDevice(0);
        m_gathering->SetGathering(false);
        return CollectPersons(personCodes, kind);
    } catch (const ACSSQLite3Exception& error) {
        // GetAllDevice may have thrown while the flag was set, so it is cleared here as well;
        // otherwise it would stay on after the failed request.
        m_gathering->SetGathering(false);
        KALP_LOG(Error, "person issue: %s", error.what());
        return false;
    }
}

// Same path as for a single person, but without switching the gathering flag on around
// GetAllDevice.
bool RightManagerAnalyse::RightDataDownVisitorChange(unsigned long personCode, ULVOModel::RightUserOperatorType_e kind)
{
    try {
        const kalp::DMutexGuard lock(m_dbMutex);
        m_gathering->GetAllDevice(0);
        return CollectPersons({personCode}, kind);
    } catch (const ACSSQLite3Exception& error) {
        KALP_LOG(Error, "visitor issue: %s", error.what());
        return false;
    }
}

// Expects m_dbMutex to be held and the devices to be gathered already. False means that the
// changes could not be read; finding no changes is a success and creates no task.
bool RightManagerAnalyse::CollectPersons(const std::vector<unsigned long>& personCodes,
                                         ULVOModel::RightUserOperatorType_e kind)
{
    m_changes->Users().clear();
    if (!m_changes->GetChangeUser(personCodes, kind))
        return false;
    if (m_changes->Users().empty())
        return true;
    PersonChange change;
    change.codes.assign(personCodes.begin(), personCodes.end());
    // Valid because both callers pass at least one code: the person path returns early on an empty
    // list and the visitor path builds a list of one.
    change.firstCode = change.codes.front();
    change.kind = kind;
    // m_exceptionRun is true only while RetryExceptionTasks is calling, which marks the run as a
    // repeat of a stored task.
    return QueuePersonRun(change, m_exceptionRun);
}

// Queues a run for one door group. A group without a row in the table is not an error: the run
// goes ahead with the requested id and operator type and no name from the database.
bool RightManagerAnalyse::GetDoorGroupRigthDownData(ACSRightDownInfo& info)
{
    try {
        const kalp::DMutexGuard lock(m_dbMutex);
        AcsDoorGroup group;
        ACSSQLite3Query query = m_db.execQuery("SELECT DoorGroupID, DoorGroupName, DoorGroupType, OperatorType FROM "
                                               "ACS_DOOR_GROUP WHERE DoorGroupID = ?",
                                               static_cast<qint64>(info.DoorGroupID));
        if (query.failed())
            return false;
        group.DoorGroupID = info.DoorGroupID;
        // The operator type comes from the request, not from the table row, so a retry can repeat
        // the operation that was stored with the task.
        group.OperatorType = info.nOperatorType;
        if (!query.eof()) {
            group.strName = query.getStringField(1);
            group.DoorGroupType = query.getIntField(2);
        }
        // Releases the statement before gathering and collecting go on with the same database.
        query.finalize();
        m_gathering->SetGathering(true);
        m_gathering->GetAllDevice(info.DoorGroupID, 0);
        m_gathering->SetGathering(false);
        if (!m_changes->GetChangeUserFromDoorGroup(info.DoorGroupID, false))
            return false;
        return QueueDoorGroupRun(group, m_exceptionRun);
    } catch (const ACSSQLite3Exception& error) {
        m_gathering->SetGathering(false);
        KALP_LOG(Error, "door group issue: %s", error.what());
        return false;
    }
}

// Runs GetDoorGroupRigthDownData behind a wait dialog. The watcher is given the address of a local
// result, so the method has to be finished before RunWithWaitDialog returns; a result never
// written stays false.
bool RightManagerAnalyse::RightDataDownDoorGroup(const ACSRightDownInfo& info)
{
    ACSRightDownInfo request = info;
    bool result = false;
    VeskGUI::VeskSingleton<VeskGUI::VeskWaitDialogWatcher>::Instance()->RunWithWaitDialog(
        this, &RightManagerAnalyse::GetDoorGroupRigthDownData, request, nullptr, m_parentWindow, &result);
    return result;
}

// Asks the engine to stop a running task; ids that are not running are ignored. The task is not
// removed here: it still has to be closed by a progress report, and the text added below makes it
// count as failed.
void RightManagerAnalyse::CancelDownTask(unsigned long taskId)
{
    {
        const kalp::DMutexGuard lock(m_dbMutex);
        AcsDownRightTask* task = m_tasks->Running(static_cast<quint32>(taskId));
        if (!task)
            return;
        // A cancelled task has not reached every device, so it must not count as done.
        task->AppendFailureInfo(tr("The download was cancelled"));
    }
    m_issued->CancelTask(static_cast<quint32>(taskId));
}

// Runs on the issue thread and stays here until the run has ended, so two queued runs are never in
// progress together. If the engine refuses the run, it is closed first and the wait below finds it
// ended.
void RightManagerAnalyse::OnRightDownTimerRun()
{
    const std::optional<QueuedRun> run = m_tasks->StartNext();
    if (!run)
        return;
    if (!m_issued->DownRightPersons(run->devices, run->users, run->taskId, run->doorGroupId))
        CloseUnstartedTask(run->taskId);
    TaskIsFinished(run->taskId);
    m_tasks->RunDone(run->taskId);
}

// Blocks the calling thread until the task is no longer running, then removes it and returns
// whether it succeeded. A cancelled task is still waited for, since the engine may have persons in
// progress whose results have to be recorded first.
bool RightManagerAnalyse::TaskIsFinished(unsigned long taskId)
{
    KALP_LOG(Info, "in TaskID:[%d]", static_cast<int>(taskId));
    const QDateTime deadline = QDateTime::currentDateTime().addMSecs(kTaskWaitMs);
    bool startFailed = false;
    // Reads the start flag and the running state under one lock, so both belong to the same
    // moment. The lock is released before waiting, because the closing report needs it.
    const auto running = [&] {
        const kalp::DMutexGuard lock(m_dbMutex);
        startFailed = m_tasks->StartFailed();
        return m_tasks->Running(static_cast<quint32>(taskId)) != nullptr;
    };
    bool cancelled = false;
    while (running()) {
        // The cancelled flag lets this happen once per task, whether the start failed, the object
        // is being destroyed or 24 hours have passed.
        if (!cancelled && (startFailed || m_stopping || QDateTime::currentDateTime() >= deadline)) {
            cancelled = true;
            CancelDownTask(taskId);
            // After a failed start no download will report the end, so the task is closed from
            // here; otherwise the loop could go on without end.
            if (startFailed)
                CloseTask(static_cast<int>(taskId));
        }
        m_tasks->WaitForEnd(kPollMs);
    }
    const bool success = m_tasks->Remove(static_cast<quint32>(taskId));
    m_currentTaskId = 0;
    KALP_LOG(Info, "out TaskID:[%d]", static_cast<int>(taskId));
    return success;
}

// Handles device progress and the end of a task through one entry. A report for device 7 with 3 of
// 10 flushes the device rows and returns; device 0 with 1 of 1 closes the task.
void RightManagerAnalyse::SlotDownloadProgress(qint64 deviceId, int taskId, int progress, int total, QString text,
                                               unsigned long doorGroupId)
{
    Q_UNUSED(doorGroupId)
    bool ended = false;
    bool success = false;
    try {
        const kalp::DMutexGuard lock(m_dbMutex);
        if (deviceId > 0) {
            m_results->NoteDevice(deviceId);
            m_results->FlushDeviceRows();
        }
        AcsDownRightTask* task = m_tasks->Running(static_cast<quint32>(taskId));
        // A closing report for a task that is no longer running stops here, so a repeated one does
        // not do the bookkeeping twice.
        if (deviceId != 0 || progress < total || !task)
            return;
        m_results->FlushDeviceRows();
        // Each non-empty line of the closing text becomes a failure entry: two messages with a
        // blank line between them give two entries. A closing text with any content therefore
        // makes the task fail.
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            task->AppendFailureInfo(line);
        task->TaskProgress = total;
        // Evaluated after the lines were added, so it also covers earlier entries such as a
        // cancellation or a failed start.
        success = !task->HasFailureInfo();
        m_results->ProcessDBDataAfterEndWork(*task, success, m_tasks->IsExceptionRun(task->TaskID));
        SaveExceptionTask(*task);
        CopyErrorPersonPicAndShow();
        // Has to come last, as CopyErrorPersonPicAndShow above still reads the collected results.
        m_results->Clear();
        ended = true;
    } catch (const ACSSQLite3Exception& error) {
        // The lock of the try block was released when the exception left it, so it is taken again
        // here. The task is marked and treated as ended all the same, so that the thread waiting
        // for it can go on.
        KALP_LOG(Error, "end of task %d: %s", taskId, error.what());
        const kalp::DMutexGuard lock(m_dbMutex);
        if (AcsDownRightTask* task = m_tasks->Find(static_cast<quint32>(taskId)))
            task->FailType = kFailedFailType;
        ended = true;
    }
    // Waking the waiter and emitting the signal happen after the lock is released, so the waiter
    // can look at the task at once.
    if (ended) {
        m_tasks->TellEnded();
        emit SignalTaskFinished(static_cast<unsigned long>(taskId), success);
    }
}

// ---- Person results ------------------------------------------------------------------------------------------

void RightManagerAnalyse::OnPersonDownResult(const DownloadPersonResult& result)
{
    try {
        switch (result.operation) {
        case DownloadPersonResult::Add:
            OnAddPersonDownResult(result, result.taskId);
            break;
        case DownloadPersonResult::Update:
            OnUpdatePersonDownResult(result, result.taskId);
            break;
        case DownloadPersonResult::Delete:
            OnDelPersonDownResult(result, result.taskId);
            break;
        }
    } catch (const ACSSQLite3Exception& error) {
        KALP_LOG(Error, "person result: %s", error.what());
    }
}

void RightManagerAnalyse::OnWritePersonDownResult(const DownloadPersonResult& result, unsigned long taskId, bool update)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    // Codes 0 and 1 both count as written. Any other code, negative ones included, is recorded as
    // a failure of the task.
    const bool success = result.resultCode == 0 || result.resultCode == 1;
    if (success && update)
        m_results->UpdatePersonInfoRefDevice(result);
    else if (success)
        m_results->InsertPersonInfoRefDevice(result);
    else
        m_results->SetPersonDownFailureResult(result, taskId);
    // The smart lock row is updated in either case, with 1 for a written right and 2 for a failed
    // one; deletions use 4 and 5 for the same pair.
    m_results->UpdateSmartLockDevicePersonRight(result, success ? 1 : 2, QString());
}

void RightManagerAnalyse::OnAddPersonDownResult(const DownloadPersonResult& result, unsigned long taskId)
{
    OnWritePersonDownResult(result, taskId, false);
}

void RightManagerAnalyse::OnUpdatePersonDownResult(const DownloadPersonResult& result, unsigned long taskId)
{
    OnWritePersonDownResult(result, taskId, true);
}

void RightManagerAnalyse::OnDelPersonDownResult(const DownloadPersonResult& result, unsigned long taskId)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    constexpr int kLastClearCode = 3;
    // Deleting accepts codes 0 to 3, a wider range than writing: 3 still counts as removed, while
    // 4 or -1 is a failure.
    const bool success = result.resultCode >= 0 && result.resultCode <= kLastClearCode;
    // A successful deletion that carries a serial number leaves the person's device row alone;
    // only the smart lock state below changes.
    if (success && result.serialNumber.isEmpty())
        m_results->DeletePersonInfoRefDevice(result);
    else if (!success)
        m_results->SetPersonDownFailureResult(result, taskId);
    m_results->UpdateSmartLockDevicePersonRight(result, success ? 4 : 5, QString());
}

void RightManagerAnalyse::DeleteSmartLockRightDate(qint64 deviceId, const QString& serialNumber,
                                                   unsigned long personCode, unsigned long doorGroupId)
{
    m_results->DeleteSmartLockRightDate(deviceId, serialNumber, personCode, doorGroupId);
}

bool RightManagerAnalyse::GetPersonRecNo(const qint64& deviceId, AcsDownDevice& device)
{
    return m_gathering->GetPersonRecNo(deviceId, device);
}

void RightManagerAnalyse::GetDoorGroupByPersonIDFromDB(std::vector<unsigned long>& groups, unsigned long personCode)
{
    m_changes->GetDoorGroupByPersonIDFromDB(groups, personCode);
}

unsigned long RightManagerAnalyse::GetTableKeyValue(RightManagerTableName_e table)
{
    return m_keys->GetTableKeyValue(table);
}

// ---- Store queries -------------------------------------------------------------------------------------------

void RightManagerAnalyse::QueryDevIDFromGroup(unsigned long doorGroupId, std::vector<qint64>& devices)
{
    // Appends to the list without clearing it. The query has no DISTINCT, so a device with two
    // rows in the group is listed twice.
    const kalp::DMutexGuard lock(m_dbMutex);
    for (ACSSQLite3Query query = m_db.execQuery("SELECT DeviceID FROM ACS_DOOR_GROUP_DOOR WHERE DoorGroupID = ?",
                                                static_cast<qint64>(doorGroupId));
         !query.eof(); query.nextRow())
        devices.push_back(query.getInt64Field(0));
}

// Like QueryDevIDFromGroup, but limited to rows with operator type 3; it appends as well.
void RightManagerAnalyse::QueryDelDevIDFromGroup(unsigned long doorGroupId, std::vector<qint64>& devices)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    for (ACSSQLite3Query query =
             m_db.execQuery("SELECT DeviceID FROM ACS_DOOR_GROUP_DOOR WHERE DoorGroupID = ? AND OperatorType = 3",
                            static_cast<qint64>(doorGroupId));
         !query.eof(); query.nextRow())
        devices.push_back(query.getInt64Field(0));
}

// Rebuilds the door group list in memory from the table, ordered by id. DoorGroups returns this
// list, so later changes to the table show there only after another call.
void RightManagerAnalyse::InitDoorGroup()
{
    const kalp::DMutexGuard lock(m_dbMutex);
    m_doorGroups.clear();
    for (ACSSQLite3Query query = m_db.execQuery("SELECT DoorGroupID, DoorGroupName, DoorGroupType, TimeZoneID, "
                                                "AuthType, OperatorType FROM ACS_DOOR_GROUP ORDER BY DoorGroupID");
         !query.eof(); query.nextRow()) {
        AcsDoorGroup group;
        group.DoorGroupID = static_cast<unsigned long>(query.getInt64Field(0));
        group.strName = query.getStringField(1);
        group.DoorGroupType = query.getIntField(2);
        group.TimeZoneID = query.getIntField(3);
        group.AuthType = query.getIntField(4);
        group.OperatorType = query.getIntField(5);
        m_doorGroups.push_back(group);
    }
}

// Returns a copy made under the lock, so the caller can walk through it while another thread
// reloads the list.
std::vector<AcsDoorGroup> RightManagerAnalyse::DoorGroups() const
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return m_doorGroups;
}

RightManagerAnalyseResult_e
RightManagerAnalyse::DeleteMultiCardUserGroupToUser(const std::vector<unsigned long>& personCodes, QWidget* parent)
{
    Q_UNUSED(parent)
    if (personCodes.empty())
        return RightManagerAnalyse_Success;
    const kalp::DMutexGuard lock(m_dbMutex);
    // One placeholder cannot stand for a list of values, so the numeric codes are written into the
    // statement itself. The empty list was handled above because it would leave nothing between
    // the brackets.
    return m_db.execDML(QStringLiteral("DELETE FROM ACS_MULTICARD_USER WHERE UserCodeID IN (%1);")
                            .arg(PersonQueries::IdList(personCodes))
                            .toUtf8()
                            .constData()) == 0
               ? RightManagerAnalyse_Success
               : RightManagerAnalyse_Failed;
}

// Finds the rule's persons through its user groups: a group belongs to the rule by MultiCardKey, a
// person to the group by UserGroupID. Without withUsers the list is only emptied. If reading
// fails, the persons found so far stay in the rule.
RightManagerAnalyseResult_e RightManagerAnalyse::QueryUsersFromMultiCard(AcsMultiCard& rule, bool withUsers)
{
    rule.users.clear();
    if (!withUsers)
        return RightManagerAnalyse_Success;
    const kalp::DMutexGuard lock(m_dbMutex);
    ACSSQLite3Query query = m_db.execQuery("SELECT U.UserCodeID FROM ACS_MULTICARD_USER U JOIN ACS_MULTICARD_USERGROUP "
                                           "G ON U.UserGroupID = G.KeyID WHERE G.MultiCardKey = ?",
                                           rule.strKey);
    for (; !query.eof(); query.nextRow())
        rule.users.push_back(static_cast<unsigned long>(query.getInt64Field(0)));
    return query.failed() ? RightManagerAnalyse_Failed : RightManagerAnalyse_Success;
}

int RightManagerAnalyse::GetTimeZoneNumberInDevice(unsigned long timeZoneId, unsigned long deviceId)
{
    return LogicRecords::GetTimeZoneNumberInDevice(timeZoneId, deviceId);
}

// ---- Holidays ------------------------------------------------------------------------------------------------

void RightManagerAnalyse::InitHolidayByTimeTemplateInfo(const ULVOLogic::AcsPlanTempletInfo_t& templ,
                                                        AcsHolidayGroup& group)
{
    group.strName = QString::fromStdString(templ.name);
    group.strName2 = QString::fromStdString(templ.name2);
    for (const auto& entry : templ.holidays) {
        AcsHoliday holiday;
        holiday.HolidayID = static_cast<unsigned long>(entry.id);
        holiday.strName = QString::fromStdString(entry.name);
        // Only text of the form 2024-05-01 gives a date; 2024/05/01 gives an invalid QDate, which
        // is stored without an error.
        holiday.start = QDate::fromString(QString::fromStdString(entry.start), QStringLiteral("yyyy-MM-dd"));
        holiday.end = QDate::fromString(QString::fromStdString(entry.end), QStringLiteral("yyyy-MM-dd"));
        group.holidays.push_back(holiday);
    }
}

// Sends holiday groups to one device and blocks until that task has ended. An empty list or a
// device that GetDevice does not find counts as success, as there is nothing to send. The caller's
// groups are changed: each gets the device number and the operation.
bool RightManagerAnalyse::DownHolidayInfo(std::list<AcsHolidayGroup>* groups, unsigned long deviceId,
                                          unsigned int deviceNumber, OperatorRight_e kind)
{
    if (!groups || groups->empty())
        return true;
    for (AcsHolidayGroup& group : *groups) {
        group.nDeviceNumber = static_cast<int>(deviceNumber);
        group.operatorType = kind;
    }
    AcsHolidayDownItem item;
    // The task is described by the first group alone, while the download below sends the whole
    // list.
    item.nHolidayGroupID = static_cast<int>(groups->front().HolidayGroupID);
    item.nDeviceID = static_cast<int>(deviceId);
    item.group = groups->front();
    item.nOperatorType = kind;
    std::vector<AcsDownDevice> devices;
    m_gathering->GetDevice(devices, static_cast<qint64>(deviceId), 0, true);
    if (devices.empty())
        return true;
    const quint32 taskId = m_tasks->AddDownRightDataTask({AcsRightDown_Holiday, item});
    m_currentTaskId = static_cast<int>(taskId);
    DeviceGathering::AddTaskID(devices, taskId);
    if (!m_issued->DownRightDataList(devices, *groups, AcsRightDown_Holiday))
        CloseUnstartedTask(taskId);
    return TaskIsFinished(taskId);
}

// Binds a template to a door, then sends its holidays and its time zone to the devices that use
// the template, one after the other. Each device takes up to two tasks and each is waited for, so
// the call can last long.
bool RightManagerAnalyse::DownHolidayTimeZoneInfo(const ULVOLogic::AcsPlanTempletInfo_t& templ, unsigned long deviceId,
                                                  unsigned long door)
{
    ULVOLogic::IACSScheduleService* schedules = Schedules();
    if (schedules)
        schedules->Reload();
    AcsHolidayGroup group;
    InitHolidayByTimeTemplateInfo(templ, group);
    group.operatorType = OperatorRight_Add;
    group.HolidayGroupID = static_cast<unsigned long>(templ.id);
    group.flag = 1;
    std::list<AcsHolidayGroup> groups{group};
    if (const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager) {
        static constexpr int kExcluded[] = {DeviceType::Unknown, DeviceType::DoorStation, DeviceType::NetworkRecorder,
                                            DeviceType::Camera, DeviceType::IntelligentServer};
        const int type = manager->GetDeviceType(static_cast<qint64>(deviceId));
        // Devices of these types are turned away before the binding is made. Without a device
        // manager the type cannot be asked for and the check is skipped.
        if (std::find(std::begin(kExcluded), std::end(kExcluded), type) != std::end(kExcluded))
            return false;
    }
    if (!schedules)
        return true;
    // The binding comes before the device list is read, so that the list can include the device
    // just bound.
    schedules->BindTemplate(static_cast<qint64>(deviceId), static_cast<int>(door), templ.id);
    // One entry per device, however many doors use the template: entries (5, 1) and (5, 2) leave
    // device 5 with number 2, the last one read.
    std::map<int, int> numbers;
    for (const auto& entry : schedules->GetTemplateDevices(templ.id))
        numbers[entry.deviceId] = entry.deviceNumber;
    bool ok = true;
    for (const auto& [device, number] : numbers) {
        // The call stands left of && so that it runs for each device even after an earlier
        // failure, which ok still remembers.
        ok = DownHolidayInfo(&groups, static_cast<unsigned long>(device), static_cast<unsigned int>(number),
                             OperatorRight_Add) &&
             ok;
        AcsTimeZone zone;
        zone.TimeZoneID = static_cast<unsigned long>(templ.id);
        zone.strName = QString::fromStdString(templ.name);
        zone.nType = 1;
        zone.flag = 1;
        zone.nNumber = templ.number;
        AcsTimeZonePeriod period;
        LogicRecords::ULVOLogicPeriod2KWXperiod(templ.holidayPeriod, period);
        zone.periods.push_back(period);
        std::vector<AcsDownDevice> devices;
        m_gathering->GetDevice(devices, device, 0, true);
        if (devices.empty())
            continue;
        const quint32 taskId = m_tasks->AddDownRightDataTask({AcsRightDown_TimeZone, zone});
        m_currentTaskId = static_cast<int>(taskId);
        DeviceGathering::AddTaskID(devices, taskId);
        if (!m_issued->DownRightData(devices, zone, AcsRightDown_TimeZone))
            CloseUnstartedTask(taskId);
        ok = TaskIsFinished(taskId) && ok;
    }
    return ok;
}

// Starts nothing itself: it waits behind a dialog for a task that was already created and gives
// back that task's success.
bool RightManagerAnalyse::RightDataDownHolidayFromDB(unsigned long taskId)
{
    bool result = false;
    VeskGUI::VeskSingleton<VeskGUI::VeskWaitDialogWatcher>::Instance()->RunWithWaitDialog(
        this, &RightManagerAnalyse::TaskIsFinished, taskId, nullptr, m_parentWindow, &result);
    return result;
}

// ---- Exception tasks -----------------------------------------------------------------------------------------

bool RightManagerAnalyse::GetExceptionTaskBySql(const char* sql, AcsDownRightTask& task)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return ExceptionStore(m_db).ReadOne(sql, task);
}

// Always returns true; whether anything was found shows only in the list.
bool RightManagerAnalyse::GetExceptionTaskBySql(const char* sql, std::vector<AcsDownRightTask>& tasks)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    ExceptionStore(m_db).ReadAll(sql, tasks);
    return true;
}

// Called for successful tasks as well as failed ones. Object types that are not stored are skipped
// as a success. The refresh signal goes out even if saving failed, and while the lock is still
// held.
RightManagerAnalyseResult_e RightManagerAnalyse::SaveExceptionTask(const AcsDownRightTask& task)
{
    if (!ExceptionStore::IsStoredObject(task.TaskObjectType))
        return RightManagerAnalyse_Success;
    const kalp::DMutexGuard lock(m_dbMutex);
    const bool saved = ExceptionStore(m_db).Save(task);
    emit SignalRefreshException(task.TaskObjectType);
    return saved ? RightManagerAnalyse_Success : RightManagerAnalyse_Failed;
}

bool RightManagerAnalyse::ProcessDoorGroupDataBeforeCancelException(bool several,
                                                                    const std::vector<unsigned long>& groups)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return ExceptionStore(m_db).AcceptDoorGroupMarks(several, groups);
}

// An empty id list is how DownExceptionTask(int) fetches the full set to choose from, which is why
// the overload taking ids and DeleteExceptionTask return early on an empty list.
bool RightManagerAnalyse::QueryExceptionTask(const std::vector<unsigned long>& taskIds,
                                             std::vector<AcsDownRightTask>& tasks)
{
    return GetExceptionTaskBySql(ExceptionStore::SelectTasks(taskIds).toUtf8().constData(), tasks);
}

// Turns stored tasks back into requests and queues them again. The result tells whether they were
// accepted, not whether the devices took them.
bool RightManagerAnalyse::RetryExceptionTasks(const std::vector<AcsDownRightTask>& tasks, bool wait)
{
    Q_UNUSED(wait)
    bool ok = true;
    for (const AcsDownRightTask& stored : tasks) {
        // Held for the whole of one task, so that another thread's ordinary request cannot see
        // m_exceptionRun and be counted as a retry.
        const kalp::DMutexGuard lock(m_dbMutex);
        const bool wasExceptionRun = m_exceptionRun;
        m_exceptionRun = true;
        if (stored.TaskObjectType == AcsTaskObject_DoorGroup) {
            ACSRightDownInfo info;
            info.DoorGroupID = stored.TaskObjectID;
            info.nOperatorType = stored.TaskObjectOperType;
            ok = GetDoorGroupRigthDownData(info) && ok;
        } else if (ExceptionStore::IsStoredObject(stored.TaskObjectType)) {
            // A batch keeps its persons in the extend info; a single task names its person as its object.
            std::vector<unsigned long> codes = PersonQueries::ParseIds(stored.TaskExtendInfo);
            if (codes.empty())
                codes.push_back(stored.TaskObjectID);
            ok = RightDataDownPersonChange(
                     codes, static_cast<ULVOModel::RightUserOperatorType_e>(stored.TaskObjectOperType)) &&
                 ok;
        }
        // Reached after a database error too, since both request methods catch ACSSQLite3Exception
        // and return false.
        m_exceptionRun = wasExceptionRun;
    }
    return ok;
}

bool RightManagerAnalyse::DownExceptionTask(int kind, bool wait)
{
    std::vector<AcsDownRightTask> all;
    QueryExceptionTask({}, all);
    return RetryExceptionTasks(ExceptionStore::ChooseForRetry(all, kind), wait);
}

bool RightManagerAnalyse::DownExceptionTask(const std::vector<unsigned long>& taskIds, bool wait)
{
    if (taskIds.empty())
        return true;
    std::vector<AcsDownRightTask> tasks;
    QueryExceptionTask(taskIds, tasks);
    return RetryExceptionTasks(tasks, wait);
}

bool RightManagerAnalyse::DownExceptionTask(const AcsDownRightTask& task, bool wait)
{
    return RetryExceptionTasks({task}, wait);
}

bool RightManagerAnalyse::DeleteExceptionTask(const std::vector<unsigned long>& taskIds)
{
    if (taskIds.empty())
        return true;
    std::vector<AcsDownRightTask> tasks;
    // The tasks are read before their rows are deleted, because their door groups and object types
    // are needed afterwards.
    QueryExceptionTask(taskIds, tasks);
    std::vector<unsigned long> groups;
    for (const AcsDownRightTask& task : tasks) {
        if (task.TaskObjectType == AcsTaskObject_DoorGroup)
            groups.push_back(task.TaskObjectID);
    }
    bool ok = true;
    if (!groups.empty())
        ok = ProcessDoorGroupDataBeforeCancelException(groups.size() >= 2, groups);
    {
        const kalp::DMutexGuard lock(m_dbMutex);
        // Deleting stands left of &&, so it is done even if the door group marks could not be
        // accepted; the return value still reports that.
        ok = ExceptionStore(m_db).DeleteTasks(taskIds) && ok;
    }
    for (const AcsDownRightTask& task : tasks)
        emit SignalRefreshException(task.TaskObjectType);
    if (!groups.empty())
        emit SignalRefreshDoorGroup();
    return ok;
}

// Disconnecting first leaves exactly one connection however often this is called. It has to be
// called from the thread that created the timer, as a QTimer cannot be started from another one.
void RightManagerAnalyse::StartTimeRunException()
{
    if (!m_exceptionTimer)
        m_exceptionTimer = new QTimer;
    m_exceptionTimer->stop();
    disconnect(m_exceptionTimer, &QTimer::timeout, this, &RightManagerAnalyse::OnExceptionTimerRun);
    connect(m_exceptionTimer, &QTimer::timeout, this, &RightManagerAnalyse::OnExceptionTimerRun);
    m_exceptionTimer->start(kTickMs);
}

namespace {

/// The first moment at `time` of day that is not before this minute.
QDateTime NextOccurrence(const QTime& time, const QDateTime& now)
{
    // Seconds are dropped on both sides, so the current minute still counts. At 14:30:45 a time of
    // 14:30 gives today 14:30, which is already due, while 08:00 gives tomorrow.
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    QDateTime next(now.date(), QTime(time.hour(), time.minute()));
    while (next < minute)
        next = next.addDays(1);
    return next;
}

} // namespace

// Takes over the stored daily retry at start. Without a stored row the members keep their values
// and no timer is started.
void RightManagerAnalyse::LoadExceptionRunPlan()
{
    QTime time;
    bool enabled = false;
    if (!ReadExceptionTaskTimeRunInfo(time, enabled))
        return;
    m_exceptionRunTime = time;
    m_exceptionRunEnabled = enabled;
    m_nextExceptionRun = NextOccurrence(time, QDateTime::currentDateTime());
    if (enabled)
        StartTimeRunException();
}

void RightManagerAnalyse::OnExceptionTimerRun()
{
    // Unhooked while the slot works, so a tick delivered in the meantime cannot start a second
    // retry.
    disconnect(m_exceptionTimer, &QTimer::timeout, this, &RightManagerAnalyse::OnExceptionTimerRun);
    const QDateTime now = QDateTime::currentDateTime();
    // While either module is missing the due time is left as it is, so the retry is tried again on
    // later ticks.
    const bool modules = g_ModuleManager.pDeviceManager && g_ModuleManager.pJorvSdk;
    if (m_exceptionRunEnabled && modules && m_nextExceptionRun.isValid() && now >= m_nextExceptionRun) {
        // If a task is active at the due time the retry is skipped, and the next time is set
        // regardless, so it waits for the following day.
        if (!IsBusy()) {
            try {
                DownExceptionTask(10, true);
            } catch (const ACSSQLite3Exception& error) {
                KALP_LOG(Error, "exception retry: %s", error.what());
            }
        }
        // The extra minute moves past the time just handled. For 02:00 at 02:00:01, the search
        // starts at 02:01 and finds tomorrow 02:00; without it, today 02:00 would come back and
        // the retry would repeat each second of that minute.
        m_nextExceptionRun = NextOccurrence(m_exceptionRunTime, now.addSecs(60));
    }
    // When the plan was switched off the slot stays unhooked, and StartTimeRunException connects
    // it again on switching on.
    if (m_exceptionRunEnabled)
        connect(m_exceptionTimer, &QTimer::timeout, this, &RightManagerAnalyse::OnExceptionTimerRun);
}

// ---- Configuration rows --------------------------------------------------------------------------------------

bool RightManagerAnalyse::ReadRightConfigureInfo(AcsRightConfigInfo& info, AcsRightConfigureType_e type)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return RightConfigStore(m_db).Read(info, type);
}

bool RightManagerAnalyse::SaveRightConfigureInfo(const AcsRightConfigInfo& info)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return RightConfigStore(m_db).Save(info);
}

bool RightManagerAnalyse::SaveExceptionTaskTimeRunInfo(const QTime& time, bool enabled)
{
    AcsRightConfigInfo info;
    info.type = AcsRightConfigure_ExceptionRun;
    // Stored as milliseconds since midnight: 02:30 becomes 9,000,000, which
    // ReadExceptionTaskTimeRunInfo adds to 00:00 again.
    info.value = QTime(0, 0).msecsTo(time);
    info.bEnable = enabled;
    // The running plan changes only after the row is saved, so a failed save leaves the old time
    // and state in force.
    if (!SaveRightConfigureInfo(info))
        return false;
    // Has to be worked out before m_exceptionRunEnabled is overwritten. If the plan was already
    // on, its timer is running and uses the new time from its next tick.
    const bool switchedOn = enabled && !m_exceptionRunEnabled;
    m_exceptionRunEnabled = enabled;
    m_exceptionRunTime = time;
    // The next run that is still to come, so that a time of day already past today waits for tomorrow.
    m_nextExceptionRun = NextOccurrence(time, QDateTime::currentDateTime());
    if (switchedOn)
        StartTimeRunException();
    return true;
}

bool RightManagerAnalyse::ReadExceptionTaskTimeRunInfo(QTime& time, bool& enabled)
{
    AcsRightConfigInfo info;
    if (!ReadRightConfigureInfo(info, AcsRightConfigure_ExceptionRun))
        return false;
    time = QTime(0, 0).addMSecs(info.value);
    enabled = info.bEnable;
    return true;
}

bool RightManagerAnalyse::SaveDeviceTreeHideNodesInfo(ACSDeviceTreeType_e tree,
                                                      const std::map<qint64, std::set<int>>& hidden)
{
    AcsRightConfigInfo info;
    // Nothing is saved if the nodes cannot be encoded, so the earlier row stays.
    return RightConfigStore::EncodeHiddenNodes(tree, hidden, info) && SaveRightConfigureInfo(info);
}

bool RightManagerAnalyse::ReadDeviceTreeHideNodesInfo(ACSDeviceTreeType_e tree, std::map<qint64, std::set<int>>& hidden)
{
    AcsRightConfigInfo info;
    const int type = RightConfigStore::TreeConfigureType(tree);
    // A negative type means that this kind of tree has no configuration row, and it must not be
    // cast and looked up.
    if (type < 0 || !ReadRightConfigureInfo(info, static_cast<AcsRightConfigureType_e>(type)))
        return false;
    RightConfigStore::DecodeHiddenNodes(info, hidden);
    return true;
}

// ---- Failed-person pictures ----------------------------------------------------------------------------------

void RightManagerAnalyse::CopyErrorPersonPicAndShow()
{
    const QString folder = ErrorPersonPictures::Folder();
    // The folder is opened only if at least one picture was collected and the folder exists. The
    // lambda below copies the path, because it runs after this method has returned.
    if (ErrorPersonPictures::Collect(m_results->Results(), Persons(), folder) > 0 && QDir(folder).exists()) {
        // The file browser is opened from the GUI thread, whichever thread ended the run.
        QMetaObject::invokeMethod(
            this, [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }, Qt::QueuedConnection);
    }
}

} // namespace Ambrel
