#include "RealPlayCtrl/Controls/QLiveViewWidget.h"

#include "RealPlayCtrl/Controls/LiveViewCore.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"

#include <QEvent>
#include <QGuiApplication>
#include <QShortcut>

using LiveControls::LiveViewCore;

namespace {

constexpr int kCheckIntervalMs = 1000;
constexpr int kRefreshAfterMoveMs = 100;

// The Windows messages and key of Alt+F4.
constexpr unsigned int kKeyDown = 0x100;
constexpr unsigned int kSysKeyDown = 0x104;
constexpr quintptr kKeyF4 = 0x73;
constexpr char kWindowsMessage[] = "windows_generic_MSG";

} // namespace

QLiveViewWidget::QLiveViewWidget(QWidget* parent, bool bSubWnd, bool bFlag2, const LiveControls::Variant& variant,
                                 const GridFactory& makeGrid)
    : QWidget(parent)
    , m_bSubWnd(bSubWnd)
{
    installEventFilter(this);
    m_pVideoPlayDlg = makeGrid ? makeGrid(this, bSubWnd, bFlag2) : new QVideoPlayDlg(this, bSubWnd, bFlag2);
    m_pRealPlayFunction = new QRealPlayFunction(this);
    m_pRealPlayFunction->SetPlayCtrlDlg(m_pVideoPlayDlg);
    m_core = std::make_unique<LiveViewCore>(this, m_pRealPlayFunction, m_pVideoPlayDlg, bSubWnd, variant);

    QVideoPlayDlg* grid = m_pVideoPlayDlg;
    QRealPlayFunction* engine = m_pRealPlayFunction;
    connect(grid, &QVideoPlayDlg::sgnRefreshVideo, this, &QLiveViewWidget::OnRefreshVideo);
    connect(grid, &QVideoPlayDlg::sgnShowInstantReplayControl, this, &QLiveViewWidget::OnShowInstantReplayControl);
    connect(grid, &QVideoPlayDlg::sgnSeekInstantReplay, this, &QLiveViewWidget::OnSeekInstantReplay);
    connect(grid, &QVideoPlayDlg::sgnResumeInstantReplay, this, &QLiveViewWidget::OnResumeInstantReplay);
    connect(grid, &QVideoPlayDlg::sgnPauseInstantReplay, this, &QLiveViewWidget::OnPauseInstantReplay);
    connect(grid, &QVideoPlayDlg::sgnCloseInstantReplay, this, &QLiveViewWidget::OnCloseInstantReplay);
    connect(grid, &QVideoPlayDlg::sgnCheckSelVideoWindow, this, &QLiveViewWidget::OnCheckSelVideoWindow);
    connect(grid, &QVideoPlayDlg::sgnExchangeVideoWindow, this, &QLiveViewWidget::OnExchangeVideoWindow,
            Qt::QueuedConnection);
    connect(grid, &QVideoPlayDlg::sgnEnterEvent, this, &QLiveViewWidget::OnEnterEvent);
    connect(grid, &QVideoPlayDlg::sgnLeaveEvent, this, &QLiveViewWidget::OnLeaveEvent);
    connect(grid, &QVideoPlayDlg::sgnOnMouseWheel, this, &QLiveViewWidget::OnMouseWheel);
    connect(grid, &QVideoPlayDlg::sgnKeyPressed, this, &QLiveViewWidget::sgnKeyPressed);
    connect(engine, &QRealPlayFunction::sgnInstantReplayOver, this, &QLiveViewWidget::OnInstantReplayOver);
    connect(engine, &QRealPlayFunction::sgnPictureSize, this, &QLiveViewWidget::OnPictureSize);
    connect(engine, &QRealPlayFunction::sgnOpenVideoNotify, this, &QLiveViewWidget::sgnOpenVideoNotify);
    connect(engine, &QRealPlayFunction::sgnCloseVideoNotify, this, &QLiveViewWidget::sgnCloseVideoNotify);
    connect(engine, &QRealPlayFunction::sgnFirstStreamOccur, this, &QLiveViewWidget::onFirstStreamOccur,
            Qt::QueuedConnection);
    connect(engine, &QRealPlayFunction::sgnPlaybackFailed, this, &QLiveViewWidget::OnPlaybackFailed);
    connect(engine, &QRealPlayFunction::sgnFirstIFrameOccur, this, &QLiveViewWidget::sgnFirstIFrameOccur);
    // A talk that starts or ends changes which of the cell's buttons apply.
    connect(engine, &QRealPlayFunction::sgnCheckVideoWindow, this, &QLiveViewWidget::OnCheckVideoWindow);
    connect(grid, &QVideoPlayDlg::sgnDevCfgMove, this, &QLiveViewWidget::sgnDevCfgMove);
    connect(grid, &QVideoPlayDlg::sgnDevCfgPress, this, &QLiveViewWidget::sgnDevCfgPress);
    connect(grid, &QVideoPlayDlg::sgnDevCfgRelease, this, &QLiveViewWidget::sgnDevCfgRelease);
    connect(grid, &QVideoPlayDlg::sgnDevCfgSelected, this, &QLiveViewWidget::sgnDevCfgSelected);
    connect(&m_checkTimer, &QTimer::timeout, this, &QLiveViewWidget::OnTimeOut);
    connect(this, &QLiveViewWidget::sgnCrowdVisible, this, &QLiveViewWidget::OnCrowdVisible);

    LiveViewCore* core = m_core.get();
    connect(core, &LiveViewCore::sgnSwapOpenVideo, this, &QLiveViewWidget::sgnSwapOpenVideo);
    connect(core, &LiveViewCore::sgnExchangeWnd, this, &QLiveViewWidget::sgnExchangeWnd);
    connect(core, &LiveViewCore::sgnExchangeStreamType, this, &QLiveViewWidget::sgnExchangeStreamType);
    connect(core, &LiveViewCore::sgnFirstStreamOccur, this, &QLiveViewWidget::sgnFirstStreamOccur);
    connect(core, &LiveViewCore::sgnUpdateFishStatus, this, &QLiveViewWidget::sgnUpdateFishStatus);

    m_pVideoPlayDlg->setGeometry(rect());
    m_checkTimer.start(kCheckIntervalMs);
}

