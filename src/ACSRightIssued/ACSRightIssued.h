#pragma once

#include "ACSRightIssued/AcsRightTypes.h"
#include "Common/Export.h"

#include <QObject>

#include <functional>
#include <mutex>

#include <list>
#include <memory>
#include <vector>

class QThreadPool;

namespace JorvSdk {
class IJORVSDKAccessControl;
}

namespace Ambrel {

namespace detail {
struct DownloadRun;
}

/// Pushes rights to access-control devices: one job per device record, at most six at once, on a pool of its own so
/// that callers waiting on the global pool can never fill it. Its signals are emitted on the pool threads. Each run
/// reports every device as it finishes and then exactly one final progress (device 0, progress = total), also after
/// a cancel. Created and destroyed on one thread; the destructor cancels and waits for every job.
class AMBREL_EXPORT ACSRightIssued : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxThreads = 6;
    /// Sent for every person of a device that could not be reached.
    static constexpr int kDeviceOffline = 9;
    /// Sent above the device's codes when it answered with something that is no failure code.
    static constexpr int kSendFailure = 8;

    /// The SDK is borrowed; without it nothing can start.
    explicit ACSRightIssued(JorvSdk::IJORVSDKAccessControl* sdk, QObject* parent = nullptr);
    ~ACSRightIssued() override;

    /// Sends each device the persons of the door groups it holds. False when nothing could start.
    bool DownRightPersons(const std::vector<AcsDownDevice>& devices, const std::vector<AcsDownDeviceUser>& users,
                          quint32 taskId, unsigned long doorGroupId);
    /// Holiday groups (type 14) to every device. False when nothing could start.
    bool DownRightDataList(const std::vector<AcsDownDevice>& devices, const std::list<AcsHolidayGroup>& items,
                           int type);
    /// A time zone (type 15) to every device. False when nothing could start.
    bool DownRightData(const std::vector<AcsDownDevice>& devices, const AcsTimeZone& item, int type);

    /// Jobs of the task that have not begun do nothing; a running one stops after its present person.
    void CancelTask(quint32 taskId);
    /// Returns when every job has ended.
    void WaitForDone();

signals:
    void SignalDownloadProgress(const DownloadPersonProgress& progress);
    void SignalPersonDownResult(const DownloadPersonResult& result);
    void SignalDownloadMessage(const QString& text);

private:
    using DeviceJob = std::function<QString(const AcsDownDevice&, detail::DownloadRun&)>;
    bool Start(const std::vector<AcsDownDevice>& devices, quint32 taskId, unsigned long doorGroupId, DeviceJob job);
    QString SendPersons(const AcsDownDevice& device, const std::vector<AcsDownDeviceUser>& users,
                        detail::DownloadRun& run);

    JorvSdk::IJORVSDKAccessControl* m_sdk;
    std::unique_ptr<QThreadPool> m_pool;
    std::mutex m_runsMutex;
    std::vector<std::shared_ptr<detail::DownloadRun>> m_runs;
};

} // namespace Ambrel
