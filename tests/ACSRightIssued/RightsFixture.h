#pragma once

#include "ACSRightIssued/ACSRightIssued.h"
#include "ACSRightIssued/RightManagerAnalyse.h"
#include "ACSRightIssued/private/ChangeCollector.h"
#include "ACSRightIssued/private/DeviceGathering.h"
#include "ACSRightIssued/private/ResultRecorder.h"
#include "ACSRightIssued/private/TableKeys.h"
#include "ACSRightIssued/private/TaskQueue.h"
#include "ULVOLogic/IACSScheduleService.h"
#include "support/HostFixture.h"

#include <QUrl>

#include <map>
#include <vector>

namespace Ambrel {

/// Reaches the engine's inner operations and pieces, which a host cannot call, for the tests of each step.
struct RightManagerAnalyseTestAccess
{
    static RightManagerAnalyse& Engine() { return *RightManagerAnalyse::GetInstance(); }
    static ACSSQLite3DB& Db() { return Engine().m_db; }
    static ACSSQLite3DB& DeviceDb() { return Engine().m_deviceDb; }
    /// The downloader that the engine hands its runs to, which reports each person's result on a pool thread.
    static ACSRightIssued& Issued() { return *Engine().m_issued; }
    static ChangeCollector& Changes() { return *Engine().m_changes; }
    static DeviceGathering& Gathering() { return *Engine().m_gathering; }
    static TaskQueue& Queue() { return *Engine().m_tasks; }
    static ResultRecorder& Recorder() { return *Engine().m_results; }
    static TableKeys& Keys() { return *Engine().m_keys; }
    static std::vector<AcsDownDeviceUser>& Users() { return Changes().Users(); }
    static std::vector<AcsDownDevice>& Devices() { return Gathering().Devices(); }
    static QString PendingSql() { return Changes().PendingSql(); }
    static std::vector<quint32> TaskIds() { return Queue().RunningIds(); }
    static const AcsDownRightTask* Task(unsigned long id) { return Queue().Find(static_cast<quint32>(id)); }
    static const auto& PersonResults() { return Recorder().Results(); }
    static const auto& ResultDevices() { return Recorder().ResultDevices(); }
    static QThread* IssueTimerThread() { return Engine().m_issueTimer->thread(); }
    static QThread* IssueThread() { return Engine().m_issueThread; }

    static bool GetChangeUserBySql(const QString& sql, ULVOModel::RightUserOperatorType_e kind)
    {
        const kalp::DMutexGuard lock(Engine().m_dbMutex);
        return Changes().GetChangeUserBySql(sql, kind);
    }

    static bool ReadConfig(AcsRightConfigInfo& info, AcsRightConfigureType_e type)
    {
        return Engine().ReadRightConfigureInfo(info, type);
    }
    static bool SaveConfig(const AcsRightConfigInfo& info) { return Engine().SaveRightConfigureInfo(info); }

    static RightManagerAnalyseResult_e SaveException(const AcsDownRightTask& task)
    {
        return Engine().SaveExceptionTask(task);
    }
    static bool ReadException(const char* sql, AcsDownRightTask& task)
    {
        return Engine().GetExceptionTaskBySql(sql, task);
    }
    static bool CancelDoorGroupMarks(const std::vector<unsigned long>& groups)
    {
        return Engine().ProcessDoorGroupDataBeforeCancelException(groups.size() >= 2, groups);
    }

    static AcsDownRightTask NewTask(qint64 object, AcsRightDownType_e type)
    {
        AcsDownRightTask task;
        Engine().GetDownRightDataTask(object, type, task);
        return task;
    }
    static void CleanUp(AcsDownRightTask& task, bool success)
    {
        Recorder().ProcessDBDataAfterEndWork(task, success, Engine().m_exceptionRun);
    }
    static void Result(const DownloadPersonResult& result) { Engine().OnPersonDownResult(result); }
    static unsigned long RegisterTask(AcsChangePersonInfo& change)
    {
        return Engine().AddDownRightDataTask(reinterpret_cast<qint64>(&change), AcsRightDown_Person);
    }
    static bool HolidayTemplate(const ULVOLogic::AcsPlanTempletInfo_t& templ, unsigned long device)
    {
        return Engine().DownHolidayTimeZoneInfo(templ, device, 0);
    }
    static bool HolidayInfo(std::list<AcsHolidayGroup>& groups, unsigned long device)
    {
        return Engine().DownHolidayInfo(&groups, device, 3, OperatorRight_Modify);
    }
};

} // namespace Ambrel

/// A person's result as a download reports it, for door group 7 and record number 40 + the person's code.
DownloadPersonResult PersonResult(quint32 person, qint64 device, int code, unsigned long task,
                                  DownloadPersonResult::Operation operation = DownloadPersonResult::Add);

/// Takes the place of the desktop's file browser: notes each folder that is opened.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;

    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

/// The rights engine on a host with simulated access controllers. Persons, door groups and marks are written to the
/// tables as the rights store writes them.
class RightsFixture : public HostFixture
{
protected:
    using Access = Ambrel::RightManagerAnalyseTestAccess;

    /// Without `startEmpty`, what an earlier process left in the data folder stays.
    explicit RightsFixture(bool startEmpty = true);
    ~RightsFixture() override;

    Ambrel::RightManagerAnalyse& Engine() { return Access::Engine(); }
    host::AccessControlModule& Controllers() { return m_host.Sdk().AccessControl(); }

    qint64 AddController(const std::string& name, int type = DeviceType::AccessController, bool online = true);
    /// A person with a card; with a picture file in the person folder when `picture` is given.
    void AddPerson(quint32 code, const QString& name, const QString& face = {}, const QString& picture = {});
    void AddDoorGroup(unsigned long group, int mark = 0, int timeZone = 0);
    void AddDoor(unsigned long group, qint64 device, int door, int mark = 1, const QString& faceDatabase = {});
    void AddMember(unsigned long group, quint32 person, int mark = 1);
    /// Persons first to first + count - 1, each an added member of the group, in two statements.
    void AddMembers(unsigned long group, quint32 first, quint32 count);
    void Exec(const QString& sql);
    /// The first column of each row.
    QStringList Column(const QString& sql);
    int Count(const QString& sql);

    /// Waits for the next task to end; its success.
    bool WaitForTask();
    /// The door mask that a controller holds for a person, up to the highest door given.
    std::string StoredMask(qint64 device, quint32 person, int doors = 8);

    QObject m_context;
    std::vector<bool> m_finished; ///< the success of each task that ended, as the GUI thread heard of it
};