QLiveViewWidget::~QLiveViewWidget()
{
    m_checkTimer.stop();
    m_pRealPlayFunction->SetPlayCtrlDlg(nullptr);
    // The grid's last events must not reach a half-destroyed control.
    m_pVideoPlayDlg->disconnect(this);
    m_pRealPlayFunction->disconnect(this);
    delete m_pVideoPlayDlg;
    m_pVideoPlayDlg = nullptr;
    delete m_pRealPlayFunction;
    m_pRealPlayFunction = nullptr;
    m_core.reset();
}

// Components

namespace {
template <typename Component, typename Setter>
int SetComponent(QRealPlayFunction* engine, Component* component, Setter setter)
{
    if (!engine || !component)
        return ResultCode::Failed;
    return (engine->*setter)(component);
}
} // namespace

int QLiveViewWidget::SetStreamModule(KWX::IRealStreamComponent* component)
{
    return SetComponent(m_pRealPlayFunction, component, &QRealPlayFunction::SetStreamModule);
}

int QLiveViewWidget::SetTalkStreamModule(KWX::ITalkStreamComponent* component)
{
    return SetComponent(m_pRealPlayFunction, component, &QRealPlayFunction::SetTalkStreamModule);
}

int QLiveViewWidget::SetPlaybackModule(KWX::IPlaybackComponent* component)
{
    return SetComponent(m_pRealPlayFunction, component, &QRealPlayFunction::SetPlaybackModule);
}

int QLiveViewWidget::SetQueryModule(KWX::CQueryComponent* component)
{
    return SetComponent(m_pRealPlayFunction, component, &QRealPlayFunction::SetQueryModule);
}

int QLiveViewWidget::SetIvsDrawModule(KWX::IIvsDrawComponent* component)
{
    return SetComponent(m_pRealPlayFunction, component, &QRealPlayFunction::SetIvsDrawModule);
}

int QLiveViewWidget::SetRenderModule(KWX::IRenderComponent* component)
{
    return SetComponent(m_pRealPlayFunction, component, &QRealPlayFunction::SetRenderModule);
}

int QLiveViewWidget::SetJorvSdk(JorvSdk::IJORVSDKEntity* sdk)
{
    return SetComponent(m_pRealPlayFunction, sdk, &QRealPlayFunction::SetJorvSdk);
}

int QLiveViewWidget::DetachComponent()
{
    if (m_pRealPlayFunction)
        m_pRealPlayFunction->DetachComponent();
    return ResultCode::Ok;
}

void QLiveViewWidget::SetParentDlg(QWidget* parent)
{
    if (parent)
        m_pParentDlg = parent;
}

// Opening and closing

int QLiveViewWidget::OpenVideo(int nProvider, const char* szCameraId, int nStreamType, int nWndIndex, bool bSelectNext,
                               bool bRecordFlag, bool bRequestIvsRule, int nStreamArg1, int nStreamArg2, bool bDrawIvs)
{
    return m_core->OpenVideo(nProvider, szCameraId, nStreamType, nWndIndex, bSelectNext, bRecordFlag, bRequestIvsRule,
                             nStreamArg1, nStreamArg2, bDrawIvs);
}

int QLiveViewWidget::OpenVTVideo(int nProvider, const char* szCameraId, int nStreamType, int nWndIndex)
{
    return m_core->OpenVTVideo(nProvider, szCameraId, nStreamType, nWndIndex);
}

int QLiveViewWidget::OpenEmap(qint64 nMapId, int nWndIndex, bool bSelectNext)
{
    return m_core->OpenEmap(nMapId, nWndIndex, bSelectNext);
}

