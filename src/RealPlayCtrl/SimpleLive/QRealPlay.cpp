#include "RealPlayCtrl/SimpleLive/QRealPlay.h"

#include "Common/DeviceLookup.h"
#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "KWX/Render.h"
#include "PicAccessCtrl/CapPicDevInfo.h"
#include "PicAccessCtrl/QPicAccessCtrl.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Controls/QSliceBar.h"
#include "RealPlayCtrl/Engine/MonitorPlayback.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/SimpleLive/VideoOpenManager.h"
#include "RealPlayCtrl/SimpleLive/private/LocalRecorder.h"
#include "RealPlayCtrl/SimpleLive/private/RealPlayMenu.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "System/qsystem.h"
#include "VeskGUI/VeskMessageBox.h"
#include "VeskPluginAPI/SplitRecords.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

namespace {

namespace MenuCode = SimpleLive::MenuCode;
using SimpleLive::kAssistStream;
using SimpleLive::kMainStream;

constexpr int kWindowCount = 64;
constexpr int kRecordOn = 1;
constexpr int kRecordOff = 0;
// Bit 4 selects the zoom mark of `UpdateLocalRecState`, bit 0 its value.
constexpr int kZoomOn = 17;
constexpr int kZoomOff = 16;
constexpr int kDefaultCaptureFormat = 1;
constexpr int kDefaultExtraStreamFrom = 5;

bool IsWindow(int window)
{
    return window >= 0 && window < kWindowCount;
}

// The index in the host's table of normal layouts for a window count; unknown counts take the single window.
int NormalLayoutIndex(int windowCount)
{
    static const QMap<int, int> kIndexes{{1, 0}, {4, 1}, {6, 2}, {8, 3}, {9, 4}, {16, 6}, {25, 8}, {36, 9}, {64, 11}};
    return kIndexes.value(windowCount, 0);
}

} // namespace

QRealPlay::QRealPlay(QWidget* parent)
    : QWidget(parent)
    , m_recorder(std::make_unique<SimpleLive::LocalRecorder>(
          static_cast<QWidget*>(this),
          SimpleLive::LocalRecorder::Hooks{[this](int window) { emit SignalStartRecord(window); },
                                           [this](int window) { emit SignalStopRecord(window); },
                                           [this](const QString& title, const QString& text, int type) {
                                               emit sgnNotification(title, text, type);
                                           }}))
{}

QRealPlay::~QRealPlay()
{
    // No stream callback may run once the recordings that it would touch are gone.
    if (m_pStreams)
        m_pStreams->RemoveListener(this, this);
    if (m_pRealPlayCtrl) {
        for (int window = 0; window < kWindowCount; ++window) {
            if (m_recorder->IsRecording(window))
                m_pRealPlayCtrl->UpdateLocalRecState(window, kRecordOff);
        }
        m_pRealPlayCtrl->RemoveListener(this);
    }
    m_recorder->StopAll();
}

void QRealPlay::SetRealPlayCtrl(QRealPlayCtrl* ctrl)
{
    m_pRealPlayCtrl = ctrl;
}

QRealPlayFunction* QRealPlay::Engine() const
{
    // The control owns its engine as a direct child.
    return m_pRealPlayCtrl ? m_pRealPlayCtrl->findChild<QRealPlayFunction*>(QString(), Qt::FindDirectChildrenOnly)
                           : nullptr;
}

