/*
 * Plays a device's record or a local file on a render port, moves the progress bar from a timer
 * and downloads the range being played. SetLogical fetches the modules and must come before Init,
 * which registers the callbacks and connects the signals; playback follows. Render messages arrive
 * in a callback that passes them on as signals, and the slots that receive a port compare it with
 * the current one, so a late message of a closed playback is dropped. A seek in a device record
 * closes the playback and opens a new one from the chosen second, while a file is moved within its
 * port.
 */
#include "Playback/QRecordPlayer.h"

#include "Common/ChannelId.h"
#include "Common/FileUtil.h"
#include "Common/InterfaceSetManager.h"
#include "Common/ModuleManager.h"
#include "JorvSdk/IJORVSDKRecord.h"
#include "KWX/Render.h"
#include "Playback/DeviceRecordSession.h"
#include "Playback/PlaySpeed.h"
#include "Playback/QDownloadSetting.h"
#include "Playback/QPlaybackPlayerControl.h"
#include "Playback/private/PictureFit.h"
#include "Playback/private/RecordDownload.h"
#include "ULVOLogic/IDeviceManager.h"
#include "VeskGUI/VeskMessageBox.h"
#include "VeskGUI/VeskMessageNotify.h"
#include "kalp/Log.h"

#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace Ambrel {

namespace {

constexpr int kRefreshMs = 20;
constexpr int kProvider = 1;
constexpr int kRecordKind = 1;
/// Requests run this long past the asked end, so that the last seconds are delivered.
constexpr quint64 kEndMargin = Ambrel::DeviceRecord::kEndMargin;
constexpr int kDownloadAllTypes = 0;

VeskGUI::VeskMessageNotify* Notifier()
{
    return VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance();
}

ULVOLogic::IDeviceManager* DeviceManager(const CInterfaceSetManager* registry)
{
    return registry ? registry->GetDeviceManager() : g_ModuleManager.pDeviceManager;
}

} // namespace

QRecordPlayer::QRecordPlayer(QWidget* parent)
    : QWidget(parent)
    , m_downloadDialog(new QDownloadSetting(this))
    , m_screen(new QWidget(this))
    , m_videoArea(new QWidget(m_screen))
    , m_progress(new QPlaybackPlayerControl(this))
    , m_download(std::make_unique<RecordDownload>())
{
    setUpdatesEnabled(true);
    setAttribute(Qt::WA_Mapped);
    m_videoArea->setObjectName("videoArea");
    m_screen->setObjectName("videoScreen");
    m_screen->setAutoFillBackground(true);
    m_screen->setPalette(QPalette(Qt::black, Qt::black));
    m_screen->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_screen, 1);
    layout->addWidget(m_progress);
    m_downloadDialog->hide();
    m_downloadDialog->SetPlayerMode(0);
}

QRecordPlayer::~QRecordPlayer()
{
    // The listener is taken off first, so that a failure reported during the stops below no longer
    // asks for this player.
    if (m_playback)
        m_playback->RemoveListener(this);
    StopDownload(RecordDownload::Closing);
    StopPlayback();
    if (m_render)
        m_render->RemoveRenderMsgCallback(RenderMsgCallback, this);
    if (m_recordModule)
        m_recordModule->RemoveMessageCallback(fJorvSdkMsgCallBack, this);
    // Deleting a child takes it out of its parent's list, so QWidget's destructor does not delete
    // the dialog again.
    delete m_downloadDialog;
}

void QRecordPlayer::SetLogical(CInterfaceSetManager* registry)
{
    m_registry = registry;
    if (registry) {
        m_playback = registry->GetPlaybackModule();
        m_render = registry->GetRenderModule();
        m_picAccess = registry->GetPicAccessModule();
        m_downloadModule = registry->GetDownloadModule();
        m_recordModule = JorvSdk::FindModule<JorvSdk::IJORVSDKRecord>(registry->GetJorvSdk());
    } else {
        m_playback = g_ModuleManager.pPlaybackModule;
        m_render = g_ModuleManager.pRenderModule;
        m_picAccess = g_ModuleManager.pPicAccessModule;
        m_downloadModule = g_ModuleManager.pDownloadModule;
    }
    if (m_recordModule)
        m_recordModule->AddMessageCallback(fJorvSdkMsgCallBack, this);
}