int QLiveViewWidget::OpenEmap(const QString& strMapId, int nWndIndex, bool bSelectNext)
{
    return m_core->OpenEmap(strMapId, nWndIndex, bSelectNext);
}

int QLiveViewWidget::setWndText(int nWndIndex, const QString& text)
{
    return m_core->SetWndText(nWndIndex, text);
}

int QLiveViewWidget::CloseVideoByWnd(int nWndIndex, bool bHideBtnBar)
{
    return m_core->CloseVideoByWnd(nWndIndex, bHideBtnBar);
}

int QLiveViewWidget::CloseVideoById(const char* szCameraId, int nStreamType)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->CloseVideoById(szCameraId, nStreamType) : PlayError::Unavailable;
}

int QLiveViewWidget::CloseAllWnd()
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->CloseAllWnd() : PlayError::Unavailable;
}

int QLiveViewWidget::CloseVideoByDevID(const char* szDevId, Video_Reopen_Mode_e eMode)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->CloseVideoByDevID(szDevId, eMode) : ResultCode::Failed;
}

int QLiveViewWidget::ReOpenByDevId(const char* szDevId)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->ReOpenByDevId(szDevId) : ResultCode::Failed;
}

bool QLiveViewWidget::GetIfTheLastWnd() const
{
    return m_core->LastWindow();
}

// Streams

int QLiveViewWidget::ExchangeStreamType(int nWndIndex, int nStreamType, bool bFlag)
{
    return m_core->ExchangeStreamType(nWndIndex, nStreamType, bFlag);
}

int QLiveViewWidget::ExchangeProtocolType(int nProtocol)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->ExchangeProtocolType(nProtocol) : ResultCode::Failed;
}

int QLiveViewWidget::ExchangeStreamOpenMode(long nMode)
{
    const auto selected = m_core->Selected();
    if (!m_pRealPlayFunction || !selected)
        return ResultCode::Failed;
    return m_pRealPlayFunction->ExchangeStreamOpenMode(*selected, nMode);
}

// Layout, selection, scale and play records

int QLiveViewWidget::SetListener(IPlayCtrlListener* listener)
{
    return m_pVideoPlayDlg && listener ? m_pVideoPlayDlg->SetListener(listener) : ResultCode::Failed;
}

int QLiveViewWidget::RemoveListener(IPlayCtrlListener* listener)
{
    return m_pVideoPlayDlg ? m_pVideoPlayDlg->RemoveListener(listener) : ResultCode::Failed;
}

int QLiveViewWidget::SplitVideoClient(int nCount)
{
    return m_pVideoPlayDlg ? m_pVideoPlayDlg->SplitVideoClient(nCount) : ResultCode::Failed;
}

int QLiveViewWidget::SetWndSplitInfo(const tagSplitInfo* info)
{
    return m_pVideoPlayDlg ? m_pVideoPlayDlg->SetWndSplitInfo(info) : ResultCode::Failed;
}

int QLiveViewWidget::GetWndSplitInfo(tagSplitInfo* info)
{
    return m_pVideoPlayDlg ? m_pVideoPlayDlg->GetWndSplitInfo(info) : ResultCode::Failed;
}

int QLiveViewWidget::GetSmartWndSplitNum()
{
    return m_pVideoPlayDlg ? m_pVideoPlayDlg->GetCurrentSplitNum() : ResultCode::Failed;
}

void QLiveViewWidget::SwitchScale(int eScale)
{
    if (m_pVideoPlayDlg)
        m_pVideoPlayDlg->SwitchScale(eScale);
}

void QLiveViewWidget::SwitchWndScale(int nWndIndex, int eScale, int nWidth, int nHeight)
{
    m_core->SwitchWndScale(nWndIndex, eScale, nWidth, nHeight);
}

int QLiveViewWidget::GetWndScale(int nWndIndex, QVideoWindow::Video_Scale_e& eScale)
{
    return m_pVideoPlayDlg ? m_pVideoPlayDlg->GetWndScale(nWndIndex, eScale) : ResultCode::Failed;
}

int QLiveViewWidget::GetSelectedWndScale(QVideoWindow::Video_Scale_e& eScale)
{
    const auto selected = m_core->Selected();
    return selected ? m_pVideoPlayDlg->GetWndScale(*selected, eScale) : ResultCode::Failed;
}

int QLiveViewWidget::SwitchMouseSelectedMode(int nMode)
{
    return m_pVideoPlayDlg ? m_pVideoPlayDlg->SwitchMouseSelectedMode(nMode) : ResultCode::Failed;
}

int QLiveViewWidget::SelectWndByPoint(int x, int y)
{
    return m_pVideoPlayDlg ? m_pVideoPlayDlg->SelectWndByPoint(x, y) : ResultCode::Failed;
}

int QLiveViewWidget::GetWndIndexByPoint(int x, int y)
{
    return m_pVideoPlayDlg ? m_pVideoPlayDlg->GetWndIndexByPoint(x, y) : ResultCode::Failed;
}