void QRealPlay::Init()
{
    if (!m_pRealPlayCtrl)
        return;
    QRealPlayCtrl* ctrl = m_pRealPlayCtrl;
    ctrl->SetIvsDrawModule(g_ModuleManager.pIvsDrawModule);
    ctrl->SetJorvSdk(g_ModuleManager.pJorvSdk);
    ctrl->SetRenderModule(g_ModuleManager.pRenderModule);
    ctrl->SetStreamModule(g_ModuleManager.pRealStreamModule);
    ctrl->SetTalkStreamModule(g_ModuleManager.pTalkStreamModule);
    ctrl->SetQueryModule(g_ModuleManager.pQueryModule);
    // Instant replay plays through it.
    ctrl->SetPlaybackModule(g_ModuleManager.pPlaybackModule);

    ctrl->SetListener(this);
    ctrl->AutoAdjustBtns(false);
    ctrl->AutoACSBtns(true);
    ctrl->SplitVideoClient(4);

    InitPlayCtrlBtn();
    connect(this, &QRealPlay::SignalRefreshSliceBtn, this, &QRealPlay::OnRefreshSliceBtn, Qt::UniqueConnection);
    connect(this, &QRealPlay::sgnNotification, this, &QRealPlay::OnNotification, Qt::UniqueConnection);
    connect(ctrl, &QRealPlayCtrl::sgnKeyPressed, this, &QRealPlay::OnKeyPressed, Qt::UniqueConnection);
    // Escape, once full screen has taken the keyboard.
    connect(ctrl, &QRealPlayCtrl::sgnFullScreen, this, [this] {
        if (m_bFullScreen)
            OnFullScreen();
    });

    if (!m_pVideoOpenManager)
        m_pVideoOpenManager = new VideoOpenManager(this);

    // The record streams report their first frames to the stream listeners.
    if (!m_pStreams && g_ModuleManager.pRealStreamModule) {
        m_pStreams = g_ModuleManager.pRealStreamModule;
        m_pStreams->AddListener(this, this);
    }
    m_recorder->SetComponents(m_pStreams, m_pRecordAccess, Engine(), m_pPicAccessCtrl);
}

void QRealPlay::InitPlayCtrlBtn()
{
    m_pPicAccessCtrl = g_ModuleManager.pPicAccessCtrl;
    m_pRecordAccess = g_ModuleManager.pKIVService29 ? g_ModuleManager.pRecordAccessModule : nullptr;
    connect(this, &QRealPlay::SignalStartRecord, this, &QRealPlay::OnStartRecord, Qt::UniqueConnection);
    connect(this, &QRealPlay::SignalStopRecord, this, &QRealPlay::OnStopRecord, Qt::UniqueConnection);
}

int QRealPlay::ClearAllOpenVideoInfo()
{
    const int result = m_pVideoOpenManager ? m_pVideoOpenManager->ClearAllOpenVideoInfo() : -1;
    emit SignalRefreshSliceBtn();
    return result;
}

int QRealPlay::RemoveOpenVideoInfo(int window)
{
    const int result = m_pVideoOpenManager ? m_pVideoOpenManager->RemoveOpenVideoInfo(window) : -1;
    emit SignalRefreshSliceBtn();
    return result;
}

void QRealPlay::OnRemoveDevice(const std::string& deviceId)
{
    Ambrel::MonitorPlayback::GetInstance()->OnRemoveDevice(deviceId);
}

bool QRealPlay::SelectedRecord(Play_Wnd_Info& record) const
{
    return m_pRealPlayCtrl && m_pRealPlayCtrl->GetSelectedWndInfo(&record) == 0;
}

bool QRealPlay::WindowRecord(int window, Play_Wnd_Info& record) const
{
    return m_pRealPlayCtrl && m_pRealPlayCtrl->GetWndInfo(window, &record) == 0;
}

void QRealPlay::PopupMenu()
{
    if (!m_pRealPlayCtrl)
        return;
    Play_Wnd_Info record;
    SelectedRecord(record);
    QVideoWindow::Video_Scale_e scale = QVideoWindow::Video_Scale_e(0);
    if (m_pRealPlayCtrl->GetSelectedWndScale(scale) != 0)
        scale = QVideoWindow::Video_Scale_e(0);

    SimpleLive::MenuState state;
    state.playState = record.nPlayState;
    state.localRecord = record.nLocalRecord;
    state.streamType = record.nStreamType;
    state.scale = int(scale);
    state.anyVideo = m_pRealPlayCtrl->CheckHaseVideoAllWnd();
    state.fullScreen = m_bFullScreen;
    state.map = record.pEmapView;

    std::unique_ptr<QMenu> menu(SimpleLive::BuildMenu(this, state));
    const QAction* chosen = menu->exec(QCursor::pos());
    const int code = chosen ? chosen->data().toInt() : 0;
    menu.reset();
    if (code != 0)
        DoMenuAction(record.nWndIndex, code);
}

