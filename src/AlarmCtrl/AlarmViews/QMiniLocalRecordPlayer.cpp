/*
 * Local record files are played through a render port that PlayRecord obtains and CloseRecord
 * gives back, with the picture shown in cell 0 of the grid. Two timers read the port: a fast one
 * moves the bar, a slow one refreshes the bit rate and size text. Unlike a device record, the file
 * can be positioned directly, so pressing, dragging and releasing the bar each seek on the open
 * port. Render messages reach the player as signals, and their slots compare the port before
 * acting.
 */
#include "AlarmCtrl/AlarmViews/QMiniLocalRecordPlayer.h"

#include "AlarmCtrl/AlarmViews/QMiniPlayerControl.h"
#include "AlarmCtrl/AlarmViews/private/IvsOverlayBinding.h"
#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "KWX/Render.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"

#include <QFile>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPositionMs = 10;
constexpr int kStatusMs = 1000;
constexpr long kPlaybackRight = 64;
constexpr int kProvider = 1;
// The grid's scale mode 1, which the player has always asked for once it knows the picture's size.
constexpr int kPictureScale = QVideoWindow::Scale_Fill;

void Notify(const QString& text)
{
    g_ModuleManager.AddNotification({}, text, NotificationType::Text);
}

} // namespace

QMiniLocalRecordPlayer::QMiniLocalRecordPlayer(QWidget* parent)
    : QWidget(parent)
    , m_pLayout(new QVBoxLayout(this))
    , m_pPlay(new QVideoPlayDlg(this, false, false))
    , m_pControl(nullptr)
    , m_pRender(g_ModuleManager.pRenderModule)
{
    if (objectName().isEmpty())
        setObjectName("QMiniLocalRecordPlayer");
    resize(911, 612);
    setWindowTitle("Form");
    m_pLayout->setObjectName("verticalLayout");
    m_pLayout->setSpacing(0);
    // The bottom 10 pixels are the bar's.
    m_pLayout->setContentsMargins(0, 0, 0, 10);
    m_pPlay->setObjectName("wndPlay");
    m_pLayout->addWidget(m_pPlay);

    if (m_pRender)
        m_pRender->SetRenderMsgCallback(&QMiniLocalRecordPlayer::RenderMsgCallback, this);
    connect(this, &QMiniLocalRecordPlayer::SignalFileRefed, this, &QMiniLocalRecordPlayer::OnHandelFileRefed);
    connect(this, &QMiniLocalRecordPlayer::SignalPictureSizeChanged, this,
            &QMiniLocalRecordPlayer::OnHandlePictureSize);
    m_pControl = new QMiniPlayerControl(this);
    // The bar is not part of the layout, so it is raised to lie above the grid.
    m_pControl->raise();
    connect(m_pControl, &QMiniPlayerControl::SignalStart, this, &QMiniLocalRecordPlayer::OnControlPressed);
    connect(m_pControl, &QMiniPlayerControl::SignalValueChanged, this, &QMiniLocalRecordPlayer::OnControlDraged);
    connect(m_pControl, &QMiniPlayerControl::SignalEnd, this, &QMiniLocalRecordPlayer::OnControlReleased);
    auto* position = new QTimer(this);
    connect(position, &QTimer::timeout, this, &QMiniLocalRecordPlayer::OnRefreshPlayPos);
    position->start(kPositionMs);
    auto* status = new QTimer(this);
    connect(status, &QTimer::timeout, this, &QMiniLocalRecordPlayer::OnRefreshRecordStatus);
    status->start(kStatusMs);
    m_pPlay->installEventFilter(this);
    // One cell, which the other methods address as index 0.
    m_pPlay->SplitVideoClient(1);
    const int closeOnly[] = {CellButton::CloseVideo};
    m_pPlay->Init(closeOnly, 1);
    m_pPlay->SetListener(this);
}