// Runs once, after SetLogical: a null module is skipped without a word, and a second run would add
// another timer and double the bar's connections.
void QRecordPlayer::Init()
{
    m_refresh = new QTimer(this);
    connect(m_refresh, &QTimer::timeout, this, &QRecordPlayer::OnRefreshPlayRate);
    m_refresh->start(kRefreshMs);
    if (m_render)
        m_render->SetRenderMsgCallback(RenderMsgCallback, this);
    disconnect(this, &QRecordPlayer::SignalPictureSizeChanged, this, &QRecordPlayer::OnHandlePictureSize);
    connect(this, &QRecordPlayer::SignalPictureSizeChanged, this, &QRecordPlayer::OnHandlePictureSize);
    m_videoArea->installEventFilter(this);
    if (m_playback)
        m_playback->AddListener(this, false);

    connect(m_progress, &QPlaybackPlayerControl::SignalStart, this, &QRecordPlayer::OnControlPressed);
    connect(m_progress, &QPlaybackPlayerControl::SignalValueChanged, this, &QRecordPlayer::OnControlDraged);
    connect(m_progress, &QPlaybackPlayerControl::SignalEnd, this, &QRecordPlayer::OnControlReleased);
    // Queued, so the slots run from the GUI thread's event loop and not inside the component
    // callback that emits. They may close the very port or session the callback speaks of.
    connect(this, &QRecordPlayer::SignalStopPlay, this, &QRecordPlayer::OnStopPlay, Qt::QueuedConnection);
    connect(this, &QRecordPlayer::SignalRenderControlNotify, this, &QRecordPlayer::OnRenderControlNotify,
            Qt::QueuedConnection);
    connect(this, &QRecordPlayer::SignalRenderDataOver, this, &QRecordPlayer::OnRenderDataOver, Qt::QueuedConnection);
    connect(this, &QRecordPlayer::SignalControlStatus, this, &QRecordPlayer::OnControlStatus);
}

QString QRecordPlayer::ComponentChannel() const
{
    // The query answer reads the text in a component callback while a new playback may replace it,
    // so it is copied under the lock.
    const QMutexLocker lock(&m_channelLock);
    return m_componentChannel;
}

int QRecordPlayer::PlaybackDevRecord(QString cameraId, QDateTime start, QDateTime end)
{
    // What played is closed first, while the source still says what it was.
    StopPlayback();
    // A running download would go on filling a file named for the previous record.
    StopDownload(RecordDownload::None);
    m_source = DeviceRecord;
    m_progress->show();
    if (!m_render || !m_playback || !start.isValid() || !end.isValid() || start >= end)
        return -1;

    const auto ids = DeviceRecord::FindChannel(DeviceManager(m_registry), cameraId);
    if (!ids)
        return -1;

    m_currentChannel = cameraId;
    m_deviceId = ids->first;
    m_channel = ids->second;
    const QString componentForm = Ambrel::ChannelId::PlaybackText(cameraId, ids->first, ids->second);
    {
        const QMutexLocker lock(&m_channelLock);
        m_componentChannel = componentForm;
    }
    // Cleared before the query below is sent, so that an estimate it brings is set after the
    // reset.
    m_download->Reset();
    m_callbacksEnabled = true;

    const quint64 startSeconds = quint64(start.toSecsSinceEpoch());
    const quint64 endSeconds = quint64(end.toSecsSinceEpoch());
    const QByteArray channel = componentForm.toUtf8();
    // The answer comes to fJorvSdkMsgCallBack and gives the size estimate for a later download.
    // The query covers the same extra margin as the download request does.
    if (m_recordModule)
        m_recordModule->QueryRecord(channel.constData(), JorvSdk::IJORVSDKRecord::kAnyRecordType, startSeconds,
                                    endSeconds + kEndMargin, kRecordKind, 0);

    // A picture past the end, once delivered, would show before the refresh tick could stop it, and while paused
    // or stepping the tick does not look.
    const auto opened = DeviceRecord::Open(*m_playback, *m_render, this, channel, startSeconds, endSeconds,
                                           m_videoArea->winId(), {}, m_exactEnd ? DeviceRecord::kExactEnd : kEndMargin);
    if (const auto* refusal = std::get_if<DeviceRecord::Refusal>(&opened)) {
        if (*refusal == DeviceRecord::Refusal::NotFound) {
            static const QString notFound = tr("Record is not found.");
            Notifier()->AddTextNotification(notFound);
        }
        return -1;
    }
    const DeviceRecord::Session session = std::get<DeviceRecord::Session>(opened);
    m_port = session.port;
    m_session = session.session;
    m_playingSession = session.session;
    m_start = startSeconds;
    m_end = endSeconds;
    // A span belongs to one playback, so SetProgressSpan is called after this; SeekToPos puts its
    // own back.
    m_spanFrom = m_spanTo = 0;
    m_playing = true;
    m_paused = false;
    m_finished = false;
    // The speed is kept by the player, so each new port has to be told.
    ApplySpeed();
    return 0;
}

