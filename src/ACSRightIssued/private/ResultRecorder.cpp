#include "ACSRightIssued/private/ResultRecorder.h"

#include "ACSRightIssued/ACSSQLite3Helper.h"
#include "ACSRightIssued/RightManagerAnalyse.h"
#include "ACSRightIssued/private/AfterIssueCleanup.h"
#include "ACSRightIssued/private/FailureReasons.h"
#include "ACSRightIssued/private/TaskQueue.h"
#include "Common/LocalTime.h"
#include "Common/ModuleManager.h"
#include "Common/Sqlite.h"
#include "ULVOLogic/IDeviceManager.h"
#include "kalp/DMutex.h"
#include "kalp/Log.h"

#include <sqlite3.h>

namespace Ambrel {

namespace {

constexpr size_t kFlushRows = 512;

QString Quoted(const QString& text)
{
    return QString(text).replace(QLatin1Char('\''), QStringLiteral("''"));
}

/// The statement that a smart-lock row was written with, values in place, for the log.
QString SmartLockStatement(bool update, const DownloadPersonResult& result, const QString& now, int status,
                           const QString& errorInfo)
{
    const QByteArray serial = Quoted(result.serialNumber).toUtf8();
    const QByteArray error = Quoted(errorInfo).toUtf8();
    const QByteArray time = now.toUtf8();
    if (update)
        return QString::asprintf("UPDATE SMARTLOCK_DEVICE_PERSION SET StatusTime = '%s', Status = %d, ErrorInfo = '%s' "
                                 "WHERE DeviceID = %lld AND  SN = '%s' AND  UserCode = %d AND DoorGroupID = %u ;",
                                 time.constData(), status, error.constData(), static_cast<long long>(result.deviceId),
                                 serial.constData(), static_cast<int>(result.personCode),
                                 static_cast<unsigned>(result.doorGroupId));
    return QString::asprintf(
        "INSERT INTO SMARTLOCK_DEVICE_PERSION (DeviceID,SN,UserCode,DoorGroupID,StatusTime,Status,"
        "ErrorInfo) VALUES(%lld,'%s',%lu,%lu,'%s',%d,'%s');",
        static_cast<long long>(result.deviceId), serial.constData(), static_cast<unsigned long>(result.personCode),
        static_cast<unsigned long>(result.doorGroupId), time.constData(), status, error.constData());
}

} // namespace

ResultRecorder::ResultRecorder(ACSSQLite3DB& db, ACSSQLite3DB& deviceDb, kalp::DMutex& lock, TaskQueue& tasks,
                               RightManagerAnalyse& engine)
    : m_db(db)
    , m_deviceDb(deviceDb)
    , m_lock(lock)
    , m_tasks(tasks)
    , m_engine(engine)
{}

void ResultRecorder::ProcessDBDataAfterEndWork(AcsDownRightTask& task, bool success, bool exceptionRun)
{
    const kalp::DMutexGuard lock(m_lock);
    AfterIssueCleanup(m_db, m_engine, {m_personResults, m_resultDevices, exceptionRun}).Run(task, success);
}

void ResultRecorder::NoteDevice(qint64 deviceId)
{
    const kalp::DMutexGuard lock(m_lock);
    m_resultDevices.insert(deviceId);
}

void ResultRecorder::Clear()
{
    const kalp::DMutexGuard lock(m_lock);
    m_personResults.clear();
    m_resultDevices.clear();
}

void ResultRecorder::NoteSuccess(const DownloadPersonResult& result)
{
    // A failure on this device earlier in the run is kept.
    if (m_personResults[result.personCode].emplace(result.deviceId, 0).second && result.personCode != 0 &&
        g_ModuleManager.pACSUserDataManager)
        g_ModuleManager.pACSUserDataManager->RemovePersonDownStatus(
            {result.personCode, result.doorGroupId, result.deviceId, 0});
    m_resultDevices.insert(result.deviceId);
}

// Rows are written in batches: a run of thousands of persons must not cost a transaction for each.
void ResultRecorder::QueueDeviceRow(const DownloadPersonResult& result, bool update)
{
    const kalp::DMutexGuard lock(m_lock);
    m_pendingDeviceRows.push_back({result, update});
    if (m_pendingDeviceRows.size() >= kFlushRows)
        FlushDeviceRows();
    NoteSuccess(result);
}

void ResultRecorder::InsertPersonInfoRefDevice(const DownloadPersonResult& result)
{
    QueueDeviceRow(result, false);
}

void ResultRecorder::UpdatePersonInfoRefDevice(const DownloadPersonResult& result)
{
    QueueDeviceRow(result, true);
}

void ResultRecorder::DeletePersonInfoRefDevice(const DownloadPersonResult& result)
{
    const kalp::DMutexGuard lock(m_lock);
    FlushDeviceRows();
    int failed = 0;
    if (result.personCode != 0 || result.resultCode < 2) {
        failed =
            m_deviceDb.execDML("DELETE FROM ACS_DEVICE_PERSION WHERE DeviceID = ? AND UserCode = ? AND MsgType = ?",
                               result.deviceId, result.personCode, result.resultCode);
    } else {
        const int messageType = result.resultCode == 2 ? 0 : result.resultCode == 3 ? 1 : 2;
        failed = m_deviceDb.execDML("DELETE FROM ACS_DEVICE_PERSION WHERE DeviceID = ? AND MsgType = ?",
                                    result.deviceId, messageType);
    }
    if (failed)
        KALP_LOG(Trace, "DeletePersonInfoRefDevice error");
    NoteSuccess(result);
}

void ResultRecorder::FlushDeviceRows()
{
    const kalp::DMutexGuard lock(m_lock);
    if (m_pendingDeviceRows.empty() || !m_deviceDb.isOpen())
        return;
    Common::SqliteTransaction transaction(m_deviceDb.handle());
    ACSSQLite3Statement insert = m_deviceDb.compileStatement(
        "INSERT OR REPLACE INTO ACS_DEVICE_PERSION (DeviceID, UserCode, MsgType, DoorRight, DeviceRecNo) VALUES(?, ?, "
        "?, ?, ?)");
    ACSSQLite3Statement update =
        m_deviceDb.compileStatement("UPDATE ACS_DEVICE_PERSION SET DoorRight = ?, DeviceRecNo = ? WHERE DeviceID = ? "
                                    "AND UserCode = ? AND MsgType = ?");
    const auto store = [&](const DownloadPersonResult& row) {
        if (insert.bind(row.deviceId, row.personCode, row.resultCode, row.doorRight, row.recordNumber).execDML() != 0)
            KALP_LOG(Trace, "InsertPersonInfoRefDevice error");
    };
    for (const auto& [row, isUpdate] : m_pendingDeviceRows) {
        if (!isUpdate) {
            store(row);
        } else if (update.bind(row.doorRight, row.recordNumber, row.deviceId, row.personCode, row.resultCode)
                       .execDML() != 0) {
            KALP_LOG(Trace, "UpdatePersonInfoRefDevice error");
        } else if (sqlite3_changes(m_deviceDb.handle()) == 0) {
            // A person whose row went missing is stored again, so that its record number is not lost.
            store(row);
        }
    }
    if (!transaction.Commit())
        KALP_LOG(Trace, "InsertPersonInfoRefDevice error");
    m_pendingDeviceRows.clear();
}

void ResultRecorder::SetPersonDownFailureResult(const DownloadPersonResult& result, unsigned long taskId)
{
    const kalp::DMutexGuard lock(m_lock);
    constexpr int kFirstFailure = 4;
    AcsDownRightTask* task = m_tasks.Running(static_cast<quint32>(taskId));
    if (result.resultCode < kFirstFailure || !task)
        return;
    QString deviceName = QString::number(result.deviceId);
    ULVOLogic::DeviceInfo info;
    if (g_ModuleManager.pDeviceManager && g_ModuleManager.pDeviceManager->GetDeviceInfo(result.deviceId, info) == 0)
        deviceName = QString::fromStdString(info.name);
    ULVOModel::_PERSON person;
    if (g_ModuleManager.pACSUserDataManager)
        g_ModuleManager.pACSUserDataManager->GetPersonByID(result.personCode, person, true);
    task->AppendFailureInfo(
        QStringLiteral("%1:%2(%3)")
            .arg(deviceName, FailureReason(result.resultCode, ReasonUse::FailureLine), person.strName));
    m_personResults[result.personCode][result.deviceId] = result.resultCode;
    m_resultDevices.insert(result.deviceId);
    // The data model keeps which device a person's rights did not reach, so that the device's door marks wait.
    if (g_ModuleManager.pACSUserDataManager)
        g_ModuleManager.pACSUserDataManager->AddPersonDownStatus(
            {result.personCode, result.doorGroupId, result.deviceId, result.resultCode});
}

void ResultRecorder::UpdateSmartLockDevicePersonRight(const DownloadPersonResult& result, int status,
                                                      const QString& errorInfo)
{
    constexpr int kRightRemoved = 6;
    const kalp::DMutexGuard lock(m_lock);
    if (result.serialNumber.isEmpty())
        return;
    const QString now = QDateTime::currentDateTime().toString(Common::kLocalTimeFormat);
    ACSSQLite3Query existing = m_deviceDb.execQuery(
        "SELECT ID FROM SMARTLOCK_DEVICE_PERSION WHERE DeviceID = ? AND SN = ? AND UserCode = ? AND DoorGroupID = ?",
        result.deviceId, result.serialNumber, result.personCode, result.doorGroupId);
    const bool found = !existing.eof();
    existing.finalize();
    const int failed =
        found ? m_deviceDb.execDML("UPDATE SMARTLOCK_DEVICE_PERSION SET StatusTime = ?, Status = ?, ErrorInfo = ? "
                                   "WHERE DeviceID = ? AND SN = ? AND UserCode = ? AND DoorGroupID = ?",
                                   now, status, errorInfo, result.deviceId, result.serialNumber, result.personCode,
                                   result.doorGroupId)
              : m_deviceDb.execDML("INSERT INTO SMARTLOCK_DEVICE_PERSION (DeviceID,SN,UserCode,DoorGroupID,StatusTime,"
                                   "Status,ErrorInfo) VALUES(?, ?, ?, ?, ?, ?, ?)",
                                   result.deviceId, result.serialNumber, result.personCode, result.doorGroupId, now,
                                   status, errorInfo);
    if (failed)
        KALP_LOG(Error, "UpdateSmartLockDevicePersonRight sql = %s",
                 qUtf8Printable(SmartLockStatement(found, result, now, status, errorInfo)));
    if (status == kRightRemoved)
        DeleteSmartLockRightDate(result.deviceId, result.serialNumber, result.personCode, result.doorGroupId);
    emit m_engine.SignalRefreshSmartLockPersonInfo();
}

void ResultRecorder::DeleteSmartLockRightDate(qint64 deviceId, const QString& serialNumber, unsigned long personCode,
                                              unsigned long doorGroupId)
{
    const kalp::DMutexGuard lock(m_lock);
    m_deviceDb.execDML("DELETE FROM SMARTLOCK_DEVICE_PERSION WHERE DeviceID = ? AND SN = ? AND UserCode = ? AND "
                       "DoorGroupID = ?",
                       deviceId, serialNumber, static_cast<qint64>(personCode), static_cast<qint64>(doorGroupId));
}

} // namespace Ambrel