// CloseRecord comes first because it still uses the grid, the bar and the render component. The
// grid is a child widget that ~QWidget deletes later, so the listener can still be removed at the
// end.
QMiniLocalRecordPlayer::~QMiniLocalRecordPlayer()
{
    CloseRecord();
    delete m_pControl;
    m_pControl = nullptr;
    if (m_pRender)
        m_pRender->RemoveRenderMsgCallback(&QMiniLocalRecordPlayer::RenderMsgCallback, this);
    m_pPlay->RemoveListener(this);
}

// A denied right leaves the current file playing; after that check the old file is closed even if
// the new one cannot be opened. m_bPaused needs no reset here, since it becomes true only during
// playback and CloseRecord clears it.
int QMiniLocalRecordPlayer::PlayRecord(QString filePath, QString cameraId)
{
    if (!QCommon::CheckChannelRight(cameraId.toUtf8().constData(), kPlaybackRight)) {
        Notify(tr("You do not have the channel right."));
        return -1;
    }
    CloseRecord();
    if (!m_pRender)
        return -1;
    if (!QFile::exists(filePath)) {
        Notify(tr("Local record is not found."));
        return -1;
    }
    const KWX::WindowHandle window = m_pPlay->GetPlayCtrlHWNDByID(0, false);
    int port = -1;
    if (m_pRender->SetFilePlayParam(kProvider, window, &port) < 0) {
        // The failure paths clean up by hand: m_bPlaying is not set yet, so CloseRecord would skip
        // the port.
        m_pRender->CloseStream(port);
        Notify(tr("Start Play failed!"));
        return -1;
    }
    KWX::IIvsDrawComponent* draw = g_ModuleManager.pIvsDrawModule;
    // The overlay is bound between obtaining the port and opening the file, so a failed OpenFile
    // has to unbind it again.
    if (draw && Ambrel::IvsOverlayBinding::Wanted())
        Ambrel::IvsOverlayBinding::Bind(*draw, *m_pRender, port, window);
    if (m_pRender->OpenFile(port, filePath.toLocal8Bit().constData()) < 0) {
        m_pRender->CloseStream(port);
        Ambrel::IvsOverlayBinding::Unbind(draw, port);
        Notify(tr("Start Play failed!"));
        return -1;
    }
    Ambrel::IvsOverlayBinding::Switch(draw, port, true);
    m_nPort = port;
    m_bPlaying = true;
    return 0;
}

int QMiniLocalRecordPlayer::CloseRecord()
{
    // Hidden here because eventFilter ignores the mouse leaving once m_bPlaying is false, which
    // would leave the buttons showing on an empty cell.
    m_pPlay->ShowBtnDlg(false, 0);
    if (!m_pRender)
        return -1;
    if (!m_bPlaying)
        return 0;
    m_pRender->StopPlay(m_nPort);
    m_pRender->CloseFile(m_nPort);
    m_pRender->CloseStream(m_nPort);
    if (m_pControl)
        m_pControl->SetValue(0);
    // The overlay calls need the port number, so it is reset only after them.
    Ambrel::IvsOverlayBinding::Switch(g_ModuleManager.pIvsDrawModule, m_nPort, false);
    Ambrel::IvsOverlayBinding::Unbind(g_ModuleManager.pIvsDrawModule, m_nPort);
    m_nPort = -1;
    m_bPlaying = false;
    m_bPaused = false;
    return 0;
}

void QMiniLocalRecordPlayer::HideCloseBtn()
{
    m_pPlay->Init(nullptr, 0);
}

// The render component already gives the position in the bar's own scale, so no span is needed. A
// paused file keeps the bar where it is.
void QMiniLocalRecordPlayer::OnRefreshPlayPos()
{
    if (m_bPlaying && m_pRender && !m_bPaused)
        m_pControl->SetValue(m_pRender->GetFilePlayPos(m_nPort));
}