int QLiveViewWidget::SetSelectWndByIndex(int nWndIndex)
{
    return m_pVideoPlayDlg ? m_pVideoPlayDlg->SetSelectWnd(nWndIndex) : ResultCode::Failed;
}

int QLiveViewWidget::GetPlayCtrlSelWnd(int& nIndex, quint64& hWnd, bool bSubWnd)
{
    if (!m_pVideoPlayDlg)
        return ResultCode::Failed;
    return m_pVideoPlayDlg->GetPlayCtrlSelWnd(nIndex, hWnd, bSubWnd) == 0 ? ResultCode::Ok : ResultCode::Failed;
}

int QLiveViewWidget::GetPlayCtrlSelVideoWidget(int& nIndex, QWidget*& pWidget, bool bSubWnd)
{
    if (!m_pVideoPlayDlg)
        return ResultCode::Failed;
    return m_pVideoPlayDlg->GetPlayCtrlSelVideoWidget(nIndex, pWidget, bSubWnd) == 0 ? ResultCode::Ok
                                                                                     : ResultCode::Failed;
}

QWidget* QLiveViewWidget::GetExtraMessageInfoWidget(int nWndIndex)
{
    return m_pVideoPlayDlg ? m_pVideoPlayDlg->GetExtraMessageInfoWidget(nWndIndex) : nullptr;
}

int QLiveViewWidget::GetWndInfoByIndex(int nWndIndex, Play_Wnd_Info* info)
{
    if (!info || !m_pRealPlayFunction)
        return ResultCode::Failed;
    return m_pRealPlayFunction->GetPlayWndInfoByWndIndex(nWndIndex, info);
}

int QLiveViewWidget::GetWndInfo(int nWndIndex, Play_Wnd_Info* info)
{
    if (!info || !m_pVideoPlayDlg || !m_pRealPlayFunction)
        return ResultCode::Failed;
    return m_pRealPlayFunction->GetPlayWndInfoByWndIndex(nWndIndex, info) == 0 ? ResultCode::Ok : ResultCode::Failed;
}

int QLiveViewWidget::GetSelectedWndInfo(Play_Wnd_Info* info)
{
    const auto selected = m_core->Selected();
    if (!info || !selected)
        return ResultCode::Failed;
    return GetWndInfo(*selected, info);
}

int QLiveViewWidget::GetBtnDlgInWndInfo(Play_Wnd_Info* info)
{
    if (!info || !m_pVideoPlayDlg)
        return ResultCode::Failed;
    return GetWndInfo(m_pVideoPlayDlg->GetBtnDlgInWndIndex(), info);
}

int QLiveViewWidget::SetWndInfoMapByhWndIndex(long nWndIndex, Play_Wnd_Info& info)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->SetWndInfoMapByhWndIndex(nWndIndex, &info) : ResultCode::Failed;
}

bool QLiveViewWidget::CheckHaseVideoAllWnd()
{
    return m_pRealPlayFunction && m_pRealPlayFunction->CheckHaseVideoAllWnd();
}

bool QLiveViewWidget::CheckHaseVideoWnd(int nWndIndex)
{
    return m_pRealPlayFunction && m_pRealPlayFunction->CheckHaseVideoWnd(nWndIndex);
}

void QLiveViewWidget::SetAllWndPixmap(const QPixmap& pixmap, bool bStretch)
{
    m_pVideoPlayDlg->SetAllWndPixmap(pixmap, bStretch);
}

void QLiveViewWidget::SetVideoWindowMode(bool bMultiWindow)
{
    m_pVideoPlayDlg->SetVideoDlgMode(bMultiWindow);
}

int QLiveViewWidget::SetWndFullScreen(int nWndIndex)
{
    return m_pVideoPlayDlg->SetWndFullScreen(nWndIndex);
}

void QLiveViewWidget::WindowMinimumorRestore(bool bMinimized)
{
    m_pRealPlayFunction->WindowMinimumorRestore(bMinimized);
}

void QLiveViewWidget::SetDragDropEnable(bool bEnable)
{
    for (int cell = 0; cell < m_pVideoPlayDlg->GetCurrentSplitNum(); ++cell)
        m_pVideoPlayDlg->SetDragDropEnabled(cell, bEnable);
}

bool QLiveViewWidget::GetCanChangeWnd()
{
    return m_pVideoPlayDlg->GetCanChangeWnd();
}

void QLiveViewWidget::SetCanChangeWnd(bool bEnable)
{
    m_pVideoPlayDlg->SetCanChangeWnd(bEnable);
}

bool QLiveViewWidget::GetNeedPlayBar()
{
    return m_pVideoPlayDlg->GetNeedPlayBar();
}

void QLiveViewWidget::SetNeedPlayBar(bool bNeed)
{
    m_pVideoPlayDlg->SetNeedPlayBar(bNeed);
}

