#pragma once

#include "ACSRightIssued/AcsRightTypes.h"
#include "kalp/DMutex.h"

#include <map>
#include <set>
#include <vector>

namespace Ambrel {

class ACSSQLite3DB;
class RightManagerAnalyse;
class TaskQueue;

/// What a run's downloads reported, person by person: the per-device person table that mirrors what each device
/// holds, the failure code of every person on every device, the failure lines of the running task and the smart-lock
/// rows. When the run ends it brings the rights tables in line with those results. Called on the download pool threads
/// under the engine's lock, which every member takes; it uses only the engine's public operations and signals.
class ResultRecorder
{
public:
    /// Person code -> device -> the last code that mattered (0 success).
    using PersonResults = std::map<quint32, std::map<qint64, int>>;

    ResultRecorder(ACSSQLite3DB& db, ACSSQLite3DB& deviceDb, kalp::DMutex& lock, TaskQueue& tasks,
                   RightManagerAnalyse& engine);

    void InsertPersonInfoRefDevice(const DownloadPersonResult& result);
    /// Rewrites the stored row's door right and record number; a person whose row went missing is stored again.
    void UpdatePersonInfoRefDevice(const DownloadPersonResult& result);
    /// One person, or for person code 0 and a clear code every row of that message type of the device.
    void DeletePersonInfoRefDevice(const DownloadPersonResult& result);
    /// A failure line for the running task and the code for the person on the device; nothing for a success code or
    /// a task that no longer runs.
    void SetPersonDownFailureResult(const DownloadPersonResult& result, unsigned long taskId);
    void UpdateSmartLockDevicePersonRight(const DownloadPersonResult& result, int status, const QString& errorInfo);
    void DeleteSmartLockRightDate(qint64 deviceId, const QString& serialNumber, unsigned long personCode,
                                  unsigned long doorGroupId);
    /// Writes the person rows that wait for their batch.
    void FlushDeviceRows();
    /// A device that reported in this run.
    void NoteDevice(qint64 deviceId);

    /// The after-issue clean-up of the task's rows, by this run's results; the task's fail type becomes 1 or 2.
    void ProcessDBDataAfterEndWork(AcsDownRightTask& task, bool success, bool exceptionRun);
    /// Forgets the run's results.
    void Clear();

    const PersonResults& Results() const { return m_personResults; }
    const std::set<qint64>& ResultDevices() const { return m_resultDevices; }

private:
    void NoteSuccess(const DownloadPersonResult& result);
    /// A stored row to add, or to update in place, with the next batch.
    void QueueDeviceRow(const DownloadPersonResult& result, bool update);

    ACSSQLite3DB& m_db;
    ACSSQLite3DB& m_deviceDb;
    kalp::DMutex& m_lock;
    TaskQueue& m_tasks;
    RightManagerAnalyse& m_engine;
    PersonResults m_personResults;
    std::set<qint64> m_resultDevices;
    struct DeviceRow
    {
        DownloadPersonResult result;
        bool update = false;
    };
    std::vector<DeviceRow> m_pendingDeviceRows;
};

} // namespace Ambrel