// Builds text such as "2048kbps, 1920x1080"; a bit rate of 2048.7 is cut to 2048. If nothing plays
// or one of the two queries fails, the empty text replaces the old one.
void QMiniLocalRecordPlayer::OnRefreshRecordStatus()
{
    QString text;
    if (m_pRender && m_bPlaying) {
        double kbps = 0;
        int width = 0;
        int height = 0;
        if (m_pRender->GetBitRate(m_nPort, &kbps) == KWX::kOk &&
            m_pRender->GetPictureSize(m_nPort, &width, &height) == KWX::kOk)
            text = QStringLiteral("%1kbps, %2x%3").arg(int(kbps)).arg(width).arg(height);
    }
    m_pPlay->SetBtnDlgText(text);
}

// Toggles the user's own pause. Only this method sets m_bPaused to true, which lets the bar's
// slots tell a click's pause from the short one during a drag.
int QMiniLocalRecordPlayer::OnClick(int, int, int, void*)
{
    if (!m_bPlaying || !m_pRender)
        return 0;
    m_bPaused = !m_bPaused;
    if (m_bPaused)
        m_pRender->PausePort(m_nPort);
    else
        m_pRender->ResumePort(m_nPort);
    return 0;
}

int QMiniLocalRecordPlayer::OnBtnClick(int, int nBtnType, void*)
{
    if (nBtnType == CellButton::CloseVideo) {
        CloseRecord();
        // repaint() draws at once instead of waiting for the event loop, so the cell is redrawn
        // right after closing.
        m_pPlay->repaint();
    }
    return 0;
}

bool QMiniLocalRecordPlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPlay && m_bPlaying && m_pRender) {
        if (event->type() == QEvent::Enter)
            m_pPlay->ShowBtnDlg(true, 0);
        else if (event->type() == QEvent::Leave)
            m_pPlay->ShowBtnDlg(false, 0);
    }
    return QWidget::eventFilter(watched, event);
}

// Holds the port for the time of the drag without changing m_bPaused, so OnControlReleased knows
// whether to resume.
void QMiniLocalRecordPlayer::OnControlPressed()
{
    if (!m_bPlaying || !m_pRender)
        return;
    if (!m_bPaused)
        m_pRender->PausePort(m_nPort);
    m_pRender->SetFilePlayPos(m_nPort, m_pControl->Value());
}

void QMiniLocalRecordPlayer::OnControlDraged()
{
    if (m_bPlaying && m_pRender)
        m_pRender->SetFilePlayPos(m_nPort, m_pControl->Value());
}

// Seeks a last time before resuming, so playback goes on from the final position. A file paused by
// a click stays paused there.
void QMiniLocalRecordPlayer::OnControlReleased()
{
    if (!m_bPlaying || !m_pRender)
        return;
    m_pRender->SetFilePlayPos(m_nPort, m_pControl->Value());
    if (!m_bPaused)
        m_pRender->ResumePort(m_nPort);
}

void QMiniLocalRecordPlayer::OnHandlePictureSize(int port, int width, int height)
{
    if (port == m_nPort && m_bPlaying && width >= 1 && height > 0)
        m_pPlay->SwitchScale(kPictureScale);
}

// A failed result closes the file even though PlayRecord has already returned 0; a result for
// another port is ignored.
void QMiniLocalRecordPlayer::OnHandelFileRefed(int port, bool ok)
{
    if (port == m_nPort && !ok)
        CloseRecord();
}

int QMiniLocalRecordPlayer::RenderMsgCallback(int, KWX::RenderMsg* msg, void* user)
{
    if (!msg || !user)
        return -1;
    if (msg->msgClass != KWX::RenderMsg::Notice)
        return 0;
    auto* self = static_cast<QMiniLocalRecordPlayer*>(user);
    // A result of 0 means success and becomes `ok`.
    if (msg->type == KWX::RenderMsg::FileRefed)
        emit self->SignalFileRefed(msg->port, msg->result == 0);
    else if (msg->type == KWX::RenderMsg::PictureSize)
        emit self->SignalPictureSizeChanged(msg->port, msg->width, msg->height);
    return 0;
}
