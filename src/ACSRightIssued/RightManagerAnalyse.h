#pragma once

#include "ACSRightIssued/ACSSQLite3Helper.h"
#include "ACSRightIssued/AcsRightTypes.h"
#include "ACSRightIssued/RightManagerAnalyseResult.h"
#include "Common/Export.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "kalp/DMutex.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QThread;
class QTimer;

namespace ULVOLogic {
struct AcsPlanTempletInfo_t;
struct AcsTimeZonePeriod;
struct tagABLockRoute;
struct tagRepeatEnterRoute;
} // namespace ULVOLogic

namespace ULVOModel {
struct _AcsReaderInfo;
}

namespace Ambrel {

class ACSRightIssued;
class ChangeCollector;
class DeviceGathering;
class ResultRecorder;
class TableKeys;
class TaskQueue;
struct IssueItem;
struct PersonChange;

/// The access-control rights engine: turns changed persons, door groups and holidays into download tasks per device,
/// runs them one at a time on its issue thread against the device pool, and brings the rights tables in line with
/// the results. It belongs to the GUI thread, which runs its exception timer, even when another thread asks for it
/// first. Its database work is serialised by one re-entrant lock, which also guards the running tasks and the results
/// of the present run. The engine runs the entry points, timers and exception tasks itself and hands the rest to its
/// pieces: the change collection, the device gathering, the task queue and the result recorder.
class AMBREL_EXPORT RightManagerAnalyse : public QObject
{
    Q_OBJECT
public:
    /// Created on first use, with its databases open; never null.
    static RightManagerAnalyse* GetInstance();
    static void UnInstance();
    ~RightManagerAnalyse() override;

    /// Whether the owner holds a block-list card in the host's person store; false without one.
    bool checkUserInBlackList(const char* ownerId) const;
    /// Fills the reader record of a door from the data model; its first flag stays true when the door is unknown.
    bool GetDoorReaderByDoorID(qint64 doorId, ULVOModel::_AcsReaderInfo& reader);

    /// Forgets every door-group link of the department, before the department itself goes.
    RightManagerAnalyseResult_e DeleteDoorGroupDepDBByDepID(unsigned long departmentId);

    /// Queues the issue of one person's change, or of a list of persons'. False when the change could not be read;
    /// nothing is then committed.
    bool RightDataDownPersonChange(unsigned long personCode, ULVOModel::RightUserOperatorType_e kind);
    bool RightDataDownPersonChange(const std::vector<unsigned long>& personCodes,
                                   ULVOModel::RightUserOperatorType_e kind);
    bool RightDataDownVisitorChange(unsigned long personCode, ULVOModel::RightUserOperatorType_e kind);
    /// Queues the issue of a door group's members, behind a wait dialog on the parent window.
    bool RightDataDownDoorGroup(const ACSRightDownInfo& info);
    /// Waits behind a wait dialog on the parent window until the holiday task has ended; true when it succeeded.
    bool RightDataDownHolidayFromDB(unsigned long taskId);
    /// Stops the download of a running task; its final report still comes.
    void CancelDownTask(unsigned long taskId);

    /// Waits until the task has ended (24 hours at most) and removes it; true when it succeeded.
    bool TaskIsFinished(unsigned long taskId);
    /// Whether a run is queued or running.
    bool IsBusy() const;

    void SlotDownloadProgress(qint64 deviceId, int taskId, int progress, int total, QString text,
                              unsigned long doorGroupId);
    void OnAddPersonDownResult(const DownloadPersonResult& result, unsigned long taskId);
    void OnUpdatePersonDownResult(const DownloadPersonResult& result, unsigned long taskId);
    void OnDelPersonDownResult(const DownloadPersonResult& result, unsigned long taskId);