int QRecordPlayer::PlaybackLocalRecord(QString path)
{
    StopPlayback();
    m_progress->show();
    m_source = LocalFile;
    // Without the playback component a file could start but never be stopped.
    if (!m_render || !m_playback)
        return -1;
    int port = 0;
    if (m_render->SetPlayParam(kProvider, m_videoArea->winId(), &port) != KWX::kOk)
        return -1;
    if (m_render->OpenFile(port, path.toUtf8().constData()) != KWX::kOk) {
        // The port was handed out by SetPlayParam, and as m_playing is still false, StopPlayback
        // would not free it.
        m_render->FreePort(port);
        emit SignalStopPlay();
        return -1;
    }
    m_port = port;
    m_playing = true;
    m_paused = false;
    m_finished = false;
    m_localPath = path;
    ApplySpeed();
    return 0;
}

// Closing twice does no harm: with nothing playing it answers 0 and emits nothing. The source
// decides what is closed, a file or a stream and its session, so m_source must not change before
// this call. The channel and the range stay, as SeekToPos opens the record again from them, and
// m_finished stays for OnRenderDataOver.
int QRecordPlayer::StopPlayback()
{
    if (!m_render || !m_playback)
        return -1;
    if (!m_playing)
        return 0;
    m_render->StopPlay(m_port);
    if (m_source == LocalFile) {
        m_render->CloseFile(m_port);
    } else {
        m_render->CloseStream(m_port);
        m_playback->ClosePlayback(m_session);
    }
    // With -1 here, a queued message that names the closed port no longer matches.
    m_port = -1;
    m_session = -1;
    m_playingSession = -1;
    m_playing = false;
    m_paused = false;
    emit SignalPlayPause(true);
    return 0;
}

int QRecordPlayer::SetPlaySpeed(double speed)
{
    if (!PlaySpeed::FindSpeed(speed))
        return -1;
    if (GetDownloadState()) {
        ShowBusy();
        return -1;
    }
    // Kept even when nothing plays; the next playback applies it.
    m_speed = speed;
    if (m_playing)
        ApplySpeed();
    return 0;
}

void QRecordPlayer::ApplySpeed()
{
    if (m_render && m_playing && m_render->SetPlaySpeed(m_port, m_speed) != KWX::kOk)
        KALP_LOG(Warning, "port %d cannot play at %g times its pace", m_port, m_speed);
}

void QRecordPlayer::SetExactEnd(bool exact)
{
    // Read when a device record is opened, so a change does not affect the one playing.
    m_exactEnd = exact;
}

void QRecordPlayer::SetProgressSpan(const QDateTime& from, const QDateTime& to)
{
    const qint64 first = from.isValid() ? from.toSecsSinceEpoch() : 0;
    const qint64 last = to.isValid() ? to.toSecsSinceEpoch() : 0;
    // It may begin before the range, as the recording that holds the time played from does.
    const bool inside = first > 0 && first < last && last <= qint64(m_end);
    // With m_end at 1000, a span of 400 to 700 is taken; 400 to 1100, or an invalid time, sets
    // both to 0 and the bar shows the whole range again.
    m_spanFrom = inside ? quint64(first) : 0;
    m_spanTo = inside ? quint64(last) : 0;
}

