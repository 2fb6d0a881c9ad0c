/*
 * Device recordings are played by pairing a render port with a playback session, both obtained in
 * PlaybackRecord and given back in StopPlayback. Component callbacks emit signals, and the slots
 * drop those whose port is no longer the current one. A timer turns the port's play time into a
 * bar position. A seek closes the session and opens a new one from the chosen time, so camera and
 * span outlive StopPlayback. Pause state, finished state and port are shared by the timer, the
 * clicks and the bar.
 */
#include "AlarmCtrl/AlarmViews/QMiniDevRecordPlayer.h"

#include "AlarmCtrl/AlarmViews/QMiniPlayerControl.h"
#include "AlarmCtrl/AlarmViews/private/IvsOverlayBinding.h"
#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "KWX/Render.h"
#include "Playback/DeviceRecordSession.h"
#include "UICommonMdl/CommonFun.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kRefreshMs = 20;
constexpr long kPlaybackRight = 64;
constexpr int kTextRows = 12;

void Notify(const QString& text)
{
    g_ModuleManager.AddNotification({}, text, NotificationType::Text);
}

QPixmap NoVideo()
{
    return QPixmap(UICommonMdl::CommonFun::GetSkinPath("Ambrel", "") + "win_novideo.png");
}

} // namespace

// m_pScreen is declared before m_pVideo in the class, so it already exists when it becomes the
// parent of the video area.
QMiniDevRecordPlayer::QMiniDevRecordPlayer(QWidget* parent)
    : QWidget(parent)
    , m_pScreen(new QWidget(this))
    , m_pVideo(new QWidget(m_pScreen))
    , m_pControl(new QMiniPlayerControl(this))
    , m_pRender(g_ModuleManager.pRenderModule)
    , m_pPlayback(g_ModuleManager.pPlaybackModule)
{
    m_pVideo->setObjectName("wndVideo");
    // A native window gives the video area its own handle, which PlaybackRecord passes on as the
    // render target.
    m_pVideo->setAttribute(Qt::WA_NativeWindow);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The picture keeps its shape: the video area is fitted into the room above the bar, which shows the player's
    // own ground beside it.
    m_pScreen->setObjectName("wndScreen");
    column->addWidget(m_pScreen, 0);
    column->addWidget(m_pControl, 0);
    m_pScreen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pScreen->installEventFilter(this);
    m_noVideo = NoVideo();
    Init();
}

QMiniDevRecordPlayer::~QMiniDevRecordPlayer()
{
    // Removing waits for a running callback, so none reaches a half-destroyed player.
    if (m_pPlayback)
        m_pPlayback->RemoveListener(this);
    StopPlayback();
    if (m_pRender)
        m_pRender->RemoveRenderMsgCallback(&QMiniDevRecordPlayer::RenderMsgCallback, this);
}

void QMiniDevRecordPlayer::Init()
{
    // The timer runs for the player's whole life; OnRefreshPlayRate itself returns while nothing
    // plays or the playback is paused.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &QMiniDevRecordPlayer::OnRefreshPlayRate);
    timer->start(kRefreshMs);
    if (m_pRender)
        m_pRender->SetRenderMsgCallback(&QMiniDevRecordPlayer::RenderMsgCallback, this);
    connect(this, &QMiniDevRecordPlayer::SignalPictureSizeChanged, this, &QMiniDevRecordPlayer::OnHandlePictureSize);
    m_pVideo->installEventFilter(this);
    if (m_pPlayback)
        m_pPlayback->AddListener(this, false);
    connect(m_pControl, &QMiniPlayerControl::SignalStart, this, &QMiniDevRecordPlayer::OnControlPressed);
    connect(m_pControl, &QMiniPlayerControl::SignalValueChanged, this, &QMiniDevRecordPlayer::OnControlDraged);
    connect(m_pControl, &QMiniPlayerControl::SignalEnd, this, &QMiniDevRecordPlayer::OnControlReleased);
    // Queued even when emitted on the GUI thread, so StopPlayback does not run inside the
    // component callback that reported the failure.
    connect(this, &QMiniDevRecordPlayer::SignalStopPlay, this, &QMiniDevRecordPlayer::OnStopPlay, Qt::QueuedConnection);
    connect(this, &QMiniDevRecordPlayer::SignalRenderControlNotify, this, &QMiniDevRecordPlayer::OnRenderControlNotify,
            Qt::QueuedConnection);
    connect(this, &QMiniDevRecordPlayer::SignalRenderDataOver, this, &QMiniDevRecordPlayer::OnRenderDataOver,
            Qt::QueuedConnection);
}