    bool GetPersonRecNo(const qint64& deviceId, AcsDownDevice& device);
    int GetTimeZoneNumberInDevice(unsigned long timeZoneId, unsigned long deviceId);
    void InitHolidayByTimeTemplateInfo(const ULVOLogic::AcsPlanTempletInfo_t& templ, AcsHolidayGroup& group);
    void DeleteSmartLockRightDate(qint64 deviceId, const QString& serialNumber, unsigned long personCode,
                                  unsigned long doorGroupId);

    bool SaveExceptionTaskTimeRunInfo(const QTime& time, bool enabled);
    bool ReadExceptionTaskTimeRunInfo(QTime& time, bool& enabled);
    bool SaveDeviceTreeHideNodesInfo(ACSDeviceTreeType_e tree, const std::map<qint64, std::set<int>>& hidden);
    bool ReadDeviceTreeHideNodesInfo(ACSDeviceTreeType_e tree, std::map<qint64, std::set<int>>& hidden);

    /// The stored exception tasks of these ids; every one when the list is empty.
    bool QueryExceptionTask(const std::vector<unsigned long>& taskIds, std::vector<AcsDownRightTask>& tasks);
    /// Re-issues the stored exception tasks: kind 10 all of them (persons first), else those of one object type.
    bool DownExceptionTask(int kind, bool wait);
    bool DownExceptionTask(const std::vector<unsigned long>& taskIds, bool wait);
    bool DownExceptionTask(const AcsDownRightTask& task, bool wait);
    /// Cancels stored exception tasks: their door groups' pending marks are accepted, then the rows go.
    bool DeleteExceptionTask(const std::vector<unsigned long>& taskIds);

    void QueryDevIDFromGroup(unsigned long doorGroupId, std::vector<qint64>& devices);
    void QueryDelDevIDFromGroup(unsigned long doorGroupId, std::vector<qint64>& devices);
    void InitDoorGroup();
    std::vector<AcsDoorGroup> DoorGroups() const;
    RightManagerAnalyseResult_e DeleteMultiCardUserGroupToUser(const std::vector<unsigned long>& personCodes,
                                                               QWidget* parent = nullptr);
    void GetDoorGroupByPersonIDFromDB(std::vector<unsigned long>& groups, unsigned long personCode);
    RightManagerAnalyseResult_e QueryUsersFromMultiCard(AcsMultiCard& rule, bool withUsers);
    unsigned long GetTableKeyValue(RightManagerTableName_e table);

    void SetParentWindow(QWidget* parent);

signals:
    void SignalRefreshPerson();
    void SignalRefreshDoorGroup();
    void SignalRefreshException(int objectType);
    void SignalRefreshSmartLockPersonInfo();
    void SignalDownloadMessage(const QString& text);
    /// Emitted on a pool thread when a task has ended, with whether it succeeded.
    void SignalTaskFinished(unsigned long taskId, bool success);

private slots:
    void OnRightDownTimerRun();
    void OnRestPersonDateTimerRun();
    void OnExceptionTimerRun();

private:
    friend struct RightManagerAnalyseTestAccess;

    RightManagerAnalyse();
    void InitDataBase();
    /// The issue, person-date and exception timers, on the GUI thread.
    void StartTimers();
    void StartTimeRunRightDown();
    void StartTimeRunException();
    void LoadExceptionRunPlan();

    // Issue runs: gather the devices, collect the rows, queue one task.
    /// Collects the persons' rows into a run; true without a run when no row concerns them.
    bool CollectPersons(const std::vector<unsigned long>& personCodes, ULVOModel::RightUserOperatorType_e kind);
    bool GetDoorGroupRigthDownData(ACSRightDownInfo& info);
    bool QueuePersonRun(const PersonChange& change, bool exceptionRun);
    bool QueueDoorGroupRun(const AcsDoorGroup& group, bool exceptionRun);
    /// Runs the collected rows as one task: queued when devices are concerned, else cleaned up as done. Without a
    /// group the run is named after its first device's.
    bool QueueRun(const IssueItem& item, std::optional<unsigned long> doorGroupId, bool exceptionRun);
    bool QueuePrepared(quint32 taskId, unsigned long doorGroupId, bool exceptionRun);
    void FinishWithoutDownload(AcsDownRightTask task, bool exceptionRun);