QDateTime QRecordPlayer::GetPlayTime() const
{
    if (!m_playing || !m_render || m_source != DeviceRecord)
        return {};
    const qint64 shown = m_render->GetPlayTime(m_port);
    return shown > 0 ? QDateTime::fromSecsSinceEpoch(shown) : QDateTime();
}

int QRecordPlayer::StepFrame()
{
    if (!m_playing || !m_render || m_finished)
        return -1;
    if (GetDownloadState()) {
        ShowBusy();
        return -1;
    }
    if (m_render->StepFrame(m_port) != KWX::kOk)
        return -1;
    // A row of steps is one pause: the signal is sent for the step that stops running playback,
    // not for those after it.
    if (!std::exchange(m_paused, true))
        emit SignalPlayPause(true);
    return 0;
}

void QRecordPlayer::ShowBusy()
{
    VeskGUI::VeskMessageBox::ShowInformation(this, tr("Prompt"), tr("Downloading, please don't to operate!"));
}

void QRecordPlayer::PauseRecord(bool pause)
{
    // Ignored after the end, so a click on the last picture does not set the port going again.
    if (!m_playing || !m_render || m_finished)
        return;
    m_paused = pause;
    if (pause)
        m_render->PausePort(m_port);
    else
        m_render->ResumePort(m_port);
    emit SignalPlayPause(m_paused);
}

int QRecordPlayer::PauseWndRecord(bool pause)
{
    if (GetDownloadState()) {
        ShowBusy();
        return -1;
    }
    PauseRecord(pause);
    return 0;
}

bool QRecordPlayer::eventFilter(QObject* watched, QEvent* event)
{
    // No layout holds the video area, so it is fitted by hand whenever the screen around it
    // changes size.
    if (watched == m_screen && event->type() == QEvent::Resize)
        FitVideoArea();
    if (watched == m_videoArea && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_playing && m_render) {
        if (GetDownloadState())
            ShowBusy();
        else
            PauseRecord(!m_paused);
    }
    return QWidget::eventFilter(watched, event);
}

void QRecordPlayer::OnControlStatus(bool enable)
{
    m_progress->setEnabled(enable);
    if (enable) {
        // Applies the user's own choice again: playback that was running when the controls were
        // disabled resumes, and one the user had paused stays paused.
        PauseRecord(m_paused);
    } else if (m_render && !m_paused && m_playing) {
        // The flag stays, so that enabling again resumes.
        m_render->PausePort(m_port);
        emit SignalPlayPause(true);
    }
}

void QRecordPlayer::OnRefreshPlayRate()
{
    if (!m_playing || !m_render || m_paused)
        return;
    float position = 0;
    // -1 means that no span is set; the bar then shows the position in the whole range.
    float shownInSpan = -1;
    if (m_source == LocalFile) {
        position = m_render->GetFilePlayPos(m_port);
    } else {
        // For a range of 1000 to 1100 a picture at 1025 gives 0.25; with a span of 1000 to 1050
        // the bar shows 0.5. The end is still judged by the range, so the bar can be full while
        // playback goes on.
        const qint64 shown = m_render->GetPlayTime(m_port);
        // Subtracted before the division: a float cannot tell apart two seconds of this century.
        position = m_end > m_start ? float(shown - qint64(m_start)) / float(m_end - m_start) : 0;
        // Past its span the picture is at the span's end: a recording still written is longer than it was told.
        if (m_spanTo > m_spanFrom)
            shownInSpan = std::clamp(float(shown - qint64(m_spanFrom)) / float(m_spanTo - m_spanFrom), 0.0F, 1.0F);
        // Before its first picture the port has no time.
        if (shown <= 0)
            position = shownInSpan = 0;
    }
    if (position < 0)
        position = 0;
    if (position < 1) {
        m_finished = false;
    } else {
        // Paused before the flag is set, because PauseRecord does nothing once m_finished is true.
        // The pause also makes later ticks return early, so the finish is reported once.
        PauseRecord(true);
        m_finished = true;
    }
    m_progress->SetValue(shownInSpan >= 0 ? shownInSpan : position);
    if (m_finished) {
        m_progress->hide();
        emit SignalPlayFinish(true);
    }
}

