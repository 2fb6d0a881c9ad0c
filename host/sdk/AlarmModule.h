#pragma once

#include "JorvSdk/IJORVSDKAlarm.h"
#include "host/sdk/SdkModule.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace host {

class AlarmLogStore;

/// The alarm module of the host's SDK. A report injected from any thread is numbered, offered to the filter, stored
/// in the alarm log when the filter keeps it, and then handed to every message callback, all on the module's thread
/// and in the order of injection.
class AlarmModule : public SdkModule<JorvSdk::IJORVSDKAlarm>
{
public:
    /// What a device sends: the report's head and the bytes that its pointers would lend.
    struct Report
    {
        JorvSdk::ADSReportAlarmMsg head;
        QByteArray detail;  ///< Null for none.
        QByteArray picture; ///< Null for none.
        QByteArray basePicture;
    };

    /// Unique ids are reserved in blocks in `idFile`, so that none repeats after a restart.
    explicit AlarmModule(QString idFile);
    ~AlarmModule() override;

    /// The alarm log is borrowed; null stores nothing.
    void SetAlarmLog(AlarmLogStore* log);

    /// Reports queued and not yet handled, beyond which `Inject` waits: a device that sends faster than its alarms
    /// are taken is held back, as its connection would be.
    static constexpr int kMostQueued = 20000;

    /// Queues the report and returns the unique id that it gets. A negative length in the head is kept, as a faulty
    /// device might send it; otherwise the lengths are those of the bytes. Waits while `kMostQueued` reports wait.
    int Inject(Report report);
    /// Reports, as the device would, that a device went offline ("Device Offline"; its return comes as a connection
    /// notice of the device-manager module), and that a camera's video was lost or runs again ("IPC Offline",
    /// beginning and ending). Each change of a camera is reported once, however many of its streams tell of it.
    void ReportDeviceOffline(qint64 deviceId);
    void ReportCameraConnection(const std::string& cameraId, bool connected);

    /// Asks the AI handler about the alarm on the module's thread, and returns its answer and the paths it wrote.
    bool InjectAi(JorvSdk::tagAiAlarmInfo& alarm);

    void SetAlarmFilter(JorvSdk::AlarmFilter filter, JorvSdk::AiAlarmHandler aiHandler) override;
    bool SaveAlarmReport(const JorvSdk::ADSReportAlarmMsg* report) override;
    int GetNewUniqueId() override;
    int QueryRecentIvsAlarm(const char (*cameraIds)[kCameraIdSize], int count, int most) override;
    int QueryRecentIvsFace(const char (*cameraIds)[kCameraIdSize], int count, int most) override;

    /// Names a device for the recent-alarm answers; without one the device's number is its name.
    void SetDeviceNamer(std::function<QString(qint64 deviceId)> namer);

    /// Reports the module holds memory for, queued or kept for the next ones: as many as were ever queued at once.
    int ReportBuffers() const;

private:
    void Handle(Report& report);
    int QueryRecent(const char (*cameraIds)[kCameraIdSize], int count, int most, bool faces);
    bool Store(const JorvSdk::ADSReportAlarmMsg& report, bool timeIsLocal);

    /// Held during every call of the filter, so that replacing it waits for a running call.
    std::mutex m_filterMutex;
    JorvSdk::AlarmFilter m_filter = nullptr;
    JorvSdk::AiAlarmHandler m_aiHandler = nullptr;

    std::mutex m_namerMutex;
    std::function<QString(qint64)> m_namer;

    std::mutex m_logMutex;
    AlarmLogStore* m_log = nullptr;

    mutable std::mutex m_queuedMutex;
    std::condition_variable m_room;
    int m_queued = 0;
    /// Every report buffer made, and those free for the next report: a report is made where the device's thread
    /// injects it, so without them a flood would leave each reporting thread's heap as large as the most reports it
    /// ever had queued, and several threads that take turns would hold the queue several times over. The buffers are
    /// as many as were ever queued at once, and are kept.
    std::vector<std::unique_ptr<Report>> m_reportBuffers;
    std::vector<Report*> m_spareReports;
    int m_waiting = 0;
    bool m_stopping = false;

    std::mutex m_lostMutex;
    std::set<std::string> m_lostCameras;

    std::mutex m_idMutex;
    QString m_idFile;
    int m_nextId = 0;
    int m_reservedEnd = 0;
};

} // namespace host
