#pragma once

#include "Common/Export.h"
#include "KWX/Playback.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QDateTime;
class QMiniPlayerControl;

namespace KWX {
class IIvsDrawComponent;
class IRenderComponent;
struct RenderMsg;
} // namespace KWX

/// Plays one camera's recording on the device between two times, in the picture's own shape, with a thin progress
/// bar; a click on the picture pauses and resumes, the bar seeks. Components come from the host's module record and are
/// borrowed. GUI thread; the component callbacks only queue signals.
class AMBREL_EXPORT QMiniDevRecordPlayer : public QWidget, public KWX::IPlaybackListener
{
    Q_OBJECT

public:
    explicit QMiniDevRecordPlayer(QWidget* parent = nullptr);
    ~QMiniDevRecordPlayer() override;

    /// 0 when the record plays, -1 otherwise.
    int PlaybackRecord(QString cameraId, QDateTime start, QDateTime end);
    /// 0, or -1 without the render or playback component.
    int StopPlayback();
    static int RenderMsgCallback(int, KWX::RenderMsg* msg, void* user);

    long OnStreamRunState(int state, int, unsigned int, unsigned int, KWX::IPlaybackListener* listener) override;
    long OnDeviceFilePlayOver(unsigned int, unsigned int, KWX::IPlaybackListener*) override;
    long OnRecordTagNotify(int, int, int, int, KWX::IPlaybackListener*) override;
    long OnPlayBackFailed(unsigned int error, int, unsigned int, quint64, KWX::IPlaybackListener* listener) override;
    virtual long OnCenterNextFilePlay(unsigned int, unsigned int, quint64, KWX::IPlaybackListener*);

    bool IsPlaying() const { return m_bPlaying; }
    bool IsPaused() const { return m_bPaused; }
    bool IsFinished() const { return m_bFinished; }
    int Port() const { return m_nPort; }
    QMiniPlayerControl* ProgressBar() const { return m_pControl; }
    QWidget* VideoArea() const { return m_pVideo; }

signals:
    void SignalPictureSizeChanged(int port, int width, int height);
    void SignalStopPlay();
    void SignalRenderControlNotify(bool hold, int port);
    void SignalRenderDataOver(int port, int flag);

protected:
    void Init();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void PauseRecord(bool pause);
    int SeekToPos(float pos);
    void paintEvent(QPaintEvent* event) override;

protected slots:
    void OnRefreshPlayRate();
    void OnHandlePictureSize(int port, int width, int height);
    void OnStopPlay();
    void OnRenderControlNotify(bool hold, int port);
    void OnRenderDataOver(int port, int flag);
    void OnControlPressed();
    void OnControlDraged();
    void OnControlReleased();

private:
    /// Places the video area in the middle of the room above the bar, as large as fits with the picture's shape.
    void FitVideoArea();

    QWidget* m_pScreen; ///< The room above the bar; the video area lies in it.
    QWidget* m_pVideo;
    QMiniPlayerControl* m_pControl;
    KWX::IRenderComponent* m_pRender;
    KWX::IPlaybackComponent* m_pPlayback;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    bool m_bFinished = false;
    int m_nPort = -1;
    int m_nSession = -1;
    qint64 m_nStart = -1;
    qint64 m_nEnd = -1;
    QString m_strCameraId;
    QColor m_background{3, 19, 19};
    QPixmap m_noVideo;
    QSize m_pictureSize; ///< Of the camera's recording, once the render component has told it; empty before.
};