void QRecordPlayer::OnHandlePictureSize(int port, int width, int height)
{
    if (port != m_port || width <= 0 || height <= 0)
        return;
    m_pictureSize = QSize(width, height);
    FitVideoArea();
}

void QRecordPlayer::FitVideoArea()
{
    m_videoArea->setGeometry(PictureFit::Letterbox(m_screen->size(), m_pictureSize));
}

void QRecordPlayer::OnStopPlay()
{
    Notifier()->AddTextNotification(tr("No record now"));
    StopPlayback();
    emit SignalNoRecord();
}

void QRecordPlayer::OnRenderControlNotify(bool hold, int port)
{
    if (port != m_port || !m_playing || !m_playback || m_source != DeviceRecord)
        return;
    // The render port asks for this: the stream from the device is halted while it holds and goes
    // on when it lets go. A local file has no stream.
    if (hold)
        m_playback->PauseStream(m_session);
    else
        m_playback->ResumeStream(m_session, 1.0);
}

void QRecordPlayer::OnRenderDataOver(int port, int state)
{
    if (state != KWX::RenderMsg::kPlayedToEnd || port != m_port || !m_playing)
        return;
    // The end may come between two ticks; the last position is taken first, so that the bar shows it.
    OnRefreshPlayRate();
    if (port != m_port)
        return; // Whoever heard of the finish has started the next playback.
    // StopPlayback does not touch m_finished, so the check after it still tells whether the tick
    // above has already reported the end.
    StopPlayback();
    // The data may end before the range does, and then the position never reaches the end; a caller must still hear
    // of the end, as it is no pause of the user's.
    if (!std::exchange(m_finished, true)) {
        m_progress->hide();
        emit SignalPlayFinish(true);
    }
}

void QRecordPlayer::OnControlPressed()
{
    PauseRecord(true);
}

// Dragging moves just the bar; the seek waits for the release, since in a device record each one
// opens a new playback.
void QRecordPlayer::OnControlDraged() {}

void QRecordPlayer::OnControlReleased()
{
    // A file goes on in the same port, so it must be resumed here; a device record is reopened and
    // starts unpaused.
    PauseRecord(false);
    SeekToPos(m_progress->GetValue());
}

int QRecordPlayer::SeekToPos(float position)
{
    int result = 0;
    if (m_source == LocalFile) {
        if (m_render)
            m_render->SetFilePlayPos(m_port, position);
    } else {
        if (m_currentChannel.isEmpty())
            return -1;
        if (m_playing)
            StopPlayback();
        // PlaybackDevRecord takes the chosen second as the new start and clears the span, so both
        // are put back afterwards. For a range of 1000 to 2000, position 0.5 opens 1500 to 2000;
        // with m_start back at 1000 the bar stands at 0.5 and not at 0.
        const quint64 requestedStart = m_start;
        const std::pair span{m_spanFrom, m_spanTo};
        const bool spanned = m_spanTo > m_spanFrom;
        const quint64 from = spanned ? m_spanFrom : m_start;
        const quint64 to = spanned ? m_spanTo : m_end;
        // A span of 1000 to 1600 at position 0.25 gives 1150; at 1 it gives 1600, which the limit
        // below brings to 1599.
        quint64 start = from + quint64(int(float(to - from) * position));
        // The span's end is the first second after it: its right end plays its last second.
        if (spanned)
            start = std::min(start, to - 1);
        result = PlaybackDevRecord(m_currentChannel, QDateTime::fromSecsSinceEpoch(qint64(start)),
                                   QDateTime::fromSecsSinceEpoch(qint64(m_end)));
        m_start = requestedStart;
        std::tie(m_spanFrom, m_spanTo) = span;
        if (result != 0) {
            // Nothing plays: it is not resumed, and whoever listens is told that there is no record there.
            m_finished = false;
            emit SignalSeekRefused(QDateTime::fromSecsSinceEpoch(qint64(start)));
            emit SignalNoRecord();
            return result;
        }
    }
    // Cleared here as well for a file, which is moved back without a new playback that would clear
    // it.
    m_finished = false;
    emit SignalPlayPause(m_paused);
    return result;
}

