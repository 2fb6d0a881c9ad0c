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
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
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
class AfterIssueCleanup;

/// The access-control rights engine: turns changed persons, door groups and holidays into download tasks per device,
/// runs them one at a time on its issue thread against the device pool, and brings the rights tables in line with
/// the results. It belongs to the GUI thread, which runs its exception timer, even when another thread asks for it
/// first. Its database work is serialised by
/// one re-entrant lock, which also guards the running tasks and the results of the present run.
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
    /// An add or an update: a success is stored by `store`, anything else is a failure of the task.
    void OnWritePersonDownResult(const DownloadPersonResult& result, unsigned long taskId,
                                 void (RightManagerAnalyse::*store)(const DownloadPersonResult&));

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
    friend class AfterIssueCleanup;

    /// A task ready to download, with the devices and person rows it carries.
    struct QueuedRun
    {
        quint32 taskId = 0;
        unsigned long doorGroupId = 0;
        bool exceptionRun = false;
        std::vector<AcsDownDevice> devices;
        std::vector<AcsDownDeviceUser> users;
    };

    RightManagerAnalyse();
    void InitDataBase();
    /// The issue, person-date and exception timers, on the GUI thread.
    void StartTimers();
    void StartTimeRunRightDown();
    void StartTimeRunException();
    void LoadExceptionRunPlan();

    // Change collection.
    bool GetChangeUser();
    bool GetChangeUser(unsigned long userId, ULVOModel::RightUserOperatorType_e kind);
    bool GetChangeUser(const std::vector<unsigned long>& userIds, ULVOModel::RightUserOperatorType_e kind);
    bool GetChangeUserFromDoorGroup(unsigned long doorGroupId, bool onlyChanged);
    bool GetChangeUserFromDoorGroup(const std::vector<unsigned long>& doorGroupIds, bool onlyChanged);
    bool GetDeviceAllUser(qint64 deviceId);
    bool GetChangeUserByDeviceAndPersonInfo(const std::vector<unsigned long>& deviceIds,
                                            const std::vector<unsigned long>& userIds);
    bool GetChangeUserByPersonAndDoorGroupInfo(const std::vector<unsigned long>& userIds, unsigned long doorGroupId);
    bool GetChangeUserByDeviceAndDoorGroupInfo(const std::vector<qint64>& deviceIds, unsigned long doorGroupId);
    bool GetChangeUserByDeviceAndFirstCardInfo(const std::vector<qint64>& deviceIds, unsigned long firstEnterId);
    bool GetChangeUserByDeviceAndAntiPassUserInfo(const std::vector<qint64>& deviceIds, unsigned long antiPassId);
    /// The members of a rule (its id in `membership`'s %1) whose door group has a door on a listed device.
    bool CollectRuleMembersOnDevices(unsigned long ruleId, const std::vector<qint64>& deviceIds,
                                     const QString& membership);
    bool GetChangeUserBySql(QString sql, ULVOModel::RightUserOperatorType_e kind);
    bool QueryValue(const QString& sql, QString& first, QString& second);
    bool NotifyQueryPersonFinsh();

    // Device gathering.
    bool GetAllDevice(int mode);
    bool GetAllDevice(unsigned long doorGroupId, int mode);
    bool GetDevices(std::vector<AcsDownDevice>& out, std::vector<qint64> deviceIds, int mode, bool readRecordNumbers);
    bool GetDevice(std::vector<AcsDownDevice>& out, qint64 deviceId, int mode, bool readRecordNumbers);
    bool GetChangeDevice(const std::vector<qint64>& changedDeviceIds);
    bool GetDeviceRightInfo(const QMap<qint64, AcsDownDevice*>* devices);
    void GetDeviceFromDoorGroup(std::vector<AcsDownDevice>& devices, const std::vector<unsigned long>& doorGroupIds);
    void ResetDownDeviceClearStatus(std::vector<AcsDownDevice>& devices, bool clear);
    void GeAntiPassBackUserDoorID(const AcsAntiPassBack* rule, int doorCount, char* doorFlags);
    void filterDevice(std::vector<AcsDownDevice>& devices, const std::vector<AcsDownDeviceUser>& users,
                      qint64 deviceId);
    void correctDeviceDoorGroupID(std::vector<AcsDownDevice>& devices, const std::vector<AcsDownDeviceUser>& users);
    void AddTaskID(std::vector<AcsDownDevice>& devices, std::vector<AcsDownDeviceUser>& users, int taskId);
    void AddTaskID(std::vector<AcsDownDevice>& devices, int taskId);
    /// Which gathering builds a record: only a listed device carries its name, only a gathered one the capability
    /// numbers.
    enum class DeviceForm
    {
        Listed,
        Gathered,
        Changed,
    };
    bool SetUpDevice(qint64 deviceId, int mode, bool readRecordNumbers, DeviceForm form, AcsDownDevice& device);
    void FillSchedules(AcsDownDevice& device);
    void FillLiveGroupMasks(std::vector<AcsDownDevice>& devices);
    /// Applies every door row to the record that `recordOf` gives for its device and group (none: skipped).
    void ReadDoorRows(const std::function<AcsDownDevice*(qint64, unsigned long)>& recordOf);
    void AppendGathered(const std::vector<const AcsDownDevice*>& devices);

    // Tasks.
    unsigned long AddDownRightDataTask(qint64 item, AcsRightDownType_e type);
    void GetDownRightDataTask(qint64 object, AcsRightDownType_e type, AcsDownRightTask& task);
    void CloseTask(int taskId);
    /// Closes, as failed, a task whose downloads could not start.
    void CloseUnstartedTask(quint32 taskId);
    void GetListIDData(const char* sql, QList<unsigned long>& ids);
    RightManagerAnalyseResult_e QueryTimeZoneFromDB(const char* sql, std::list<AcsTimeZone>& zones);
    void TranAntiPassBackToLogicInfo(const AcsAntiPassBack& rule, ULVOLogic::tagRepeatEnterRoute& out);
    void TranABLockRouteToLogicInfo(const AcsMultiDoorLock& rule, ULVOLogic::tagABLockRoute& out);
    void ULVOLogicPeriod2KWXperiod(const ULVOLogic::AcsTimeZonePeriod& from, AcsTimeZonePeriod& to);
    bool GetDoorGroupRigthDownData(ACSRightDownInfo& info);
    /// Runs the prepared collection as one task: queued when devices are concerned, else cleaned up as done.
    bool QueuePersonRun(const AcsChangePersonInfo& change, bool exceptionRun);
    bool QueueDoorGroupRun(const AcsDoorGroup& group, bool exceptionRun);
    bool QueuePrepared(quint32 taskId, unsigned long doorGroupId, bool exceptionRun);
    void FinishWithoutDownload(AcsDownRightTask task, bool exceptionRun);

    // Holidays.
    bool DownHolidayInfo(std::list<AcsHolidayGroup>* groups, unsigned long deviceId, unsigned int deviceNumber,
                         OperatorRight_e kind);
    bool DownHolidayTimeZoneInfo(const ULVOLogic::AcsPlanTempletInfo_t& templ, unsigned long deviceId,
                                 unsigned long door);
    int DeleteUnUserDeviceTimeZoneAndHoliday() { return 0; }

    // Keys.
    unsigned long GetMaxValue(QString table, QString column);
    void SetMaxValue(QString table, int count);
    unsigned long GetMinNoUseValue(QString table, QString column);

    // Results.
    void InsertPersonInfoRefDevice(const DownloadPersonResult& result);
    void UpdatePersonInfoRefDevice(const DownloadPersonResult& result);
    void DeletePersonInfoRefDevice(const DownloadPersonResult& result);
    void SetPersonDownFailureResult(const DownloadPersonResult& result, unsigned long taskId);
    void UpdateSmartLockDevicePersonRight(const DownloadPersonResult& result, int status, const QString& errorInfo);
    void NoteSuccess(const DownloadPersonResult& result);
    void OnPersonDownResult(const DownloadPersonResult& result);
    void FlushDeviceRows();

    // Clean-up after a task.
    void ProcessDBDataAfterEndWork(AcsDownRightTask& task, bool success);

    // Failed-person pictures.
    void CopyErrorPersonPicAndShow();
    void CopyPersonPicToTargetDir(const ULVOModel::_PERSON& person, const QString& targetDir);
    void CopyFileW(const QString& source, const QString& target);

    // Exception tasks.
    bool GetExceptionTaskBySql(const char* sql, AcsDownRightTask& task);
    bool GetExceptionTaskBySql(const char* sql, std::vector<AcsDownRightTask>& tasks);
    RightManagerAnalyseResult_e SaveExceptionTask(const AcsDownRightTask& task);
    bool ProcessDoorGroupDataBeforeCancelException(bool several, const QString& ids);
    bool RetryExceptionTasks(const std::vector<AcsDownRightTask>& tasks, bool wait);

    // Configuration rows.
    bool ReadRightConfigureInfo(AcsRightConfigInfo& info, AcsRightConfigureType_e type);
    bool SaveRightConfigureInfo(const AcsRightConfigInfo& info);

    ULVOModel::ACSUserDataManager* Persons() const;

    ACSSQLite3DB m_db;       ///< the shared rights database
    ACSSQLite3DB m_deviceDb; ///< ACSRightDeviceDbFile.db
    mutable kalp::DMutex m_dbMutex;
    std::vector<AcsDownDevice> m_devices;
    std::vector<AcsDownDeviceUser> m_users;
    QString m_pendingSql;
    int m_pendingKind = ULVOModel::RightUser_Modify;
    std::map<quint32, AcsDownRightTask> m_tasks;
    quint32 m_taskCounter = 1;
    std::atomic<int> m_currentTaskId = 0; ///< the task that the holiday issue registered last
    std::map<QString, unsigned long> m_keyCache;
    std::map<quint32, std::map<qint64, int>> m_personResults;
    std::set<qint64> m_resultDevices;
    std::vector<DownloadPersonResult> m_pendingDeviceRows;
    std::vector<AcsDoorGroup> m_doorGroups;
    std::deque<QueuedRun> m_queue;
    std::map<quint32, bool> m_exceptionTasks; ///< the running tasks that retry stored exceptions
    std::atomic<bool> m_stopping = false;
    bool m_gathering = false;
    bool m_exceptionRun = false;
    bool m_startFailed = false;
    bool m_busy = false;
    bool m_exceptionRunEnabled = false;
    QDateTime m_nextExceptionRun;
    QTime m_exceptionRunTime;
    std::mutex m_finishMutex;
    std::condition_variable m_finished;
    QTimer* m_exceptionTimer = nullptr;
    QTimer* m_issueTimer = nullptr;
    QTimer* m_personDateTimer = nullptr;
    QThread* m_issueThread = nullptr;
    QPointer<QWidget> m_parentWindow;
    std::unique_ptr<ACSRightIssued> m_issued;
};

} // namespace Ambrel