void QRealPlay::DoMenuAction(int window, int action)
{
    switch (action) {
    case MenuCode::CloseVideo:
        return HandleCloseVideo(window);
    case MenuCode::CloseAllVideo:
        return HandleCloseAllVideo();
    case MenuCode::Capture:
        return HandleCapture(window);
    case MenuCode::Audio: {
        Play_Wnd_Info record;
        if (SelectedRecord(record))
            m_pRealPlayCtrl->OpenAudioByIndex(window, record.nAudioOpen0 == 0 ? 1 : 0, 0, false);
        return;
    }
    case MenuCode::Record:
        return HandleRecord(window);
    case MenuCode::Talk:
        return HandleTalk();
    case MenuCode::MainStream:
    case MenuCode::AssistStream:
        // A recording keeps the stream type it started with, so it ends first.
        StopRecordByWndIndex(window);
        if (m_pRealPlayCtrl)
            m_pRealPlayCtrl->ExchangeStreamType(window, action == MenuCode::MainStream ? kMainStream : kAssistStream,
                                                true);
        return;
    case MenuCode::OriginalScale: {
        Play_Wnd_Info record;
        if (!SelectedRecord(record))
            return;
        int width = record.nPicWidth;
        int height = record.nPicHeight;
        if (g_ModuleManager.pRenderModule)
            g_ModuleManager.pRenderModule->GetPictureSize(record.nPort, &width, &height);
        m_pRealPlayCtrl->SwitchWndScale(window, 0, width, height);
        return;
    }
    case MenuCode::FullScreen:
        return OnFullScreen();
    default:
        if (action > MenuCode::OriginalScale && action <= MenuCode::LastScale && m_pRealPlayCtrl)
            m_pRealPlayCtrl->SwitchWndScale(window, action - MenuCode::OriginalScale, 0, 0);
        return;
    }
}

void QRealPlay::HandleCloseVideo(int window)
{
    if (!m_pRealPlayCtrl)
        return;
    Play_Wnd_Info record;
    if (WindowRecord(window, record))
        StopRecordByWndIndex(window);
    m_pRealPlayCtrl->CloseVideoByWnd(window, true);
    RemoveOpenVideoInfo(window);
}

void QRealPlay::HandleCloseAllVideo()
{
    if (!m_pRealPlayCtrl)
        return;
    const auto answer = VeskGUI::VeskMessageBox::ShowInformation(
        m_pRealPlayCtrl, QObject::tr("Prompt"), tr("Are you sure to close all video windows?"),
        VeskGUI::VeskMessageBox::Ok | VeskGUI::VeskMessageBox::Cancel);
    if (answer != VeskGUI::VeskMessageBox::Ok || !m_pRealPlayCtrl)
        return;
    for (int window = 0; window < kWindowCount; ++window) {
        Play_Wnd_Info record;
        if (WindowRecord(window, record))
            StopRecordByWndIndex(window);
    }
    m_pRealPlayCtrl->CloseAllWnd();
    ClearAllOpenVideoInfo();
}

void QRealPlay::HandleCapture(int window)
{
    Play_Wnd_Info record;
    if (!m_pPicAccessCtrl || !WindowRecord(window, record) || record.nPlayState != PlayState::Playing)
        return;
    std::string deviceName;
    std::string channelName;
    QCommon::GetDeviceNameAndChannelName(record.strCameraID, deviceName, channelName);
    CapPicDevInfo info;
    info.strDevName = deviceName;
    info.strCameraId = record.strCameraID;
    info.strChnName = channelName;
    m_pPicAccessCtrl->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    const int format = QSystem::GetInstance()->Snapshot().system.m_iCaptureFormat;
    m_pPicAccessCtrl->CaptureSingle(info, record.nPort, KWX::Pic_Format_e(format), record.nStreamType, false,
                                    QDateTime(), false);
}

void QRealPlay::HandleTalk()
{
    Play_Wnd_Info record;
    if (SelectedRecord(record))
        m_pRealPlayCtrl->OpenSoundTalk(record.nWndIndex, record.nTalkOpen1 == 0, true, false, 0);
}