// The cell button bar

void QLiveViewWidget::AutoAdjustBtns(bool bOn)
{
    m_core->Flags().m_bAutoAdjustBtns = bOn;
}

void QLiveViewWidget::AutoVideoTalkBtns(bool bOn)
{
    m_core->Flags().m_bAutoVideoTalkBtns = bOn;
}

void QLiveViewWidget::AutoACSBtns(bool bOn)
{
    m_core->Flags().m_bAutoACSBtns = bOn;
}

void QLiveViewWidget::OnlyShowCloseBtn(bool bOn)
{
    m_core->Flags().m_bOnlyShowCloseBtn = bOn;
}

void QLiveViewWidget::SetLeaveHideEnable(bool bOn)
{
    m_core->Flags().m_bLeaveHide = bOn;
}

void QLiveViewWidget::SetFishLinkMode(bool bOn)
{
    m_core->Flags().m_bFishLinkMode = bOn;
}

void QLiveViewWidget::SetMasterSlaveMode(bool bOn)
{
    m_core->Flags().m_bMasterSlaveMode = bOn;
}

void QLiveViewWidget::LoadBtnConfig(int* types, int* count)
{
    m_core->LoadBtnConfig(types, count);
}

void QLiveViewWidget::SetBtnMode(int* types, int count)
{
    m_pVideoPlayDlg->Init(types, count);
}

void QLiveViewWidget::ShowBtnDlg(bool bShow)
{
    if (!m_pVideoPlayDlg)
        return;
    int cell = -1;
    m_pVideoPlayDlg->GetPlayCtrlIdxSelect(cell);
    m_pVideoPlayDlg->ShowBtnDlg(bShow, cell);
}

void QLiveViewWidget::OnCheckVideoWindow(int nWndIndex)
{
    m_core->CheckCell(nWndIndex, 0);
}

void QLiveViewWidget::UpdateLocalRecState(long nWndIndex, int nFlags)
{
    m_core->UpdateLocalRecState(nWndIndex, nFlags);
}

// Keyboard

void QLiveViewWidget::NKBCtrlMoveWndIdx(bool bNext)
{
    m_core->MoveNext(bNext);
}

void QLiveViewWidget::NKBCtrlMoveWndIdxUpDown(bool bUp)
{
    m_core->MoveUpDown(bUp);
}

void QLiveViewWidget::NKBControlWnd(int nDirection)
{
    m_core->MoveByDirection(nDirection);
}

void QLiveViewWidget::InitShortCut()
{
    m_escKey = QKeySequence("ESC");
    m_pShortcut = new QShortcut(m_escKey, this, nullptr, nullptr, Qt::WindowShortcut);
    connect(m_pShortcut, &QShortcut::activated, this, &QLiveViewWidget::OnShortCut);
}

void QLiveViewWidget::UninitShortCut()
{
    if (!m_pShortcut)
        return;
    disconnect(m_pShortcut, &QShortcut::activated, this, &QLiveViewWidget::OnShortCut);
    delete m_pShortcut;
    m_pShortcut = nullptr;
}

void QLiveViewWidget::GetMovePoint(int x, int y)
{
    if (m_pVideoPlayDlg)
        m_pVideoPlayDlg->GetMovePoint(x, y);
}

// Media of one cell

int QLiveViewWidget::StartAudioCodec(int nWndIndex, KWX::AudioDataCallback callback, void* user)
{
    const int cell = m_core->MediaCell(nWndIndex);
    return cell < 0 ? cell : m_pRealPlayFunction->StartAudioCodec(cell, callback, user);
}

int QLiveViewWidget::StopAudioCodec(int nWndIndex)
{
    const int cell = m_core->MediaCell(nWndIndex);
    return cell < 0 ? cell : m_pRealPlayFunction->StopAudioCodec(cell);
}

int QLiveViewWidget::DecodeAudioData(int nWndIndex, const char* data, int length)
{
    const int cell = m_core->MediaCell(nWndIndex);
    return cell < 0 ? cell : m_pRealPlayFunction->DecodeAudioData(cell, data, length);
}

int QLiveViewWidget::StartRecordVideo(int nWndIndex, char* path)
{
    const int cell = m_core->MediaCell(nWndIndex);
    return cell < 0 ? cell : m_pRealPlayFunction->StartRecordVideo(cell, path);
}

int QLiveViewWidget::StopRecordVideo(int nWndIndex)
{
    const int cell = m_core->MediaCell(nWndIndex);
    return cell < 0 ? cell : m_pRealPlayFunction->StopRecordVideo(cell);
}

int QLiveViewWidget::SetSelectWndRangeColor(int nWndIndex, const QColor& colour)
{
    const int cell = m_core->MediaCell(nWndIndex);
    if (cell < 0)
        return cell;
    m_pRealPlayFunction->SetWndRegionColor(cell, colour);
    return ResultCode::Ok;
}

