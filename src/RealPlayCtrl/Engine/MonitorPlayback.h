#pragma once

#include "Common/Export.h"
#include "ULVOLogic/Events.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <string>

namespace Ambrel {

/// Knows which channels are busy with playback work, so that two kinds of it do not run on one channel at once.
/// Channels are camera ids. It lives until the last live engine goes. GUI thread only, but for the observer's calls.
class AMBREL_EXPORT MonitorPlayback : public QObject, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT

public:
    enum Status : int
    {
        Idle = 0,
        ExportingPlayback = 1,
        ExportingDownload = 2,
        InstantReplay = 3
    };

    static MonitorPlayback* GetInstance();
    static void UnInstance();

    void SetPlaybackCameraStatus(const std::string& channel, int state);
    void SetInstantReplayStatus(const std::string& channel, int state);
    /// Forgets one channel or, for a bare device id, all channels of that device.
    void OnRemoveDevice(const std::string& key);

    /// A busy channel also shows the reason as a notice.
    bool IsPlaybackUse(const std::string& channel) const;
    bool IsInstantReplayUse(const std::string& channel) const;

    /// Gives 0 for a channel that does not begin with a number.
    static bool getDevUniqueIDByCameraID(const std::string& channel, qint64* deviceId);

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent*) override { return 0; }

signals:
    void sgnDelDevResponse(int result, int64_t deviceId);

public slots:
    void OnDealWithDelDevResponse(int result, int64_t deviceId);

private:
    using StatusTable = std::map<std::string, int>;

    MonitorPlayback();
    ~MonitorPlayback() override;

    void ForgetDevice(qint64 deviceId);

    static MonitorPlayback* s_instance;

    ULVOLogic::IEventSource* m_devices;
    StatusTable m_playback;
    StatusTable m_instantReplay;
};

} // namespace Ambrel
