#pragma once

#include "Common/Export.h"
#include "JorvSdk/MediaFunction.h"
#include "KWX/PicAccess.h"
#include "KWX/Playback.h"

#include <QDateTime>
#include <QMutex>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class QTimer;

namespace JorvSdk {
class IJORVSDKRecord;
struct JORVSDKCBMessage;
struct QueryRecordMsg;
} // namespace JorvSdk

namespace KWX {
class IDownloadComponent;
class IRenderComponent;
struct RenderMsg;
} // namespace KWX

namespace Ambrel {

class CInterfaceSetManager;
class QDownloadSetting;
class QPlaybackPlayerControl;
class RecordDownload;

/// An embeddable player of one recording at a time: a device record of one channel between two times, streamed by
/// the playback component, or a local record file; with a progress bar that seeks where it is released, and the
/// download of the device record being played.
///
/// GUI thread, except the component callbacks, which only copy and queue. Components are borrowed; the player owns
/// its bar, its download dialog and the download's file.
class AMBREL_EXPORT QRecordPlayer : public QWidget, public KWX::IPlaybackListener, public KWX::IPicAccessListener
{
    Q_OBJECT
public:
    enum Source
    {
        DeviceRecord = 0,
        LocalFile = 1,
    };

    explicit QRecordPlayer(QWidget* parent = nullptr);
    ~QRecordPlayer() override;

    /// Takes the components; call it before Init. Without a registry they come from the host's module set.
    void SetLogical(CInterfaceSetManager* registry);
    void Init();

    /// 0 once the record plays; -1 without components, for an empty range, an unknown channel or no record. The
    /// component is asked 10 s beyond the end, so that a device's last picture arrives, unless SetExactEnd says
    /// otherwise. The bar spans the whole range until SetProgressSpan narrows it.
    int PlaybackDevRecord(QString cameraId, QDateTime start, QDateTime end);
    /// Asks the component for the range alone from the next playback on, so that nothing past the end shows, paused,
    /// stepping or at any speed: for a range that ends where other pictures begin, as a day ends at midnight.
    void SetExactEnd(bool exact);
    /// The part of the device record played that the bar shows and seeks in, such as the one recording of a longer
    /// range that shows now; it holds across the bar's seeks, until the next playback from outside. A span that is
    /// empty or that ends past the range is the whole range.
    void SetProgressSpan(const QDateTime& from, const QDateTime& to);
    /// 0 once the file plays; -1 without components or when it cannot be opened.
    int PlaybackLocalRecord(QString path);
    /// 0; -1 while a download runs, which the user is told.
    int PauseWndRecord(bool pause);
    /// 0; -1 without the render or the playback component.
    int StopPlayback();
    /// 0 once what plays goes at `speed` times the recording's pace (the rates of the play tool bar, 1/8 to 8); the
    /// speed stays for what plays next, and seeks. -1 for another rate, or while a download runs.
    int SetPlaySpeed(double speed);
    double GetPlaySpeed() const { return m_speed; }
    /// The time of the device record's picture shown; invalid before its first picture and for a local file.
    QDateTime GetPlayTime() const;
    /// 0 once the next picture shows, held there (paused); -1 while nothing plays, after the end, or while a download
    /// runs.
    int StepFrame();

    /// Asks for the folder and starts the download of the device record last played.
    void OpenDownloadDlg();
    /// True while a download runs.
    bool GetDownloadState();
    /// From now on the player drops the record query answers and download data that arrive.
    void SetClose();

    static int fJorvSdkMsgCallBack(int, JorvSdk::JORVSDKCBMessage* message, void* user);
    static int RealDataCallback(unsigned int downloadId, JorvSdk::jorvsdk_media_func_e function, const char*, int,
                                char* data, int length, void* user);
    /// 0 once the estimate is taken or the answer reports a failure; -1 for another channel's answer.
    int OnDealWithResponse(int, JorvSdk::QueryRecordMsg* message);
    unsigned int NetTime2Time(KWX::tagKIV_NET_TIME& time);
    static int RenderMsgCallback(int, KWX::RenderMsg* message, void* user);

    long OnStreamRunState(int state, int, unsigned int, unsigned int, KWX::IPlaybackListener* listener) override;
    long OnDeviceFilePlayOver(unsigned int, unsigned int, KWX::IPlaybackListener*) override;
    long OnRecordTagNotify(int, int, int, int, KWX::IPlaybackListener*) override;
    long OnPlayBackFailed(unsigned int error, int, unsigned int, quint64 session,
                          KWX::IPlaybackListener* listener) override;
    virtual long OnCenterNextFilePlay(unsigned int, unsigned int, quint64, KWX::IPlaybackListener*);