// Called by the render module with the player as user data; it changes nothing itself and turns
// notices into signals whose slots do the work.
int QRecordPlayer::RenderMsgCallback(int, KWX::RenderMsg* message, void* user)
{
    if (!message || !user)
        return -1;
    if (message->msgClass != KWX::RenderMsg::Notice)
        return 0;
    auto* self = static_cast<QRecordPlayer*>(user);
    switch (message->type) {
    case KWX::RenderMsg::FlowControl:
        emit self->SignalRenderControlNotify(message->flag, message->port);
        break;
    case KWX::RenderMsg::DataOver:
        emit self->SignalRenderDataOver(message->port, message->value);
        break;
    case KWX::RenderMsg::PictureSize:
        emit self->SignalPictureSizeChanged(message->port, message->width, message->height);
        break;
    default:
        break;
    }
    return 0;
}

long QRecordPlayer::OnStreamRunState(int state, int, unsigned int, unsigned int, KWX::IPlaybackListener* listener)
{
    if (state != 0 && listener == this)
        emit SignalStopPlay();
    return 0;
}

// No action here: the end of play is taken from the render module's DataOver message.
long QRecordPlayer::OnDeviceFilePlayOver(unsigned int, unsigned int, KWX::IPlaybackListener*)
{
    return 0;
}

long QRecordPlayer::OnRecordTagNotify(int, int, int, int, KWX::IPlaybackListener*)
{
    return 0;
}

long QRecordPlayer::OnPlayBackFailed(unsigned int error, int, unsigned int, quint64 session,
                                     KWX::IPlaybackListener* listener)
{
    if (error == 0 || listener != this)
        return 0;
    // Three outcomes: the id of the running session stops the playback; an id that the download
    // claims is dealt with there and returns; an id that neither knows also stops the playback.
    if (session != quint64(m_playingSession.load())) {
        // A download reports its failures here too, under its own id.
        const RecordDownload::Failure failure = m_download->Fail(static_cast<int>(session));
        // No id goes to DownloadFailed, so the component is not asked to stop a download it has
        // itself reported as failed.
        if (failure.claim == RecordDownload::Failure::Ended)
            QMetaObject::invokeMethod(
                this, [this, path = failure.path] { DownloadFailed(path, std::nullopt); }, Qt::QueuedConnection);
        if (failure.claim != RecordDownload::Failure::NotOurs)
            return 0;
    }
    emit SignalStopPlay();
    return 0;
}

long QRecordPlayer::OnCenterNextFilePlay(unsigned int, unsigned int, quint64, KWX::IPlaybackListener*)
{
    return 0;
}

int QRecordPlayer::OnCaptureResult(int, KWX::PicCapRetInfo*)
{
    return 1;
}

int QRecordPlayer::OnMultiCaptureResult(int, KWX::PicAccess_Ret_e, const std::vector<KWX::PicCaptureInfo>&)
{
    return 1;
}

int QRecordPlayer::OnSavePicResult()
{
    return 1;
}

// Download

bool QRecordPlayer::GetDownloadState()
{
    return m_download->GetState() == RecordDownload::Downloading;
}

void QRecordPlayer::SetClose()
{
    // From here on data callbacks and query answers are dropped, until PlaybackDevRecord sets the
    // flag again.
    m_callbacksEnabled = false;
}

unsigned int QRecordPlayer::NetTime2Time(KWX::tagKIV_NET_TIME& time)
{
    return RecordDownload::NetTime2Time(time);
}