void QRealPlay::HandleOpenAudio(int channel)
{
    Play_Wnd_Info record;
    if (!SelectedRecord(record))
        return;
    m_pRealPlayCtrl->SetSelectWndByIndex(record.nWndIndex);
    if (record.nPlayState != PlayState::Playing)
        return;
    int on = -1;
    if (channel == 0)
        on = record.nAudioOpen0 == 0 ? 1 : 0;
    else if (channel == 1)
        on = record.nAudioOpen1 == 0 ? 1 : 0;
    m_pRealPlayCtrl->OpenAudioByIndex(record.nWndIndex, on, channel, false);
}

void QRealPlay::OnBtnEZoom(int window)
{
    if (!m_pRealPlayCtrl || !g_ModuleManager.pRealStreamModule || !m_pRecordAccess)
        return;
    Play_Wnd_Info record;
    if (!SelectedRecord(record))
        return;
    const int zoomed = record.nEZoomOpen;
    m_pRealPlayCtrl->SetIVSShowEnable(window, zoomed);
    if (zoomed == 1 && record.nFisheyeDisplayMode == Play_Wnd_Info::kNoFisheyeMode) {
        m_pRealPlayCtrl->setDisplayRegionByMouseWheel(window, 1, 1, 1, 1, false, 1, true);
    } else if (zoomed == 0) {
        quint64 surface = 0;
        if (m_pRealPlayCtrl->GetPlayCtrlSelWnd(window, surface, false) == 0) {
            record.nReserved3 = 0;
            record.nZoomArg2 = 0;
            record.nZoomArg3 = 3;
            m_pRealPlayCtrl->SetWndInfoMapByhWndIndex(window, record);
        }
    }
    m_pRealPlayCtrl->SetPaintRegionEnable_NOPTZ(window, zoomed == 0);
    m_pRealPlayCtrl->setDrawLineZoom(window, zoomed == 0);
    m_pRealPlayCtrl->SetIVSShowEnable(window, zoomed == 1);
    m_pRealPlayCtrl->UpdateLocalRecState(window, zoomed == 0 ? kZoomOn : kZoomOff);
}

void QRealPlay::HandleRecord(int window)
{
    Play_Wnd_Info record;
    if (!m_recorder->Records() || !WindowRecord(window, record))
        return;
    int deviceId = -1;
    int channel = -1;
    QCommon::GetDevIdAndChannelId(record.strCameraID.c_str(), deviceId, channel);
    if (deviceId < 0 || !Ambrel::FindDevice(deviceId))
        return;
    const int cell = IsWindow(record.nWndIndex) ? record.nWndIndex : window;
    // The cell's own recording decides, not a mark that its first frame sets later.
    if (m_recorder->IsRecording(cell))
        m_recorder->Stop(cell);
    else
        m_recorder->Start(cell, record);
}

int QRealPlay::StopRecordByWndIndex(int window)
{
    Play_Wnd_Info record;
    const bool found = window == -1 ? SelectedRecord(record) : WindowRecord(window, record);
    if (!found)
        return 0;
    Ambrel::MonitorPlayback::GetInstance()->SetInstantReplayStatus(record.strCameraID, 0);
    const int cell = record.nWndIndex;
    const bool recording = m_recorder->IsRecording(cell);
    m_recorder->StopQuietly(cell);
    if (record.nLocalRecord == 1 || recording)
        emit SignalStopRecord(cell);
    return 0;
}

void QRealPlay::OnStartRecord(int window)
{
    if (m_pRealPlayCtrl)
        m_pRealPlayCtrl->UpdateLocalRecState(window, kRecordOn);
}

void QRealPlay::OnStopRecord(int window)
{
    if (m_pRealPlayCtrl)
        m_pRealPlayCtrl->UpdateLocalRecState(window, kRecordOff);
}

void QRealPlay::OnKeyPressed(QKeyEvent* event)
{
    if (event && event->key() == Qt::Key_Escape && m_bFullScreen)
        OnFullScreen();
}