    int OnCaptureResult(int, KWX::PicCapRetInfo*) override;
    int OnMultiCaptureResult(int, KWX::PicAccess_Ret_e, const std::vector<KWX::PicCaptureInfo>&) override;
    int OnSavePicResult() override;

signals:
    void SignalPictureSizeChanged(int port, int width, int height);
    /// The user's pause and resume, and every stop. The end of the record comes as SignalPlayFinish as well.
    void SignalPlayPause(bool paused);
    void SignalStopPlay();
    void SignalRenderControlNotify(bool hold, int port);
    void SignalRenderDataOver(int port, int state);
    void SignalNoRecord();
    /// Once for each playback that reaches the end of its record or its data, after the player has stopped there.
    void SignalPlayFinish(bool finished);
    void SignalDownloadProcess(int percent);
    void SignalControlStatus(bool enable);
    /// A seek with the bar found nothing recorded from the time on: the player has stopped, and SignalNoRecord
    /// follows.
    void SignalSeekRefused(const QDateTime& at);

protected slots:
    void OnControlStatus(bool enable);
    void OnRefreshPlayRate();
    void OnHandlePictureSize(int, int, int);
    void OnStopPlay();
    void OnRenderControlNotify(bool hold, int port);
    void OnRenderDataOver(int port, int state);
    void OnDownloadRecord();
    void OnControlPressed();
    void OnControlDraged();
    void OnControlReleased();
    /// A chunk of the running download; length 0 ends it.
    void DownloadRecordData(const char* channelId, char* data, int length);
    QString ConvertRecFormatToQString(int format);
    std::string ConvertTime(qint64 seconds);

protected:
    void PauseRecord(bool pause);
    int SeekToPos(float position);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Stops the download of the component, ignoring what it still sends.
    void StopDownload(int next);
    /// A chunk of the download `id`, or of the running one.
    void TakeChunk(std::optional<int> id, const char* data, int length);
    /// Tells the user, and stops the component's download `id` when it still runs.
    void DownloadFailed(const QString& path, std::optional<int> id);
    QString ComponentChannel() const;
    void ShowBusy();
    /// Gives the video area the picture's shape, centred on the black screen.
    void FitVideoArea();
    /// The speed chosen, on the port just opened.
    void ApplySpeed();

    QDownloadSetting* m_downloadDialog;
    QWidget* m_screen; ///< Black where the picture leaves room.
    QWidget* m_videoArea;
    QPlaybackPlayerControl* m_progress;
    KWX::IRenderComponent* m_render = nullptr;
    KWX::IPlaybackComponent* m_playback = nullptr;
    KWX::IDownloadComponent* m_downloadModule = nullptr;
    KWX::IPicAccessComponent* m_picAccess = nullptr;
    JorvSdk::IJORVSDKRecord* m_recordModule = nullptr;
    bool m_playing = false;
    bool m_paused = false;
    bool m_finished = false;
    bool m_exactEnd = false;
    double m_speed = 1;
    QSize m_pictureSize; ///< Of the last picture shown; empty before any.
    int m_port = 0;
    int m_session = 0;
    /// `m_session` for the media threads, which tell its failures from those of a download.
    std::atomic<int> m_playingSession{-1};
    quint64 m_start = 0;
    quint64 m_end = 0;
    /// What the bar spans, in seconds since 1970; both 0 for the whole range.
    quint64 m_spanFrom = 0;
    quint64 m_spanTo = 0;
    QString m_currentChannel;
    qint64 m_deviceId = 0;
    int m_channel = 0;
    int m_source = DeviceRecord;
    QString m_localPath;
    CInterfaceSetManager* m_registry = nullptr;
    QString m_downloadFolder;
    int m_downloadFormat = 0;
    QTimer* m_refresh = nullptr;
    std::unique_ptr<RecordDownload> m_download;
    /// This player's own: whether arriving answers and data are taken.
    std::atomic<bool> m_callbacksEnabled{false};
    /// The component form of the channel, for the SDK thread's answers.
    mutable QMutex m_channelLock;
    QString m_componentChannel;
};

} // namespace Ambrel