bool QLiveViewWidget::Capture(int nWndIndex, KWX::pic_format_e format, QPixmap* picture)
{
    const int cell = m_core->MediaCell(nWndIndex);
    return cell >= 0 && m_pRealPlayFunction->Capture(cell, format, picture);
}

namespace {
bool HasRecord(const LiveViewCore& core, int cell)
{
    return cell >= 0 && cell < kGridCellCount && core.Record(cell).has_value();
}
} // namespace

int QLiveViewWidget::OpenVideoTalk(int nWndIndex, int nParam1, const char* szParam2, int nParam3, bool bFlag)
{
    if (!HasRecord(*m_core, nWndIndex))
        return ResultCode::Failed;
    return m_pRealPlayFunction->OpenVideoTalk(nWndIndex, nParam1, szParam2, nParam3, bFlag);
}

int QLiveViewWidget::CloseVideoTalk(int nWndIndex, bool bFlag)
{
    if (!HasRecord(*m_core, nWndIndex))
        return ResultCode::Failed;
    return m_pRealPlayFunction->CloseVideoTalk(nWndIndex, bFlag);
}

void QLiveViewWidget::OpenSoundTalk(int nWndIndex, bool bOpen, bool bShowError, bool bFlag, int nValue)
{
    if (!HasRecord(*m_core, nWndIndex))
        return;
    const int result = m_pRealPlayFunction->SoundTalk(nWndIndex, bOpen, bFlag, nValue);
    if (bShowError)
        m_pRealPlayFunction->HandleSoundTalkError(bOpen, result);
}

int QLiveViewWidget::OpenAudioByIndex(int nWndIndex, int nOpen, int nAudioIndex, bool bFlag)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->OpenAudioByIndex(nWndIndex, nOpen, true, nAudioIndex, bFlag)
                               : ResultCode::Failed;
}

int QLiveViewWidget::SetDelayTime(int nDelay, int nThreshold)
{
    // Without a selected cell the settings would land on whatever port 0 is.
    const auto port = m_core->SelectedPort();
    return port ? m_pRealPlayFunction->SetDelayTime(*port, nDelay, nThreshold) : ResultCode::Failed;
}

int QLiveViewWidget::SetPlayMethod(int nStart, int nSlow, int nFast, int nFailed)
{
    const auto port = m_core->SelectedPort();
    return port ? m_pRealPlayFunction->SetPlayMethod(*port, nStart, nSlow, nFast, nFailed) : ResultCode::Failed;
}

void QLiveViewWidget::OpenInstantReplay(int nWndIndex, bool bOpen)
{
    m_core->OpenInstantReplay(nWndIndex, bOpen);
}

// Maps, fisheye and crowd map

void QLiveViewWidget::MapGotoParent(int nWndIndex)
{
    if (m_pRealPlayFunction)
        m_pRealPlayFunction->MapGotoParent(nWndIndex);
}

bool QLiveViewWidget::MapHasParent(int nWndIndex)
{
    return m_pRealPlayFunction && m_pRealPlayFunction->MapHasParent(nWndIndex);
}

void QLiveViewWidget::OpenFishEyeContrl(int nWndIndex, bool bOn, int nFirst, int nSecond)
{
    if (HasRecord(*m_core, nWndIndex))
        m_pRealPlayFunction->FishEyeOnControl(nWndIndex, bOn, nFirst, nSecond);
}

void QLiveViewWidget::setDrawLineFish(int nWndIndex, Fisheye_DisplayMode mode)
{
    m_pVideoPlayDlg->setDrawLineFish(nWndIndex, mode);
}

void QLiveViewWidget::SetPaintRegionEnable_FISH(int nWndIndex, bool bEnable)
{
    m_pVideoPlayDlg->SetPaintRegionEnable_FISH(nWndIndex, bEnable);
}

Fisheye_NewSelWndIdx QLiveViewWidget::EnsureSelFishWndIdx(Fisheye_DisplayMode mode, int nWndIndex, int x, int y)
{
    return m_pVideoPlayDlg->EnsureSelFishWndIdx(mode, nWndIndex, x, y);
}

Split_WndIdx QLiveViewWidget::EnsureSelSplitWndIdx(int nWndIndex, int nMode, int x, int y)
{
    return m_pVideoPlayDlg->EnsureSelSplitWndIdx(nWndIndex, nMode, x, y);
}

Fisheye_FuncBtnType QLiveViewWidget::CheckDirectionFish(int nWndIndex, Fisheye_DisplayMode mode,
                                                        Fisheye_NewSelWndIdx sub, int xPress, int yPress, int x, int y,
                                                        int& step, bool anyMode)
{
    return m_pVideoPlayDlg->CheckDirectionFish(nWndIndex, mode, sub, xPress, yPress, x, y, step, anyMode);
}

void QLiveViewWidget::OpenCrowdMap(int nWndIndex, bool bOpen)
{
    m_pRealPlayFunction->OpenCrowdMap(nWndIndex, bOpen);
}