void QRealPlay::OnFullScreen()
{
    if (!m_pRealPlayCtrl)
        return;
    QRealPlayCtrl* ctrl = m_pRealPlayCtrl;
    if (!m_bFullScreen) {
        m_bFullScreen = true;
        m_rcNormal = ctrl->geometry();
        ctrl->setWindowFlags(Qt::Window);
        // Without a window manager, as on a kiosk display, full screen alone would leave the window at its size.
        if (const QScreen* screen = ctrl->screen())
            ctrl->setGeometry(screen->geometry());
        ctrl->showFullScreen();
        ctrl->InitShortCut();
    } else {
        m_bFullScreen = false;
        ctrl->setWindowFlags(Qt::SubWindow);
        ctrl->move(m_rcNormal.topLeft());
        ctrl->resize(m_rcNormal.size());
        ctrl->showNormal();
        ctrl->UninitShortCut();
    }
}

int QRealPlay::SetDisplayRegion(int window, int x1, int y1, int x2, int y2)
{
    if (y1 == y2 || x1 == x2 || !m_pRealPlayCtrl)
        return -1;
    return m_pRealPlayCtrl->setDisplayRegionByMouseWheel(window, x1, y1, x2, y2, true, 1, true);
}

void QRealPlay::OnNormalSplit(int windowCount)
{
    if (m_pRealPlayCtrl && g_ModuleManager.pSplitInfo)
        m_pRealPlayCtrl->SetWndSplitInfo(&g_ModuleManager.pSplitInfo->normal[size_t(NormalLayoutIndex(windowCount))]);
    emit SignalRefreshSliceBtn();
}

void QRealPlay::OnRefreshSliceBtn()
{
    if (!m_pSliceBar || !m_pRealPlayCtrl || !m_pVideoOpenManager)
        return;
    tagSplitInfo layout;
    m_pRealPlayCtrl->GetWndSplitInfo(&layout);
    m_pSliceBar->SetCurrentBtnNum(layout.count, m_pVideoOpenManager->GetToOpenWndCount());
}

void QRealPlay::OnNotification(QString strTitle, QString strContext, int eType)
{
    g_ModuleManager.AddNotification(strTitle, strContext, eType);
}

int QRealPlay::OnClick(int nWndNum, int, int, void*)
{
    Play_Wnd_Info record;
    WindowRecord(nWndNum, record);
    return 0;
}

int QRealPlay::OnDBClick(int nWndNum, int, int, void*)
{
    const QSystem::SettingsSnapshot settings = QSystem::GetInstance()->Snapshot();
    if (settings.product.m_iAutoStreamType == 0 || settings.product.m_iAutoSwitch == 0 ||
        settings.system.m_iDefaultStreamType != 0)
        return 0;
    QVideoPlayDlg* grid = m_pRealPlayCtrl ? m_pRealPlayCtrl->GetVideoPlayDlg() : nullptr;
    if (!grid || grid->GetCurrentSplitNum() < 2)
        return -1;

    Play_Wnd_Info record;
    if (!SelectedRecord(record) || record.nPlayState == PlayState::Idle || record.bKeepStreamType ||
        record.nStreamType == 0)
        return -1;
    if (record.nLocalRecord == 1 || record.nInstantReplay == 1)
        return 0;

    if (QRealPlayFunction* engine = Engine()) {
        for (int window = 0; window < kWindowCount; ++window) {
            Play_Wnd_Info cell;
            if (WindowRecord(window, cell) && (cell.nFisheyeOpen != 0 || cell.nSplitMode != 0))
                engine->SetFisheyePaintStatus(window, false);
        }
    }

    if (!grid->IsMultiWindowStatus()) {
        m_pRealPlayCtrl->ExchangeStreamType(nWndNum, kMainStream, false);
        return 0;
    }
    const int count = grid->GetCurrentSplitNum();
    int extraFrom = settings.system.m_iExchangeExtraStreamNum;
    if (extraFrom <= 0)
        extraFrom = kDefaultExtraStreamFrom;
    // The large cell of the six- and eight-window layouts keeps the main stream.
    const bool largeCell = nWndNum == 0 && (count == 6 || count == 8);
    const int type = count >= extraFrom && !largeCell ? kAssistStream : kMainStream;
    m_pRealPlayCtrl->ExchangeStreamType(nWndNum, type, false);
    return 0;
}