int QMiniDevRecordPlayer::PlaybackRecord(QString cameraId, QDateTime start, QDateTime end)
{
    // The right is checked before anything is stopped, so a denied request leaves the current
    // playback running. Past this point the old playback ends even if the new request is then
    // refused.
    if (!QCommon::CheckChannelRight(cameraId.toUtf8().constData(), kPlaybackRight)) {
        Notify(tr("You do not have the channel right."));
        return -1;
    }
    StopPlayback();
    if (!m_pRender || !m_pPlayback || !start.isValid() || !end.isValid() || start >= end)
        return -1;
    // Another camera's picture may have another shape; until it is told, the picture fills the room.
    if (cameraId != m_strCameraId && !m_pictureSize.isEmpty()) {
        m_pictureSize = QSize();
        FitVideoArea();
    }
    const auto ids = Ambrel::DeviceRecord::FindChannel(g_ModuleManager.pDeviceManager, cameraId);
    if (!ids)
        return -1;
    const QByteArray channel = Ambrel::ChannelId::PlaybackText(cameraId, ids->first, ids->second).toUtf8();
    KWX::IIvsDrawComponent* draw = g_ModuleManager.pIvsDrawModule;
    const KWX::WindowHandle window = m_pVideo->winId();
    // Open yields either a Refusal or a Session. The lambda is handed the render port, which the
    // overlay needs for binding and which is not yet in m_nPort at that time.
    const auto opened =
        Ambrel::DeviceRecord::Open(*m_pPlayback, *m_pRender, this, channel, quint64(start.toSecsSinceEpoch()),
                                   quint64(end.toSecsSinceEpoch()), window, [&](int port) {
                                       if (draw && Ambrel::IvsOverlayBinding::Wanted())
                                           Ambrel::IvsOverlayBinding::Bind(*draw, *m_pRender, port, window);
                                   });
    if (const auto* refusal = std::get_if<Ambrel::DeviceRecord::Refusal>(&opened)) {
        if (*refusal == Ambrel::DeviceRecord::Refusal::NotFound) {
            static const QString notFound = tr("Record is not found.");
            Notify(notFound);
        }
        return -1;
    }
    const auto session = std::get<Ambrel::DeviceRecord::Session>(opened);
    // Members change only after a successful open. A refused request therefore keeps the earlier
    // camera and span, from which SeekToPos can still try again.
    m_strCameraId = cameraId;
    m_nStart = start.toSecsSinceEpoch();
    m_nEnd = end.toSecsSinceEpoch();
    m_nPort = session.port;
    m_nSession = session.session;
    m_bPlaying = true;
    m_bPaused = false;
    Ambrel::IvsOverlayBinding::Switch(draw, m_nPort, true);
    return 0;
}

// Gives back what PlaybackRecord obtained and returns 0 at once when nothing plays, so repeated
// calls do no harm. Camera, span and picture size stay for a later seek. m_bFinished is not
// touched here; OnRefreshPlayRate clears it once the play time lies inside the span.
int QMiniDevRecordPlayer::StopPlayback()
{
    if (!m_pRender || !m_pPlayback)
        return -1;
    if (!m_bPlaying)
        return 0;
    // Port and session numbers are reset only after these calls, since each of them needs one of
    // the two.
    m_pRender->StopPlay(m_nPort);
    m_pRender->CloseStream(m_nPort);
    m_pPlayback->ClosePlayback(m_nSession);
    Ambrel::IvsOverlayBinding::Switch(g_ModuleManager.pIvsDrawModule, m_nPort, false);
    Ambrel::IvsOverlayBinding::Unbind(g_ModuleManager.pIvsDrawModule, m_nPort);
    m_nPort = -1;
    m_nSession = -1;
    m_bPlaying = false;
    m_bPaused = false;
    return 0;
}

