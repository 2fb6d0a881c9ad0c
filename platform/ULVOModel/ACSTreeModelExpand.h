#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace ULVOModel {

/// One sub-controller of a central access controller.
struct AcsSubControlInfo
{
    int index = 0;
    QString name;
};

/// What an access-control device can do, as the device tree knows it.
struct AcsDeviceTraits
{
    bool firstChipBsc = false;
    bool inExpandList = false;
    bool facePhoto = false;
    bool faceData = false;
    std::array<bool, 4> capabilities = {};
    std::array<int, 2> capabilityNumbers = {};
    /// Its records come newest first, so the first one older than a window ends the device's records.
    bool firstVelkChip = false;
    /// Every door of the device is two-way.
    bool bidirection = false;
    /// The doors of a listed device that are two-way.
    std::vector<int> bidirectionDoors = {};
    /// The sub-controllers of a central controller, which keep their logs while they cannot reach it.
    std::vector<AcsSubControlInfo> subControls = {};
};

/// The access-control device tree's knowledge of each device. A device it was not told of can do nothing special.
/// Callable from any thread; it lives on the thread that made it, and synchronises sub-controllers on a thread of its
/// own, which its destructor joins.
class ACSTreeModelExpand : public QObject
{
    Q_OBJECT
public:
    /// Brings a sub-controller's offline logs into its central controller; true when they all came. Runs on the sync
    /// thread.
    using SubControlLogSync = std::function<bool(qint64 deviceId, int subIndex)>;

    ACSTreeModelExpand();
    ~ACSTreeModelExpand() override;

    void SetTraits(qint64 deviceId, const AcsDeviceTraits& traits);
    AcsDeviceTraits Traits(qint64 deviceId) const;

    bool IsFirstChipBsc(qint64 deviceId) const { return Traits(deviceId).firstChipBsc; }
    bool DeviceIsInExpandList(qint64 deviceId) const { return Traits(deviceId).inExpandList; }
    bool IsSupportFacePhoto(qint64 deviceId) const { return Traits(deviceId).facePhoto; }
    bool IsSupportFaceData(qint64 deviceId) const { return Traits(deviceId).faceData; }
    bool IsFirstVELKOrVEMKChip(qint64 deviceId) const { return Traits(deviceId).firstVelkChip; }
    bool IsBidirectionDevice(qint64 deviceId) const { return Traits(deviceId).bidirection; }
    bool SubControlIsBidirection(qint64 deviceId, int door) const;

    /// How sub-controllers are reached. Set before the first sync.
    void SetSubControlLogSync(SubControlLogSync sync);
    static constexpr int kSyncStarted = 0;
    static constexpr int kCannotSync = -1;
    static constexpr int kSyncRunning = -2;
    /// kSyncStarted once the sync of the device's sub-controllers has begun: each of them then ends with
    /// SignalStopSyncSubOfflineLog, and the device with SignalSyncSubOfflineLogFinshed, both from the sync thread.
    /// kCannotSync for a device without sub-controllers or without a way to reach them; kSyncRunning while the
    /// device's sync runs, whose signals are still to come.
    int SyncSubControlRecord(qint64 deviceId);
    /// False when the device has no sub-controller of that index.
    bool GetSubControlInfo(qint64 deviceId, int subIndex, AcsSubControlInfo& info) const;

signals:
    void SignalStopSyncSubOfflineLog(int64_t deviceId, int subIndex, bool ok);
    void SignalSyncSubOfflineLogFinshed(int64_t deviceId);

private:
    void RunSyncs();

    mutable std::shared_mutex m_mutex;
    std::map<qint64, AcsDeviceTraits> m_traits;

    std::mutex m_syncMutex;
    std::condition_variable m_syncQueued;
    SubControlLogSync m_sync;
    std::deque<qint64> m_syncQueue;
    std::set<qint64> m_syncing; ///< Queued or running.
    bool m_stopping = false;
    std::thread m_syncThread;
};

} // namespace ULVOModel