int QRealPlay::OnRClick(int, int, int, void*)
{
    PopupMenu();
    return 0;
}

int QRealPlay::OnMouseSelected(int nId, int xStart, int yStart, int xStop, int yStop, void* pContext)
{
    if (!pContext || !m_pRealPlayCtrl)
        return -1;
    Play_Wnd_Info record;
    if (SelectedRecord(record) && record.hWnd != 0 && record.nEZoomOpen == 1)
        SetDisplayRegion(nId, xStart, yStart, xStop, yStop);
    return 0;
}

int QRealPlay::OnBtnClick(int nWndNum, int nBtnType, void*)
{
    switch (nBtnType) {
    case CellButton::LocalRecord:
        HandleRecord(nWndNum);
        break;
    case CellButton::Capture:
        HandleCapture(nWndNum);
        break;
    case CellButton::Audio:
        HandleOpenAudio(0);
        break;
    case CellButton::ZoomIn:
        OnBtnEZoom(nWndNum);
        break;
    case CellButton::InstantReplay: {
        Play_Wnd_Info record;
        if (SelectedRecord(record))
            m_pRealPlayCtrl->OpenInstantReplay(record.nWndIndex, record.nInstantReplay == 0);
        break;
    }
    case CellButton::CloseVideo:
        StopRecordByWndIndex(nWndNum);
        if (m_pRealPlayCtrl)
            m_pRealPlayCtrl->CloseVideoByWnd(nWndNum, true);
        break;
    case CellButton::Talk:
        HandleTalk();
        break;
    case CellButton::ReturnToParentMap:
        if (m_pRealPlayCtrl)
            m_pRealPlayCtrl->MapGotoParent(nWndNum);
        break;
    default:
        break;
    }
    return 0;
}

int QRealPlay::OnRealStreamResult(const char*, int)
{
    return 0;
}

int QRealPlay::OnAcceptDropEvent(void*, void*)
{
    return 0;
}

int QRealPlay::OnWndSwitched(int nSrcWndNum, int nDesWndNum)
{
    if (!IsWindow(nSrcWndNum) || !IsWindow(nDesWndNum))
        return -1;
    m_recorder->Swap(nSrcWndNum, nDesWndNum);
    OnClick(nSrcWndNum, 0, 0, nullptr);
    return 0;
}

int QRealPlay::OnMouseMove(int nId, int xStart, int yStart, int xStop, int yStop, void*)
{
    if (!m_pRealPlayCtrl)
        return -1;
    Play_Wnd_Info record;
    if (SelectedRecord(record) && record.nEZoomOpen == 1)
        m_pRealPlayCtrl->setDisplayRegionByMouseMove(nId, xStart, yStart, xStop, yStop);
    return 0;
}

int QRealPlay::OnMousePressed(int, int, int, void*)
{
    return 0;
}

int QRealPlay::OnMouseReleased(int, void*)
{
    return 0;
}

int QRealPlay::OnMouseJustMove(int, int, int, int, int, void*)
{
    return 0;
}

long QRealPlay::OnRecordStatus(unsigned int, KWX::Record_Status*)
{
    return 0;
}

long QRealPlay::OnRecordResult(unsigned int, KWX::Record_Result*)
{
    return 0;
}

long QRealPlay::OnGetStreamResult(int, long, void*)
{
    return 0;
}

long QRealPlay::OnCloseStreamResult(int, long, void*)
{
    return 0;
}

long QRealPlay::OnStreamRunState(int, long, void*)
{
    return 0;
}

long QRealPlay::OnReGetStreamResult(int, long, long, void*)
{
    return 0;
}

long QRealPlay::OnFirstStreamOccur(int result, long session, void*)
{
    m_recorder->OnFirstFrame(result, session);
    return 0;
}

long QRealPlay::OnStreamNotify(long, void*)
{
    return 0;
}

long QRealPlay::OnStreamTimeOut(long, void*)
{
    return 0;
}

long QRealPlay::OnOpenFailedNotify(int, long)
{
    return 0;
}