int QRecordPlayer::fJorvSdkMsgCallBack(int, JorvSdk::JORVSDKCBMessage* message, void* user)
{
    auto* self = static_cast<QRecordPlayer*>(user);
    if (!message || !self || message->type != JorvSdk::QueryRecordMsg::kType || !self->m_callbacksEnabled ||
        message->subCode != JorvSdk::QueryRecordMsg::kFileList)
        return 0;
    self->OnDealWithResponse(message->sequence, static_cast<JorvSdk::QueryRecordMsg*>(message));
    return 0;
}

int QRecordPlayer::OnDealWithResponse(int, JorvSdk::QueryRecordMsg* message)
{
    const QString channel = ComponentChannel();
    // Answers are matched by channel, not by sequence number: one for another channel, or one that
    // comes before a record is chosen, is refused.
    if (!message || channel.isEmpty() || channel != QString::fromStdString(message->channelId))
        return -1;
    // A failed query leaves the estimate as it was.
    if (message->result != 0)
        return 0;
    m_download->SetEstimate(RecordDownload::EstimateKB(message->files, message->startTime, message->endTime));
    return 0;
}

void QRecordPlayer::OpenDownloadDlg()
{
    if (GetDownloadState()) {
        ShowBusy();
        return;
    }
    const int state = m_download->GetState();
    KALP_LOG(Info, "RecordOpened Paused [%d,%d], downloadStatus[%d]", int(m_playing), int(m_paused), state);
    const auto yes = VeskGUI::VeskMessageBox::Yes;
    // A paused playback is not asked about. On yes nothing is stopped yet; OnDownloadRecord has
    // the port paused once the file can be written.
    if (m_playing && !m_paused &&
        VeskGUI::VeskMessageBox::ShowInformation(this, tr("Prompt"),
                                                 tr("Playing back, download will stop playing back first!"),
                                                 yes | VeskGUI::VeskMessageBox::No) != yes)
        return;
    if (state == RecordDownload::Finished &&
        VeskGUI::VeskMessageBox::ShowInformation(this, tr("Prompt"), tr("Are you sure to re-download?"),
                                                 yes | VeskGUI::VeskMessageBox::No) != yes)
        return;
    // Whatever an earlier download left behind is cleared, and the displayed percentage goes back
    // to 0 even if the dialog is then cancelled.
    if (state != RecordDownload::None) {
        m_download->Reset();
        emit SignalDownloadProcess(0);
    }

    const QScreen* screen = this->screen();
    const int screenNumber = screen ? QGuiApplication::screens().indexOf(const_cast<QScreen*>(screen)) : 0;
    if (m_downloadDialog->exec(screenNumber) != QDialog::Accepted)
        return;
    bool playerOption = false;
    int freeMB = 0;
    m_downloadDialog->GetSetting(m_downloadFolder, m_downloadFormat, playerOption, freeMB);
    OnDownloadRecord();
}

void QRecordPlayer::OnDownloadRecord()
{
    ULVOLogic::IDeviceManager* manager = DeviceManager(m_registry);
    const ULVOLogic::Held<ULVOLogic::IDevice> device(manager ? manager->GetDevice(m_deviceId) : nullptr);
    const ULVOLogic::Held<ULVOLogic::IUnit> channel(device ? device->GetChannel(UnitType::Video, m_channel) : nullptr);
    if (m_currentChannel.isEmpty() || !m_playback || !device || !channel) {
        Notifier()->AddTextNotification(tr("Record is not found."));
        return;
    }

    // Names from the device go into a path, so each is cleaned before it is joined, and both are cut so that the
    // times and the extension stay in a name that fits.
    const QString fileName = Common::JoinNamesToFit(
        QString::fromStdString(device->GetName()), QString::fromStdString(channel->GetName()),
        QStringLiteral("_%1_%2%3")
            .arg(QString::fromStdString(ConvertTime(qint64(m_start))),
                 QString::fromStdString(ConvertTime(qint64(m_end))), ConvertRecFormatToQString(m_downloadFormat)),
        Common::kMostFileNameBytes);
    const QString path = QDir(m_downloadFolder).filePath(fileName);
    // The file comes first: if it cannot be written, nothing has been locked or asked of the
    // device yet.
    if (!m_download->Begin(path)) {
        Notifier()->AddTextNotification(tr("Download failed, the file cannot be written!"));
        return;
    }
    // Locks the bar and pauses a running playback until the download finishes, fails or is
    // stopped.
    emit SignalControlStatus(false);
    emit SignalDownloadProcess(0);

    // Data may arrive before the id does; the download takes it as its own.
    const int id = m_playback->DownloadByTime(ComponentChannel().toUtf8().constData(), kDownloadAllTypes, m_start,
                                              m_end + kEndMargin, RealDataCallback, this, this, kRecordKind, 0, 0, 0);
    // A true answer is treated as failure: the controls locked above are freed again.
    if (m_download->SetId(id))
        DownloadFailed(path, std::nullopt);
}