// Maps the port's play time in seconds to the bar's 0 to 1 range. With a span from 1000 to 1600
// and a play time of 1150, the position is 150 / 600 = 0.25. An empty span gives 0.
void QMiniDevRecordPlayer::OnRefreshPlayRate()
{
    if (!m_bPlaying || !m_pRender || m_bPaused)
        return;
    const qint64 shown = m_pRender->GetPlayTime(m_nPort);
    // Subtracted before the division: a float cannot tell two seconds of this century apart.
    const float position = m_nEnd > m_nStart ? float(shown - m_nStart) / float(m_nEnd - m_nStart) : 0.0f;
    // A play time before the start of the span gives a negative position, which is shown as 0.
    if (position < 0) {
        m_pControl->SetValue(0);
    } else if (position < 1) {
        m_bFinished = false;
        m_pControl->SetValue(position);
    } else {
        // The pause must come before m_bFinished is set, because PauseRecord ignores calls on a
        // finished record. The pause also keeps later ticks from getting this far.
        PauseRecord(true);
        m_bFinished = true;
        m_pControl->SetValue(position);
    }
}

// Once the record is finished, both pausing and resuming are ignored, so a click on the picture
// then has no effect; a seek starts the playback again.
void QMiniDevRecordPlayer::PauseRecord(bool pause)
{
    if (!m_bPlaying || !m_pRender || m_bFinished)
        return;
    m_bPaused = pause;
    if (pause)
        m_pRender->PausePort(m_nPort);
    else
        m_pRender->ResumePort(m_nPort);
}

// Reopens the record from a fraction of the whole span up to its unchanged end. With a span from
// 1000 to 1600, a pos of 0.25 asks for 1150 to 1600. Returns what PlaybackRecord returns, or -1 if
// no record was ever opened.
int QMiniDevRecordPlayer::SeekToPos(float pos)
{
    if (m_strCameraId.isEmpty())
        return -1;
    // Stopped here already, so a seek ends the running playback even when PlaybackRecord then
    // denies the right.
    if (m_bPlaying)
        StopPlayback();
    // PlaybackRecord overwrites m_nStart with the seek time on success. Without the saved value,
    // the bar would jump back to 0 after each seek, and the time before the seek point could no
    // longer be reached.
    const qint64 firstStart = m_nStart;
    const qint64 start = m_nStart + qint64(float(m_nEnd - m_nStart) * pos);
    const int result =
        PlaybackRecord(m_strCameraId, QDateTime::fromSecsSinceEpoch(start), QDateTime::fromSecsSinceEpoch(m_nEnd));
    // The bar stays relative to the whole span first asked for.
    m_nStart = firstStart;
    return result;
}

bool QMiniDevRecordPlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pScreen && event->type() == QEvent::Resize)
        FitVideoArea();
    if (watched == m_pVideo && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_bPlaying && m_pRender)
        PauseRecord(!m_bPaused);
    return QWidget::eventFilter(watched, event);
}

// Draws the ground, the placeholder picture and the request text in this order, each over the
// last. They show wherever the child widgets do not cover the player.
void QMiniDevRecordPlayer::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setPen(m_background);
    painter.setBrush(m_background);
    painter.drawRect(rect());
    if (m_noVideo.isNull())
        m_noVideo = NoVideo();
    painter.drawPixmap((width() - m_noVideo.width()) / 2, (height() - m_noVideo.height()) / 2, m_noVideo);
    QFont font = this->font();
    // The font grows with the player: a height of 240 gives 20 points. The lower bound of 1 is
    // needed because QFont does not accept a point size of 0.
    font.setPointSize(std::max(1, height() / kTextRows));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, tr("Video playback requesting..."));
    QWidget::paintEvent(event);
}

// The message may come from a port that has since been closed, so port and playing state are
// compared first. Empty sizes are dropped and the last known shape stays.
void QMiniDevRecordPlayer::OnHandlePictureSize(int port, int width, int height)
{
    if (port != m_nPort || !m_bPlaying || width < 1 || height < 1)
        return;
    m_pictureSize = QSize(width, height);
    FitVideoArea();
}