int QLiveViewWidget::GetCrowdOpenedWndId()
{
    return m_pRealPlayFunction->GetCrowdOpenedWndId();
}

void QLiveViewWidget::SaveReOpenCrowdWndIndex(int nWndIndex)
{
    m_pRealPlayFunction->SaveReOpenCrowdWndIndex(nWndIndex);
}

void QLiveViewWidget::SetCrowdDistriMapPaintEnabled(int nPort, bool bOn)
{
    m_pRealPlayFunction->SetCrowdDistriMapPaintEnabled(nPort, bOn);
}

void QLiveViewWidget::SetCrowdDistriMapTextPaintEnabled(int nPort, bool bOn)
{
    m_pRealPlayFunction->SetCrowdDistriMapTextPaintEnabled(nPort, bOn);
}

void QLiveViewWidget::SetCrowdDistriMapPaintTextInfo(int nPort, const QString& text)
{
    m_pRealPlayFunction->SetCrowdDistriMapPaintTextInfo(nPort, text);
}

void QLiveViewWidget::SetPaintRegionEnable_NOPTZ(int nWndIndex, bool bEnable)
{
    m_pRealPlayFunction->SetCrowdVisible(!bEnable);
    m_pVideoPlayDlg->SetPaintRegionEnable_NOPTZ(nWndIndex, bEnable);
}

// Intelligent overlays and speed domes

int QLiveViewWidget::SetIvsAlarmInfo(const char* szCameraId, int nValue, int nArg, const char* szText, char* data,
                                     int length)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->SetIvsAlarmInfo(szCameraId, nValue, nArg, szText, data, length)
                               : ResultCode::Failed;
}

int QLiveViewWidget::SwitchIvsRuleShow(int nWndIndex, int nOn)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->SwitchIvsRuleShow(nWndIndex, nOn) : ResultCode::Failed;
}

int QLiveViewWidget::SwitchIvsTrackShow(int nWndIndex, int nOn)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->SwitchIvsTrackShow(nWndIndex, nOn) : ResultCode::Failed;
}

int QLiveViewWidget::SwitchIvsObjShow(int nWndIndex, int nOn)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->SwitchIvsObjShow(nWndIndex, nOn) : ResultCode::Failed;
}

void QLiveViewWidget::SetIVSShowEnable(int nWndIndex, int nOn)
{
    SwitchIvsRuleShow(nWndIndex, nOn);
    SwitchIvsTrackShow(nWndIndex, nOn);
    SwitchIvsObjShow(nWndIndex, nOn);
}

int QLiveViewWidget::SwitchISDLockMode(int nWndIndex, int nOn)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->SwitchISDLockMode(nWndIndex, nOn) : ResultCode::Failed;
}

int QLiveViewWidget::SendISDLockCmd(int nWndIndex, int x1, int y1, int x2, int y2)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->SendISDLock(nWndIndex, x1, y1, x2, y2) : ResultCode::Failed;
}

int QLiveViewWidget::IvsMPointTrack(int nWndIndex, int x, int y)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->IvsMPointTrack(nWndIndex, x, y) : ResultCode::Failed;
}

int QLiveViewWidget::IvsMObjectTrack(int nWndIndex, int x, int y)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->IvsMObjectTrack(nWndIndex, x, y) : ResultCode::Failed;
}

// Digital zoom and region drawing

bool QLiveViewWidget::GetZoomInfo(int nWndIndex, QRect& region, QSize& pictureSize, int nSubWnd)
{
    return m_pRealPlayFunction && m_pRealPlayFunction->GetZoomInfo(nWndIndex, region, pictureSize, nSubWnd);
}

int QLiveViewWidget::setDisplayRegionByMouseWheel(int nWndIndex, int x1, int y1, int x2, int y2, bool bFlag,
                                                  int nSubWnd, bool bApply)
{
    return m_pRealPlayFunction
               ? m_pRealPlayFunction->setDisplayRegionByMouseWheel(nWndIndex, x1, y1, x2, y2, bFlag, nSubWnd, bApply)
               : ResultCode::Failed;
}

int QLiveViewWidget::setDisplayRegionByMouseMove(int nWndIndex, int xStart, int yStart, int x, int y)
{
    return m_pRealPlayFunction ? m_pRealPlayFunction->setDisplayRegionByMouseMove(nWndIndex, xStart, yStart, x, y)
                               : ResultCode::Failed;
}

void QLiveViewWidget::setDrawLineZoom(int nWndIndex, bool bFrame)
{
    m_pVideoPlayDlg->setDrawLineZoom(nWndIndex, bFrame);
}

void QLiveViewWidget::setDrawLinkLine(int nWndIndex, bool bEnable, bool bFrame)
{
    m_pVideoPlayDlg->setDrawLinkLine(nWndIndex, bEnable, bFrame);
}

