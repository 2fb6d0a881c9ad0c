#pragma once

#include "ACSRightIssued/ACSRightIssued.h"
#include "ACSRightIssued/RightManagerAnalyse.h"
#include "ULVOLogic/IACSScheduleService.h"
#include "support/HostFixture.h"

#include <QUrl>

#include <map>
#include <vector>

namespace Ambrel {

/// Reaches the engine's inner operations, which a host cannot call, for the tests of each step.
struct RightManagerAnalyseTestAccess
{
    static RightManagerAnalyse& Engine() { return *RightManagerAnalyse::GetInstance(); }
    static ACSSQLite3DB& Db() { return Engine().m_db; }
    static ACSSQLite3DB& DeviceDb() { return Engine().m_deviceDb; }
    /// The downloader that the engine hands its runs to, which reports each person's result on a pool thread.
    static ACSRightIssued& Issued() { return *Engine().m_issued; }
    static std::vector<AcsDownDeviceUser>& Users() { return Engine().m_users; }
    static std::vector<AcsDownDevice>& Devices() { return Engine().m_devices; }
    static QString PendingSql() { return Engine().m_pendingSql; }
    static auto& Tasks() { return Engine().m_tasks; }
    static auto& PersonResults() { return Engine().m_personResults; }
    static auto& ResultDevices() { return Engine().m_resultDevices; }
    static void SetExceptionRun(bool on) { Engine().m_exceptionRun = on; }
    static void SetGathering(bool on) { Engine().m_gathering = on; }
    static QThread* IssueTimerThread() { return Engine().m_issueTimer->thread(); }
    static QThread* IssueThread() { return Engine().m_issueThread; }

    static bool GetChangeUser() { return Engine().GetChangeUser(); }
    static bool GetChangeUser(const std::vector<unsigned long>& ids, ULVOModel::RightUserOperatorType_e kind)
    {
        return Engine().GetChangeUser(ids, kind);
    }
    static bool GetChangeUserFromDoorGroup(unsigned long group, bool onlyChanged)
    {
        return Engine().GetChangeUserFromDoorGroup(group, onlyChanged);
    }
    static bool GetChangeUserFromDoorGroups(const std::vector<unsigned long>& groups, bool onlyChanged)
    {
        return Engine().GetChangeUserFromDoorGroup(groups, onlyChanged);
    }
    static bool GetDeviceAllUser(qint64 device) { return Engine().GetDeviceAllUser(device); }
    static bool GetChangeUserByDeviceAndPersonInfo(const std::vector<unsigned long>& devices,
                                                   const std::vector<unsigned long>& users)
    {
        return Engine().GetChangeUserByDeviceAndPersonInfo(devices, users);
    }
    static bool GetChangeUserByDeviceAndFirstCardInfo(const std::vector<qint64>& devices, unsigned long rule)
    {
        return Engine().GetChangeUserByDeviceAndFirstCardInfo(devices, rule);
    }
    static bool GetChangeUserBySql(const QString& sql, ULVOModel::RightUserOperatorType_e kind)
    {
        return Engine().GetChangeUserBySql(sql, kind);
    }
    static bool GetAllDevice(unsigned long group) { return Engine().GetAllDevice(group, 0); }
    static bool GetAllDevice() { return Engine().GetAllDevice(0); }
    static bool GetDevices(std::vector<AcsDownDevice>& out, const std::vector<qint64>& ids)
    {
        return Engine().GetDevices(out, ids, 0, true);
    }
    static bool GetChangeDevice(const std::vector<qint64>& ids) { return Engine().GetChangeDevice(ids); }
    static void FilterDevice(std::vector<AcsDownDevice>& devices, const std::vector<AcsDownDeviceUser>& users,
                             qint64 device)
    {
        Engine().filterDevice(devices, users, device);
    }
    static void GetDeviceFromDoorGroup(std::vector<AcsDownDevice>& devices, const std::vector<unsigned long>& ids)
    {
        Engine().GetDeviceFromDoorGroup(devices, ids);
    }
    static void AntiPassDoors(const AcsAntiPassBack& rule, int count, char* flags)
    {
        Engine().GeAntiPassBackUserDoorID(&rule, count, flags);
    }

    static void ToLogic(const AcsAntiPassBack& rule, ULVOLogic::tagRepeatEnterRoute& out)
    {
        Engine().TranAntiPassBackToLogicInfo(rule, out);
    }
    static void ToLogic(const AcsMultiDoorLock& rule, ULVOLogic::tagABLockRoute& out)
    {
        Engine().TranABLockRouteToLogicInfo(rule, out);
    }

    static unsigned long GetMaxValue(const QString& table, const QString& column)
    {
        return Engine().GetMaxValue(table, column);
    }
    static void SetMaxValue(const QString& table, int count) { Engine().SetMaxValue(table, count); }
    static unsigned long GetMinNoUseValue(const QString& table, const QString& column)
    {
        return Engine().GetMinNoUseValue(table, column);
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
    static bool CancelDoorGroupMarks(bool several, const QString& ids)
    {
        return Engine().ProcessDoorGroupDataBeforeCancelException(several, ids);
    }

    static AcsDownRightTask NewTask(qint64 object, AcsRightDownType_e type)
    {
        AcsDownRightTask task;
        Engine().GetDownRightDataTask(object, type, task);
        return task;
    }
    static void CleanUp(AcsDownRightTask& task, bool success) { Engine().ProcessDBDataAfterEndWork(task, success); }
    static void Result(const DownloadPersonResult& result) { Engine().OnPersonDownResult(result); }
    static void Flush() { Engine().FlushDeviceRows(); }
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