// Runs on each resize of the room and each change of the picture size. A 1920x1080 picture in a
// room of 800x600 is fitted to 800x450 and placed at (0, 75).
void QMiniDevRecordPlayer::FitVideoArea()
{
    const QSize room = m_pScreen->size();
    const QSize fitted = m_pictureSize.isEmpty() ? room : m_pictureSize.scaled(room, Qt::KeepAspectRatio);
    m_pVideo->setGeometry(
        QRect(QPoint((room.width() - fitted.width()) / 2, (room.height() - fitted.height()) / 2), fitted));
}

void QMiniDevRecordPlayer::OnStopPlay()
{
    Notify(tr("Open record failed."));
    StopPlayback();
}

// Carries the render port's flow control over to the device session: hold stops the incoming
// stream, otherwise it goes on at speed 1.0. m_bPaused stays as it is, because this is not the
// user's pause and the bar must keep following the picture.
void QMiniDevRecordPlayer::OnRenderControlNotify(bool hold, int port)
{
    if (port != m_nPort || !m_bPlaying || !m_pPlayback)
        return;
    if (hold)
        m_pPlayback->PauseStream(m_nSession);
    else
        m_pPlayback->ResumeStream(m_nSession, 1.0);
}

void QMiniDevRecordPlayer::OnRenderDataOver(int port, int flag)
{
    if (flag == KWX::RenderMsg::kPlayedToEnd && port == m_nPort && m_bPlaying)
        StopPlayback();
}

// Pausing also stops OnRefreshPlayRate from moving the bar while the user holds it.
void QMiniDevRecordPlayer::OnControlPressed()
{
    PauseRecord(true);
}

// Nothing happens during the drag, since each seek opens a new session; the final position is used
// on release.
void QMiniDevRecordPlayer::OnControlDraged() {}

void QMiniDevRecordPlayer::OnControlReleased()
{
    // Does nothing when no playback runs or the record is finished; SeekToPos can reopen the
    // record in both cases.
    PauseRecord(false);
    SeekToPos(m_pControl->Value());
}

// `user` is the player registered in Init. Only message fields are read and signals emitted here;
// checking the port against the player's state is left to the slots.
int QMiniDevRecordPlayer::RenderMsgCallback(int, KWX::RenderMsg* msg, void* user)
{
    if (!msg || !user)
        return -1;
    if (msg->msgClass != KWX::RenderMsg::Notice)
        return 0;
    auto* self = static_cast<QMiniDevRecordPlayer*>(user);
    switch (msg->type) {
    case KWX::RenderMsg::FlowControl:
        emit self->SignalRenderControlNotify(msg->flag, msg->port);
        break;
    case KWX::RenderMsg::DataOver:
        emit self->SignalRenderDataOver(msg->port, msg->value);
        break;
    case KWX::RenderMsg::PictureSize:
        emit self->SignalPictureSizeChanged(msg->port, msg->width, msg->height);
        break;
    default:
        break;
    }
    return 0;
}

long QMiniDevRecordPlayer::OnStreamRunState(int state, int, unsigned int, unsigned int,
                                            KWX::IPlaybackListener* listener)
{
    // Reports that name another listener are ignored, as is state 0.
    if (listener == this && state != 0)
        emit SignalStopPlay();
    return 0;
}

// The end of a record is taken from the play time in OnRefreshPlayRate and from the render
// component's DataOver message instead.
long QMiniDevRecordPlayer::OnDeviceFilePlayOver(unsigned int, unsigned int, KWX::IPlaybackListener*)
{
    return 0;
}

long QMiniDevRecordPlayer::OnRecordTagNotify(int, int, int, int, KWX::IPlaybackListener*)
{
    return 0;
}

long QMiniDevRecordPlayer::OnPlayBackFailed(unsigned int error, int, unsigned int, quint64,
                                            KWX::IPlaybackListener* listener)
{
    if (listener == this && error != 0)
        emit SignalStopPlay();
    return 0;
}

long QMiniDevRecordPlayer::OnCenterNextFilePlay(unsigned int, unsigned int, quint64, KWX::IPlaybackListener*)
{
    return 0;
}