void QLiveViewWidget::SetPaintRegionEnable(int nWndIndex, bool bEnable, bool bFrame)
{
    m_pVideoPlayDlg->SetPaintRegionEnable(nWndIndex, bEnable, bFrame);
}

void QLiveViewWidget::SetPaintRegionEnable(const char* szCameraId, bool bEnable)
{
    m_pRealPlayFunction->SetPaintRegionEnable(szCameraId, bEnable);
}

// Slots

void QLiveViewWidget::OnRefreshVideo(int nWinNum)
{
    if (m_pRealPlayFunction)
        m_pRealPlayFunction->RefreshVideo(nWinNum);
}

void QLiveViewWidget::OnInstantReplayOver(int nWndId)
{
    if (m_core->Record(nWndId))
        m_core->OpenInstantReplay(nWndId, false);
}

void QLiveViewWidget::OnDigitalSign(int nWndId)
{
    m_core->DigitalSign(nWndId);
}

void QLiveViewWidget::OnShowInstantReplayControl(int nWndId, bool bShow)
{
    m_core->ShowInstantReplayControl(nWndId, bShow);
}

void QLiveViewWidget::OnSeekInstantReplay(int nWndId, uint64_t tBegin, uint64_t tEnd)
{
    m_core->SeekInstantReplay(nWndId, tBegin, tEnd);
}

void QLiveViewWidget::OnResumeInstantReplay(int nWndId)
{
    m_pRealPlayFunction->ResumeInstantReplay(nWndId);
}

void QLiveViewWidget::OnPauseInstantReplay(int nWndId)
{
    m_pRealPlayFunction->PauseInstantReplay(nWndId);
}

void QLiveViewWidget::OnCloseInstantReplay(int nWndId)
{
    m_core->CloseInstantReplay(nWndId);
}

void QLiveViewWidget::OnPictureSize(int nWndId, int nWidth, int nHeight)
{
    m_core->PictureSize(nWndId, nWidth, nHeight);
}

void QLiveViewWidget::onFirstStreamOccur(int result, long nStreamId, void* callbackstate)
{
    m_core->FirstStreamOccur(result, nStreamId, callbackstate);
}

void QLiveViewWidget::OnCrowdVisible(bool bShow)
{
    if (bShow && m_pRealPlayFunction && m_pRealPlayFunction->GetCrowdOpenedWndId() >= 0)
        m_pRealPlayFunction->SetCrowdVisible(true);
}

void QLiveViewWidget::OnWriteFishStatus(std::string ChnlID, int nFirst, int nSecond)
{
    m_core->WriteFishStatus(ChnlID, nFirst, nSecond);
}

void QLiveViewWidget::OnUpdateFishStatusPlayCtrl(std::string ChnlID)
{
    emit sgnUpdateFishStatus(ChnlID);
}

void QLiveViewWidget::OnCheckSelVideoWindow(long wparam, long lparam)
{
    m_core->CheckCell(wparam, lparam);
}

void QLiveViewWidget::OnExchangeVideoWindow(long wparam, long lparam)
{
    m_core->ExchangeCells(wparam, lparam);
}

void QLiveViewWidget::OnEnterEvent(int nWndIndex)
{
    m_core->EnterCell(nWndIndex);
}

void QLiveViewWidget::OnLeaveEvent(int nWndIndex)
{
    m_core->LeaveCell(nWndIndex);
}

void QLiveViewWidget::OnMouseWheel(int nWndNum, int nDelta)
{
    m_core->MouseWheel(nWndNum, nDelta);
}

void QLiveViewWidget::OnTimeOut()
{
    m_core->RefreshBar();
}

void QLiveViewWidget::OnShortCut()
{
    emit sgnFullScreen();
}

void QLiveViewWidget::OnPlaybackFailed(int nWndIndex)
{
    m_core->OpenInstantReplay(nWndIndex, false);
}

// Events

bool QLiveViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate))
        emit sgnCrowdVisible(true);
    return QWidget::eventFilter(watched, event);
}

void QLiveViewWidget::keyPressEvent(QKeyEvent* event)
{
    emit sgnKeyPressed(event);
}

void QLiveViewWidget::moveEvent(QMoveEvent*)
{
    QTimer::singleShot(kRefreshAfterMoveMs, this, [this] { OnRefreshVideo(); });
}

void QLiveViewWidget::resizeEvent(QResizeEvent*)
{
    m_pVideoPlayDlg->setGeometry(0, 0, width(), height());
}

bool QLiveViewWidget::nativeEvent(const QByteArray& eventType, void* message, long*)
{
    if (eventType != kWindowsMessage || !message)
        return false;
    const auto* msg = static_cast<const MSG*>(message);
    const bool altDown = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    return (msg->message == kKeyDown || msg->message == kSysKeyDown) && msg->wParam == kKeyF4 && altDown;
}

bool QLiveViewWidget::winEvent(MSG* message, long*)
{
    return message && message->message == kSysKeyDown && message->wParam == kKeyF4;
}