    // Tasks. `item` and `object` are the address of the issued record, read as `type` says.
    unsigned long AddDownRightDataTask(qint64 item, AcsRightDownType_e type);
    void GetDownRightDataTask(qint64 object, AcsRightDownType_e type, AcsDownRightTask& task);
    void CloseTask(int taskId);
    /// Closes, as failed, a task whose downloads could not start.
    void CloseUnstartedTask(quint32 taskId);
    void GetListIDData(const char* sql, QList<unsigned long>& ids);
    RightManagerAnalyseResult_e QueryTimeZoneFromDB(const char* sql, std::list<AcsTimeZone>& zones);

    // Holidays.
    bool DownHolidayInfo(std::list<AcsHolidayGroup>* groups, unsigned long deviceId, unsigned int deviceNumber,
                         OperatorRight_e kind);
    bool DownHolidayTimeZoneInfo(const ULVOLogic::AcsPlanTempletInfo_t& templ, unsigned long deviceId,
                                 unsigned long door);
    int DeleteUnUserDeviceTimeZoneAndHoliday() { return 0; }

    // Results.
    /// An add or an update: a success is stored, anything else is a failure of the task.
    void OnWritePersonDownResult(const DownloadPersonResult& result, unsigned long taskId, bool update);
    void OnPersonDownResult(const DownloadPersonResult& result);
    /// Gathers the pictures of the run's refused faces and opens their folder.
    void CopyErrorPersonPicAndShow();

    // Exception tasks.
    bool GetExceptionTaskBySql(const char* sql, AcsDownRightTask& task);
    bool GetExceptionTaskBySql(const char* sql, std::vector<AcsDownRightTask>& tasks);
    RightManagerAnalyseResult_e SaveExceptionTask(const AcsDownRightTask& task);
    bool ProcessDoorGroupDataBeforeCancelException(bool several, const std::vector<unsigned long>& groups);
    bool RetryExceptionTasks(const std::vector<AcsDownRightTask>& tasks, bool wait);

    // Configuration rows.
    bool ReadRightConfigureInfo(AcsRightConfigInfo& info, AcsRightConfigureType_e type);
    bool SaveRightConfigureInfo(const AcsRightConfigInfo& info);

    ULVOModel::ACSUserDataManager* Persons() const;

    // The pieces below share these two connections and the lock.
    ACSSQLite3DB m_db;       ///< the shared rights database
    ACSSQLite3DB m_deviceDb; ///< ACSRightDeviceDbFile.db
    mutable kalp::DMutex m_dbMutex;
    std::unique_ptr<ChangeCollector> m_changes;
    std::unique_ptr<DeviceGathering> m_gathering;
    std::unique_ptr<TaskQueue> m_tasks;
    std::unique_ptr<ResultRecorder> m_results;
    std::unique_ptr<TableKeys> m_keys;
    std::atomic<int> m_currentTaskId = 0; ///< the task that the holiday issue registered last
    std::vector<AcsDoorGroup> m_doorGroups;
    std::atomic<bool> m_stopping = false;
    bool m_exceptionRun = false; ///< set while stored exceptions are retried
    bool m_exceptionRunEnabled = false;
    QDateTime m_nextExceptionRun;
    QTime m_exceptionRunTime;
    QTimer* m_exceptionTimer = nullptr;
    QTimer* m_issueTimer = nullptr;
    QTimer* m_personDateTimer = nullptr;
    QThread* m_issueThread = nullptr;
    QPointer<QWidget> m_parentWindow;
    std::unique_ptr<ACSRightIssued> m_issued;
};

} // namespace Ambrel