int QRecordPlayer::RealDataCallback(unsigned int downloadId, JorvSdk::jorvsdk_media_func_e function, const char*, int,
                                    char* data, int length, void* user)
{
    auto* self = static_cast<QRecordPlayer*>(user);
    if (function != JorvSdk::MediaFunctionRecord || !self)
        return -1;
    if (!self->m_callbacksEnabled)
        return 0;
    self->TakeChunk(static_cast<int>(downloadId), data, length);
    return 0;
}

void QRecordPlayer::DownloadRecordData(const char*, char* data, int length)
{
    TakeChunk(std::nullopt, data, length);
}

// One chunk may bring a percentage, the finish or a failure, each dealt with on its own. An empty
// percentage emits nothing. The signals are emitted on the caller's thread, and Qt queues them to
// the player's own slots when that is not the GUI thread.
void QRecordPlayer::TakeChunk(std::optional<int> id, const char* data, int length)
{
    const RecordDownload::Progress progress = m_download->Chunk(id, data, length);
    if (progress.percent) {
        emit SignalDownloadProcess(*progress.percent);
        KALP_LOG(Info, "%d", *progress.percent);
    }
    if (progress.finished) {
        Notifier()->AddRecordNotification(tr("Download Finish!"), progress.path);
        emit SignalControlStatus(true);
    }
    if (progress.failed) {
        // The component is stopped from the GUI thread, because stopping waits for this very callback.
        QMetaObject::invokeMethod(
            this, [this, progress] { DownloadFailed(progress.path, progress.failedId); }, Qt::QueuedConnection);
    }
}

void QRecordPlayer::DownloadFailed(const QString& path, std::optional<int> id)
{
    KALP_LOG(Error, "download into %s failed", qUtf8Printable(path));
    // An id is given when the download failed on this side, while taking a chunk; the component
    // does not know of it and has to be told to stop.
    if (id && *id >= 0 && m_playback)
        m_playback->StopDownload(*id);
    Notifier()->AddTextNotification(tr("Download failed!"));
    emit SignalControlStatus(true);
}

void QRecordPlayer::StopDownload(int next)
{
    const auto id = m_download->Stop(static_cast<RecordDownload::State>(next));
    if (!id)
        return;
    // A negative id means that the component has given none so far; the controls are freed even
    // so.
    if (m_playback && *id >= 0)
        m_playback->StopDownload(*id);
    emit SignalControlStatus(true);
}

QString QRecordPlayer::ConvertRecFormatToQString(int format)
{
    switch (format) {
    case QDownloadSetting::Raw:
        return QStringLiteral(".lav");
    case QDownloadSetting::Avi:
        return QStringLiteral(".avi");
    case QDownloadSetting::Asf:
        return QStringLiteral(".asf");
    case QDownloadSetting::Mp4:
        return QStringLiteral(".mp4");
    default:
        return {};
    }
}

std::string QRecordPlayer::ConvertTime(qint64 seconds)
{
    // Local time in 14 digits, hours from 00 to 23: five past three in the afternoon gives 1505
    // for hours and minutes. Two of them with their underscores and an extension such as .mp4 add
    // 34 characters to a file name.
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyyMMddhhmmss")).toStdString();
}

} // namespace Ambrel
