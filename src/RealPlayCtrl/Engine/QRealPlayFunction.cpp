/*
 * Fronts the live-view engine: calls on a cell go to collaborators that share the play records and
 * the components through one `EngineContext`. Components report on their own threads; the
 * callbacks turn these reports into signals or queued calls, and `ConnectReports` routes the
 * signals to the collaborators or to slots of the engine. Replacing a component in use closes the
 * cells first, while the old one can still serve them. `DetachComponent` lets go of the grid, then
 * of the cells, then of the stream, render and draw components, and the destructor relies on that
 * order.
 */
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"

#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "JorvSdk/IJORVSDKIntelligent.h"
#include "RealPlayCtrl/Engine/DisplayZoom.h"
#include "RealPlayCtrl/Engine/MonitorPlayback.h"
#include "RealPlayCtrl/Engine/private/CameraIds.h"
#include "RealPlayCtrl/Engine/private/CellCloser.h"
#include "RealPlayCtrl/Engine/private/CellTexts.h"
#include "RealPlayCtrl/Engine/private/Crowd/CCreatCrowdMap.h"
#include "RealPlayCtrl/Engine/private/Crowd/CrowdMaps.h"
#include "RealPlayCtrl/Engine/private/DomeTracking.h"
#include "RealPlayCtrl/Engine/private/EmapCells.h"
#include "RealPlayCtrl/Engine/private/Fisheye/FishLinks.h"
#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeOverlay.h"
#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeViews.h"
#include "RealPlayCtrl/Engine/private/InstantReplay.h"
#include "RealPlayCtrl/Engine/private/IvsOverlays.h"
#include "RealPlayCtrl/Engine/private/OpenFailures.h"
#include "RealPlayCtrl/Engine/private/PortControls.h"
#include "RealPlayCtrl/Engine/private/Prompt.h"
#include "RealPlayCtrl/Engine/private/SplitTrack/SplitTracking.h"
#include "RealPlayCtrl/Engine/private/StreamOpener.h"
#include "RealPlayCtrl/Engine/private/StreamResults.h"
#include "RealPlayCtrl/Engine/private/TalkSessions.h"
#include "System/qsystem.h"

#include <QPixmap>
#include <QTimer>
#include <QTimerEvent>

using namespace LiveEngine;

namespace {

constexpr int kProtocolScope = 3;
constexpr int kVerbosePlayerLog = 6;

/// The engines share the one MonitorPlayback.
int g_engineCount = 0;

// Pointers convert as well, so a null component or user gives `Failed`.
int Result(bool success)
{
    return success ? ResultCode::Ok : ResultCode::Failed;
}

/// Connects a signal of the engine to a collaborator, which may take fewer arguments.
template <typename Signal, typename Target, typename... Arguments>
void Route(QRealPlayFunction* engine, Signal signal, const std::unique_ptr<Target>& target,
           void (Target::*handler)(Arguments...), Qt::ConnectionType type = Qt::AutoConnection)
{
    // The lambda holds a reference to the engine's smart pointer, not to the collaborator itself,
    // so `target` has to be a member and not a local. It takes the handler's parameters, and Qt
    // drops the signal's surplus ones. With the engine as context, a queued call runs on the
    // engine's thread and is dropped once the engine is gone.
    QObject::connect(
        engine, signal, engine, [&target, handler](Arguments... arguments) { (*target.*handler)(arguments...); }, type);
}

/// The cell's port, if it has one that can be used.
std::optional<int> UsablePort(const EngineContext& context, int cell)
{
    // 0 is `kNoPort`, so only numbers above it name a port.
    const int port = context.records.PortOf(cell);
    return context.render && port > 0 ? std::optional(port) : std::nullopt;
}

/// The window of the cell, if that is the selected one: no other can be zoomed.
std::optional<quint64> ZoomableWindow(const EngineContext& context, int cell)
{
    // `IsGridCell` has to pass before the record is used below, where the result of `Find` is not
    // tested. A grid that cannot name its selected cell makes zooming unavailable.
    int selected = -1;
    if (!context.render || !context.grid || context.grid->GetPlayCtrlIdxSelect(selected) != ResultCode::Ok ||
        selected != cell || !IsGridCell(cell))
        return std::nullopt;
    return context.records.Find(cell)->hWnd;
}

} // namespace

// The collaborators hold references to one another, so the order matters: the closer needs the
// failures, the talks and the replay, and the fisheye views need their overlay. Members are
// initialised in the order in which the class declares them, whatever the order of this list, so
// the declarations have to follow the same dependencies.
QRealPlayFunction::QRealPlayFunction(QObject* parent)
    : QObject(parent)
    , m_pDisplayZoom(std::make_unique<CDisplayZoom>())
    , m_context(std::make_unique<EngineContext>(*this, *m_pDisplayZoom))
    , m_failures(std::make_unique<OpenFailures>())
    , m_overlays(std::make_unique<IvsOverlays>(*m_context))
    , m_fisheyeOverlay(std::make_unique<FisheyeOverlay>(*m_context))
    , m_fisheyeViews(std::make_unique<FisheyeViews>(*m_context, *m_fisheyeOverlay))
    , m_fishLinks(std::make_unique<FishLinks>(*m_context))
    , m_talks(std::make_unique<TalkSessions>(*m_context))
    , m_replay(std::make_unique<InstantReplay>(*m_context, *m_overlays))
    , m_closer(std::make_unique<CellCloser>(*m_context, *m_failures, *m_talks, *m_replay))
    , m_opener(std::make_unique<StreamOpener>(*m_context, *m_failures, *m_overlays))
    , m_results(std::make_unique<StreamResults>(*m_context, *m_failures))
    , m_maps(std::make_unique<EmapCells>(*m_context))
    , m_crowd(std::make_unique<CrowdMaps>(*m_context))
    , m_split(std::make_unique<SplitTracking>(*m_context, [this] { WakeTrackSplitUpdates(); }))
    , m_pCreatCrowdMap(std::make_unique<CCreatCrowdMap>(this))
    , m_pTrackSplitTimer(new QTimer(this))
    , m_pHostPlayback(g_ModuleManager.pPlaybackModule)
{
    ++g_engineCount;
    // Borrowed from members that the constructor has just made, for collaborators that reach them
    // only through the context.
    m_context->splitStore = &m_split->Store();
    m_context->crowd = m_crowd.get();
    constexpr int kTrackSplitTickMs = 100;
    // Only the interval is set here. `WakeTrackSplitUpdates` starts the timer when targets arrive,
    // and `DealUpdateTrackSplit` stops it when none are left to handle.
    m_pTrackSplitTimer->setInterval(kTrackSplitTickMs);
    connect(m_pTrackSplitTimer, &QTimer::timeout, this, &QRealPlayFunction::DealUpdateTrackSplit);
    // Queued signals copy their arguments, which Qt can do only for types that it knows by name.
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<QPixmap>("QPixmap");
    // The crowd grids and pictures travel to the GUI thread as heap buffers.
    qRegisterMetaType<char*>("char*");
    qRegisterMetaType<unsigned char*>("unsigned char*");
    ConnectReports();
    if (m_pHostPlayback)
        m_pHostPlayback->AddListener(this, true);
}

QRealPlayFunction::~QRealPlayFunction()
{
    // Goes first and leaves null behind, because `DealUpdateTrackSplit` and a queued wake-up test
    // this pointer before they use the timer.
    delete std::exchange(m_pTrackSplitTimer, nullptr);
    DetachComponent();
    // No more grids come once the draw component has let go of the engine.
    m_pCreatCrowdMap.reset();
    // `DetachComponent` leaves these two registered, so that the destructor has to take the engine
    // off them itself.
    UnregisterIntelligent();
    UnregisterTalk();
    if (m_pHostPlayback)
        m_pHostPlayback->RemoveListener(this);
    if (--g_engineCount == 0)
        Ambrel::MonitorPlayback::UnInstance();
}

// The first group is queued even when a component reports on the GUI thread; the handler then runs
// after the request has returned and its session is stored. The second group uses Qt's automatic
// choice: direct on the engine's own thread, queued from any other.
void QRealPlayFunction::ConnectReports()
{
    using Self = QRealPlayFunction;
    // A request may be answered before it has returned, and so before its cell knows the session.
    constexpr auto kQueued = Qt::QueuedConnection;

    Route(this, &Self::sgnGetStreamResult, m_results, &StreamResults::GetStreamResult, kQueued);
    Route(this, &Self::sgnFirstStreamOccur, m_results, &StreamResults::FirstStreamOccur, kQueued);
    Route(this, &Self::sgnStreamRunState, m_results, &StreamResults::StreamRunState, kQueued);
    Route(this, &Self::sgnReGetStreamResult, m_results, &StreamResults::ReGetStreamResult, kQueued);
    Route(this, &Self::sgnStreamTimeOut, m_results, &StreamResults::StreamTimeOut, kQueued);
    Route(this, &Self::sgnStartTalkResult, m_talks, &TalkSessions::OnStartTalkResultNotify, kQueued);
    Route(this, &Self::sgnStopTalkResult, m_talks, &TalkSessions::OnStopTalkResultNotify, kQueued);
    Route(this, &Self::sgnTalkStreamTimeOut, m_talks, &TalkSessions::OnTalkStreamTimeOutNotify, kQueued);

    Route(this, &Self::sgnStreamNotify, m_results, &StreamResults::StreamNotify);
    Route(this, &Self::SignalOpenFailedNotify, m_results, &StreamResults::OnDealOpenFailedNotify);
    Route(this, &Self::sgnFirstIFrameCallBack, m_results, &StreamResults::OnFirstIFrameOccur);
    connect(this, &Self::SignalRtspCtrl, this, &Self::OnRtspCtrl);
    connect(this, &Self::SignalDataOver, this, &Self::OnDataOver);
    connect(this, &Self::SignalEncChanged, this, &Self::OnEncChanged);
    connect(this, &Self::SignalDigitalSign, this, &Self::OnDigitalSign);
    Route(this, &Self::sgnQueryInfoNotify, m_replay, &InstantReplay::OnQueryInfoNotify);
    connect(this, &Self::sgnMsg, this, &Self::OnMsg);
    // A crowd grid makes two hops: `OnCrowdDistriMap` gives it to `m_pCreatCrowdMap`, whose
    // picture comes back through `OnCrowdPixmap`. The buffers are raw pointers, so both slots
    // first check that the buffer is still expected.
    connect(this, &Self::sgnCrowDistriMap, this, &Self::OnCrowdDistriMap);
    connect(m_pCreatCrowdMap.get(), &CCreatCrowdMap::sgnCrowdMap, this, &Self::OnCrowdPixmap);
}

// Wiring

int QRealPlayFunction::SetStreamModule(KWX::IRealStreamComponent* component)
{
    if (!component)
        return PlayError::Unavailable;
    // The cells close while the old component is still set and registered, because closing goes
    // through it. Only then does the engine leave the old one and join the new. Passing the
    // current component again closes nothing and merely renews the registration.
    CloseBeforeReplacing(m_context->stream, component);
    UnregisterStream();
    m_context->stream = component;
    component->AddListener(this, this);
    return ResultCode::Ok;
}

int QRealPlayFunction::SetTalkStreamModule(KWX::ITalkStreamComponent* component)
{
    if (!component)
        return PlayError::Unavailable;
    // The same order as for the stream component: close, unregister, replace, register.
    CloseBeforeReplacing(m_context->talk, component);
    UnregisterTalk();
    m_context->talk = component;
    component->AddListener(this, nullptr);
    return ResultCode::Ok;
}

int QRealPlayFunction::SetPlaybackModule(KWX::IPlaybackComponent* component)
{
    if (!component)
        return PlayError::Unavailable;
    // The engine adds no listener to this component here, so there is none to take off the old
    // one.
    CloseBeforeReplacing(m_context->playback, component);
    m_context->playback = component;
    return ResultCode::Ok;
}

int QRealPlayFunction::SetQueryModule(KWX::CQueryComponent* component)
{
    if (!component)
        return PlayError::Unavailable;
    // A running query belongs to the old component and is given up only when that one really
    // changes.
    if (component != m_context->query)
        m_replay->CancelQuery();
    m_context->query = component;
    // The component gets the SDK that is known now. `SetJorvSdk` does not pass a later one on, so
    // the SDK should be set first.
    component->SetJorvSdk(m_context->sdk);
    return ResultCode::Ok;
}

int QRealPlayFunction::SetRenderModule(KWX::IRenderComponent* component)
{
    if (!component)
        return PlayError::Unavailable;
    // Unregistering also takes the callbacks off the ports, which must not happen to cells that play on.
    if (component == m_context->render)
        return ResultCode::Ok;
    // Closing needs the old component, so it comes before `UnregisterRender` clears the pointer.
    CloseBeforeReplacing(m_context->render, component);
    UnregisterRender();
    m_context->render = component;
    component->SetRenderMsgCallback(RenderMsgCallback, this);
    // The stream sink and the digital zoom depend on the render component, so both have to change
    // together with it. Otherwise streams would feed, and zooms address, the old one.
    m_context->streamSink = component->GetStreamSink();
    m_pDisplayZoom->SetRenderModule(component);
    return ResultCode::Ok;
}

int QRealPlayFunction::SetIvsDrawModule(KWX::IIvsDrawComponent* component)
{
    if (!component)
        return PlayError::Unavailable;
    // Unregistering would remove the engine's callbacks from a component that cells are still
    // using.
    if (component == m_context->draw)
        return ResultCode::Ok;
    CloseBeforeReplacing(m_context->draw, component);
    UnregisterIvsDraw();
    m_context->draw = component;
    return ResultCode::Ok;
}

int QRealPlayFunction::SetJorvSdk(JorvSdk::IJORVSDKEntity* sdk)
{
    if (!sdk)
        return ResultCode::Failed;
    // The rule callback leaves the old SDK's module before `intelligent` is overwritten;
    // afterwards nothing would point to that module any more.
    UnregisterIntelligent();
    m_context->sdk = sdk;
    m_context->intelligent = JorvSdk::FindModule<JorvSdk::IJORVSDKIntelligent>(sdk);
    // An SDK without this module is still kept in the context; only the rule callback is missing
    // then.
    if (!m_context->intelligent)
        return ResultCode::Failed;
    m_context->intelligent->SetRuleCallback(fIvsGetRullCallBack, this);
    return ResultCode::Ok;
}

void QRealPlayFunction::SetPlayCtrlDlg(QVideoPlayDlg* grid)
{
    // Dropping the old connections first also keeps a grid that is set twice from reporting each
    // change twice.
    if (m_context->grid)
        m_context->grid->disconnect(this);
    m_context->grid = grid;
    // Null only detaches the engine. The digital zoom is not told, as it ignores a null grid
    // anyway.
    if (!grid)
        return;
    connect(grid, qOverload<int, int>(&QVideoPlayDlg::sgnScreenFoucsChanged), this,
            &QRealPlayFunction::OnScreenFocusChange);
    connect(grid, &QVideoPlayDlg::sgnWndSizeChange, this, &QRealPlayFunction::OnWndSizeChange);
    m_pDisplayZoom->SetParentDlg(grid);
}

int QRealPlayFunction::DetachComponent()
{
    // The grid goes first, so that the release of the cells no longer reaches it through the
    // context. The cells are released next, while the stream, render and draw components are still
    // set, and only then does the engine unregister from these. The talk component and the SDK
    // stay.
    SetPlayCtrlDlg(nullptr);
    m_replay->CancelQuery();
    m_closer->ReleaseAll();
    UnregisterStream();
    UnregisterRender();
    UnregisterIvsDraw();
    return ResultCode::Ok;
}

void QRealPlayFunction::CloseBeforeReplacing(const void* current, const void* next)
{
    // Nothing is closed when a component is set for the first time or set again. If an orderly
    // close fails, the cells are released regardless, so that none of them goes on using a
    // component that is about to leave.
    if (current && current != next && m_closer->CloseAll() != ResultCode::Ok)
        m_closer->ReleaseAll();
}

void QRealPlayFunction::UnregisterStream()
{
    // The pointer is cleared before the listener is removed, so code that runs during the removal
    // already finds no component. The other unregister methods work the same way, and calling them
    // twice does no harm.
    if (auto* stream = std::exchange(m_context->stream, nullptr))
        stream->RemoveListener(this, this);
}

void QRealPlayFunction::UnregisterTalk()
{
    // The arguments have to match those of `AddListener`, which passed null as the second one
    // here.
    if (auto* talk = std::exchange(m_context->talk, nullptr))
        talk->RemoveListener(this, nullptr);
}

void QRealPlayFunction::UnregisterRender()
{
    if (auto* render = std::exchange(m_context->render, nullptr))
        render->RemoveRenderMsgCallback(RenderMsgCallback, this);
}

void QRealPlayFunction::UnregisterIvsDraw()
{
    if (auto* draw = std::exchange(m_context->draw, nullptr))
        draw->RemoveCallbacks(this);
}

void QRealPlayFunction::UnregisterIntelligent()
{
    // Callback and user together name the registration, so both have to be the ones given in
    // `SetJorvSdk`.
    if (auto* intelligent = std::exchange(m_context->intelligent, nullptr))
        intelligent->RemoveRuleCallback(fIvsGetRullCallBack, this);
}

// Play records

int QRealPlayFunction::GetPlayWndInfoByWndIndex(long cell, Play_Wnd_Info* record) const
{
    // The caller gets a snapshot in its own record. Changes to it reach the cell only through
    // `SetWndInfoMapByhWndIndex`.
    auto found = m_context->records.Find(cell);
    if (!found || !record)
        return ResultCode::Failed;
    *record = std::move(*found);
    return ResultCode::Ok;
}

int QRealPlayFunction::SetWndInfoMapByhWndIndex(long cell, const Play_Wnd_Info* record)
{
    // Replaces the whole record. A caller that read it some time ago also writes back the old
    // values of fields that have changed since, so read, change and write should follow closely.
    return Result(record && m_context->records.Update(cell, [record](Play_Wnd_Info& stored) { stored = *record; }));
}

int QRealPlayFunction::ExchangePlayWndInfoByWndIndex(long a, long b)
{
    // The records go first, because a refusal must leave the rest untouched. The collaborators
    // below keep state of their own by cell number and have to swap along; anything new that is
    // kept per cell needs a line here too, or it stays behind with the wrong camera.
    if (!m_context->records.Exchange(a, b))
        return ResultCode::Failed;
    m_failures->Exchange(int(a), int(b));
    m_replay->Exchange(int(a), int(b));
    m_split->ExchangeCells(int(a), int(b));
    m_crowd->ExchangeCells(int(a), int(b));
    // After the swap `b` holds what `a` showed. Its record can be used untested, since `Exchange`
    // has accepted the cell.
    if (m_context->grid && m_context->records.Find(b)->nPlayState != PlayState::Idle)
        m_context->grid->ShowBtnDlg(true, int(b));
    // The sound follows the picture from `a` to `b`, as if the user had selected the other cell.
    OnScreenFocusChange(int(a), int(b));
    return ResultCode::Ok;
}

bool QRealPlayFunction::CheckHaseVideoAllWnd() const
{
    // A cell that is requesting or has failed counts as in use here, unlike in
    // `CheckHaseVideoWnd`, which asks for a picture or a map.
    const auto inUse = [](const Play_Wnd_Info& record) { return record.nPlayState != PlayState::Idle; };
    return m_context->records.FirstCellWhere(inUse).has_value();
}

bool QRealPlayFunction::CheckHaseVideoWnd(int cell) const
{
    const auto record = m_context->records.Find(cell);
    return record && (record->nPlayState == PlayState::Playing || record->nPlayState == PlayState::Emap);
}

int QRealPlayFunction::GetResumeWndIndex() const
{
    return m_results->ResumeCell();
}

int QRealPlayFunction::SetNextSelWindow(int cell, int* next) const
{
    // With a single window on show there is no next cell to offer. Otherwise the search is limited
    // to the cells of the current split.
    if (!next || !m_context->grid || !m_context->grid->IsMultiWindowStatus())
        return ResultCode::Failed;
    *next = m_context->records.NextIdleCell(cell, m_context->grid->GetCurrentSplitNum());
    return ResultCode::Ok;
}

int QRealPlayFunction::SwitchWndScale(int cell, int scale)
{
    if (!m_context->records.Set(cell, &Play_Wnd_Info::nScaleMode, scale))
        return ResultCode::Failed;
    // Guide lines that were drawn for the old scale would no longer fit the picture, so they are
    // hidden.
    SetFisheyePaintStatus(cell, false);
    return ResultCode::Ok;
}

void QRealPlayFunction::WriteWndTemperData(int cell, float temperature)
{
    m_context->records.Set(cell, &Play_Wnd_Info::fTemperature, temperature);
}

// Opening and closing

int QRealPlayFunction::OpenVideo(int provider, const char* cameraId, int streamType, long cell, quint64 hWnd,
                                 bool keepStreamType, bool getIvsRule, int streamParam1, int streamParam2,
                                 bool drawOnFrames, bool)
{
    // A null id becomes an empty string, since a `std::string` must not be built from null. The
    // opener gets the request as one value, in the order of its fields, so a new field has to be
    // added in both places.
    return m_opener->Open(cell, {provider, cameraId ? cameraId : "", streamType, hWnd, keepStreamType, getIvsRule,
                                 streamParam1, streamParam2, drawOnFrames});
}

int QRealPlayFunction::ExchangeStreamType(int cell, int streamType, bool keepStreamType)
{
    return m_opener->ExchangeStreamType(cell, streamType, keepStreamType);
}

int QRealPlayFunction::CloseVideoByWnd(int cell, bool clearText)
{
    // The record, the port and the texts of a cell are cleaned up by the closer, so this is the
    // way to end a cell rather than writing an idle record.
    return m_closer->CloseCell(cell, clearText);
}

int QRealPlayFunction::CloseVideoById(const char* cameraId, int streamType)
{
    return m_closer->CloseStream(cameraId, streamType);
}

int QRealPlayFunction::CloseAllWnd()
{
    return m_closer->CloseAll();
}

int QRealPlayFunction::CloseVideoByDevID(const char* deviceId, Video_Reopen_Mode_e mode)
{
    return m_closer->CloseDevice(deviceId, mode);
}

int QRealPlayFunction::CloseVideoByDevAndChlID(int deviceId, int channel, Video_Reopen_Mode_e mode)
{
    return m_closer->CloseChannel(deviceId, channel, mode);
}

int QRealPlayFunction::ReOpenByDevId(const char* deviceId)
{
    return m_opener->ReopenDevice(deviceId);
}

// Texts

int QRealPlayFunction::OutPutBtnDlgText(const Play_Wnd_Info* record, bool withInfo)
{
    if (!record || !m_context->grid)
        return ResultCode::Failed;
    const QString caption = withInfo ? RefreshInfoCaption(*m_context, *record) : NameCaption(*record);
    if (m_context->grid)
        m_context->grid->SetBtnDlgText(caption);
    return ResultCode::Ok;
}

int QRealPlayFunction::OutPutBtnDlgBitRateInfo(const Play_Wnd_Info* record, bool show)
{
    // Only showing the figures needs a render component. With `show` false the call succeeds and
    // leaves the caption as it is.
    if (!record || !m_context->grid || (show && !m_context->render))
        return ResultCode::Failed;
    if (show)
        m_context->grid->SetBtnDlgText(BitRateCaption(*m_context, *record));
    return ResultCode::Ok;
}

QString QRealPlayFunction::ConvertRealStreamResponsion(int code, int flag)
{
    // A failed open that comes with a non-zero flag gives an empty text; other codes are put into
    // words whatever the flag.
    return code == KWX::StreamOpenFailed && flag != 0 ? QString() : StreamResultText(code);
}

QString QRealPlayFunction::GetOpenFailedTip(int code)
{
    return OpenFailureText(code);
}

char* QRealPlayFunction::TranslateFunc(char* key, void* user, bool)
{
    if (!key || !user)
        return key;
    // The answer lives in a buffer of the calling thread: it stays valid until the next translated
    // key on that thread, and the caller must not free it. A key without a translation is handed
    // back itself and leaves the previous answer intact, which is why the text is tested before it
    // moves in.
    thread_local std::string answer;
    std::string text = PtzText(key);
    if (text.empty())
        return key;
    answer = std::move(text);
    return answer.data();
}

QString QRealPlayFunction::GetPtzTranslateFileName()
{
    return PtzTextFile();
}

// Stream options, recording and capture

int QRealPlayFunction::ExchangeProtocolType(int protocol)
{
    return m_context->stream ? m_context->stream->SetProtocolType(protocol, kProtocolScope) : ResultCode::Failed;
}

int QRealPlayFunction::ExchangeStreamOpenMode(int cell, long mode)
{
    return SetStreamOpenMode(*m_context, cell, mode);
}

int QRealPlayFunction::SetDelayTime(int port, int delay, int threshold)
{
    return m_context->render ? m_context->render->SetDelayTime(port, delay, threshold) : PlayError::Unavailable;
}

int QRealPlayFunction::SetPlayMethod(int port, int start, int slow, int fast, int failed)
{
    return m_context->render ? m_context->render->SetPlayMethod(port, start, slow, fast, failed)
                             : PlayError::Unavailable;
}

void QRealPlayFunction::SetPlayerLog(int port)
{
    // Costs nothing in normal use, since the level is raised only while the system setting asks
    // for a debug log.
    if (m_context->render && QSystem::GetInstance()->m_SystemSetting.m_bOpenDebugLog)
        m_context->render->SetPlayerLogLevel(kVerbosePlayerLog, port);
}

int QRealPlayFunction::setFirstIFrameCallBack(int cell, FirstIFrameCallback callback, void* user)
{
    const auto port = UsablePort(*m_context, cell);
    // The render component answers non-zero for success, the opposite of the engine's own codes,
    // so the answer goes through `Result`. Recording below does the same.
    return Result(port && m_context->render->SetFirstIFrameCallback(*port, callback, user) != 0);
}

int QRealPlayFunction::StartRecordVideo(int cell, const char* path)
{
    const auto port = UsablePort(*m_context, cell);
    // The port is tested first, which also covers a missing render component; a null path is
    // refused before it gets there.
    return Result(port && path && m_context->render->StartRecord(*port, path, 0));
}

int QRealPlayFunction::StopRecordVideo(int cell)
{
    const auto port = UsablePort(*m_context, cell);
    return Result(port && m_context->render->StopRecord(*port));
}

bool QRealPlayFunction::Capture(int cell, KWX::pic_format_e format, QPixmap* picture)
{
    // A null target is refused before it is dereferenced for the capture.
    return picture && CapturePicture(*m_context, cell, format, *picture);
}

long QRealPlayFunction::GetPicBuffSize(KWX::pic_format_e format, int width, int height)
{
    return CaptureBufferSize(format, width, height);
}

qint64 QRealPlayFunction::GetFrameTime(int cell) const
{
    // Errors share the return value with the times, so a caller has to tell them apart: `NoRecord`
    // (-7900) for a cell outside the grid, `Failed` for one that is not playing or whose port
    // gives no time. A requesting cell and a map count as not playing.
    if (!m_context->render)
        return PlayError::Unavailable;
    const auto record = m_context->records.Find(cell);
    if (!record)
        return PlayError::NoRecord;
    if (record->nPlayState != PlayState::Playing)
        return ResultCode::Failed;
    return FrameTime(*m_context->render, record->nPort).value_or(ResultCode::Failed);
}

int QRealPlayFunction::CreateDevLoginInfo(const QString& cameraId, JorvSdk::DevLogin_Info& info)
{
    return Result(FillLoginInfo(cameraId, info));
}

// Digital zoom

int QRealPlayFunction::setDisplayRegionByMouseWheel(int cell, int delta, int subView, bool apply)
{
    const auto window = ZoomableWindow(*m_context, cell);
    // A positive `delta` zooms in; zero and negative values zoom out. The size of `delta` does not
    // matter, so one call is one level.
    return window ? m_pDisplayZoom->ZoomWnd(*window, cell, delta > 0, subView, apply) : ResultCode::Failed;
}

int QRealPlayFunction::setDisplayRegionByMouseWheel(int cell, int x1, int y1, int x2, int y2, bool flag, int subView,
                                                    bool apply)
{
    const auto window = ZoomableWindow(*m_context, cell);
    return window ? m_pDisplayZoom->ZoomWndBySelRegion(*window, cell, x1, y1, x2, y2, flag, subView, apply)
                  : ResultCode::Failed;
}

int QRealPlayFunction::setDisplayRegionByMouseMove(int cell, int xStart, int yStart, int x, int y)
{
    const auto window = ZoomableWindow(*m_context, cell);
    // Whether the drag moved anything is not reported: `Ok` only means that the cell is the
    // selected one. A drag in an unzoomed picture therefore succeeds as well.
    if (window)
        m_pDisplayZoom->DisplayRegionByMouseMove(*window, xStart, yStart, x, y);
    return Result(window.has_value());
}

bool QRealPlayFunction::GetZoomInfo(int cell, QRect& region, QSize& pictureSize, int subView)
{
    const auto window = ZoomableWindow(*m_context, cell);
    return window && m_pDisplayZoom->GetZoomInfo(*window, cell, region, pictureSize, subView);
}

int QRealPlayFunction::GetRowColumn(quint64 window, int subView, int& x, int& y, float& scale)
{
    // Takes the window itself, so it also answers for cells that are not selected, unlike the
    // calls above.
    return m_pDisplayZoom->GetRowColumn(window, subView, x, y, scale);
}

// Electronic maps

int QRealPlayFunction::OpenEmap(qint64 mapId, long cell, quint64 window)
{
    // The lambda borrows `mapId`, so `Open` has to call it before it returns. The number is also
    // kept as text, which serves as the cell's id while the map shows.
    return m_maps->Open(cell, window, QString::number(mapId), [&](auto& view) { view.loadMap(mapId); });
}

int QRealPlayFunction::OpenEmap(const QString& mapId, long cell, quint64 window)
{
    // The cell is recorded under the device part of the id, while the map view gets the full text
    // to load.
    return m_maps->Open(cell, window, Ambrel::ChannelId::DeviceText(mapId).toString(),
                        [&](auto& view) { view.loadMap(mapId); });
}

int QRealPlayFunction::CloseEmap(int cell)
{
    return m_maps->Close(cell);
}

void QRealPlayFunction::MapGotoParent(int cell)
{
    m_maps->GotoParent(cell);
}

bool QRealPlayFunction::MapHasParent(int cell) const
{
    return m_maps->HasParent(cell);
}

void QRealPlayFunction::WindowMinimumorRestore(bool minimum)
{
    m_maps->FollowMainWindow(minimum);
}

// Talk and sound

int QRealPlayFunction::SoundTalk(int cell, bool open, bool kind2, int param)
{
    return m_talks->SoundTalk(cell, open, kind2, param);
}

void QRealPlayFunction::HandleSoundTalkError(bool open, int code)
{
    TalkSessions::ShowSoundTalkError(open, code);
}

bool QRealPlayFunction::IsTalkOpened() const
{
    // A missing component counts as idle. Only the two established kinds are an open talk; a state
    // in between is not.
    const int state = m_context->talk ? m_context->talk->GetTalkState() : KWX::TalkIdle;
    return state == KWX::TalkKind1 || state == KWX::TalkKind2;
}

int QRealPlayFunction::OpenVideoTalk(int cell, int nRtpParam1, const char* szRtpParam2, int nRtpParam3, bool withSdp)
{
    return m_talks->OpenVideoTalk(cell, nRtpParam1, szRtpParam2, nRtpParam3, withSdp);
}

int QRealPlayFunction::CloseVideoTalk(int cell, bool kind2)
{
    return m_talks->CloseVideoTalk(cell, kind2);
}

int QRealPlayFunction::StartAudioCodec(int cell, KWX::AudioDataCallback callback, void* user)
{
    return m_talks->StartAudioCodec(cell, callback, user);
}

int QRealPlayFunction::StopAudioCodec(int cell)
{
    // Ending is unconditional, so a cell without a running codec gives `Ok` too.
    m_talks->End(cell);
    return ResultCode::Ok;
}

int QRealPlayFunction::DecodeAudioData(int cell, const char* data, int length)
{
    const auto record = m_context->records.Find(cell);
    // Sound goes to the cell's talk port, not to its video port. Without a talk that is
    // `kNoTalkPort` (-1), which the test refuses together with 0.
    if (!record || record->nTalkPort <= 0 || !m_context->render)
        return ResultCode::Failed;
    return m_context->render->InputAudioData(record->nTalkPort, data, length);
}

int QRealPlayFunction::TalkTypeToDataLen(int type)
{
    // Type 3 gives 1280 and type 102 gives 320; a type that is not listed, such as 7, falls
    // through to 1024. The result is thus never 0, and a caller can size a buffer with it.
    constexpr int kUsualLength = 1024;
    constexpr std::pair<int, int> kLengths[] = {{2, 1280}, {3, 1280}, {101, 1280}, {4, 320}, {5, 320}, {102, 320}};
    for (const auto& [audioType, length] : kLengths) {
        if (audioType == type)
            return length;
    }
    return kUsualLength;
}

int QRealPlayFunction::OpenAudioByIndex(int cell, int open, bool updateButton, int audioIndex, bool force)
{
    return SwitchSound(*m_context, cell, open, updateButton, audioIndex, force);
}

int QRealPlayFunction::GetAudioCount(int cell) const
{
    // Starts at 1, which is also the answer for a cell without a usable port.
    int count = 1;
    if (const auto port = UsablePort(*m_context, cell))
        m_context->render->GetAudioChannelCount(*port, &count);
    return count;
}

// Instant replay

void QRealPlayFunction::QueryInstantReplayInfo(int cell, const char* cameraId, quint64 start, quint64 end)
{
    // The answer does not come back from this call: it arrives at `QueryInfoNotify` and reaches
    // the replay through `sgnQueryInfoNotify`.
    m_replay->Query(cell, cameraId, start, end);
}

int QRealPlayFunction::OpenInstantReplay(int cell, quint64 start, quint64 end)
{
    return m_replay->Open(cell, start, end);
}

int QRealPlayFunction::CloseInstantReplay(int cell, bool clearAudioMarks)
{
    return m_replay->Close(cell, clearAudioMarks);
}

int QRealPlayFunction::OpenInstantVideo(int cell)
{
    return m_replay->OpenLive(cell);
}

int QRealPlayFunction::CloseInstantVideo(int cell)
{
    return m_replay->CloseLive(cell);
}

void QRealPlayFunction::PauseInstantReplay(int cell)
{
    // Works on the cell's port as it is and does not check for a replay, so the caller has to know
    // that one is running.
    if (const auto port = UsablePort(*m_context, cell))
        m_context->render->PausePort(*port);
}

void QRealPlayFunction::ResumeInstantReplay(int cell)
{
    if (const auto port = UsablePort(*m_context, cell))
        m_context->render->ResumePort(*port);
}

void QRealPlayFunction::timerEvent(QTimerEvent* event)
{
    // Timers started on the engine end up here, whoever started them, so the replay has to
    // recognise its own by the id. The base class gets the event in any case.
    m_replay->OnTimer(event->timerId());
    QObject::timerEvent(event);
}

// Analysis overlays

int QRealPlayFunction::SetIvsRuleInfo(long port, const char* data, int length)
{
    if (m_context->draw)
        m_context->draw->InputRuleData(int(port), data, length);
    // Tells only whether a draw component was there to take the data, not whether it made use of
    // them.
    return Result(m_context->draw);
}

int QRealPlayFunction::SetIvsAlarmInfo(const char* cameraId, int value, int, const char*, const char* data, int length)
{
    return m_overlays->InputAlarm(cameraId, value, data, length);
}

int QRealPlayFunction::SwitchIvsRuleShow(int cell, int show)
{
    // The draw layer and the record's flag for it are passed as a pair and have to match, or the
    // cell would remember the wrong layer as shown. The next two calls do the same for tracks and
    // objects.
    return m_overlays->Show(cell, KWX::DrawRules, &Play_Wnd_Info::bShowIvsRule, show);
}

int QRealPlayFunction::SwitchIvsTrackShow(int cell, int show)
{
    return m_overlays->Show(cell, KWX::DrawTracks, &Play_Wnd_Info::bShowIvsTrack, show);
}

int QRealPlayFunction::SwitchIvsObjShow(int cell, int show)
{
    return m_overlays->Show(cell, KWX::DrawObjects, &Play_Wnd_Info::bShowIvsObj, show);
}

void QRealPlayFunction::SetIVSShowEnable(int cell, int show)
{
    // The layers are switched one by one, and a refusal of one does not stop the others.
    SwitchIvsRuleShow(cell, show);
    SwitchIvsTrackShow(cell, show);
    SwitchIvsObjShow(cell, show);
}

int QRealPlayFunction::GetIVSObjectID(int port, int x, int y) const
{
    // This and the following object calls take a render port rather than a cell, and go to the
    // draw component without a look at the records.
    return m_context->draw ? m_context->draw->GetObjectID(port, x, y) : ResultCode::Failed;
}

int QRealPlayFunction::SetIVSObjectID(int port, int objectId, int action, int flags) const
{
    return m_context->draw ? m_context->draw->SetObjectID(port, objectId, action, flags) : ResultCode::Failed;
}

int QRealPlayFunction::GetIVSClassID(int port, int x, int y) const
{
    return m_context->draw ? m_context->draw->GetClassID(port, x, y) : ResultCode::Failed;
}

int QRealPlayFunction::SetIVSObjectIDByClassID(int port, int classId, int objectId, int action, int flags) const
{
    return m_context->draw ? m_context->draw->SetObjectIDByClassID(port, classId, objectId, action, flags)
                           : ResultCode::Failed;
}

int QRealPlayFunction::GetIVSFType(int port) const
{
    return m_context->draw ? m_context->draw->GetFType(port) : ResultCode::Failed;
}

void QRealPlayFunction::SetPaintTextInfo(int cell, const KWX::Text_Info& info)
{
    // The cell is checked before its port is looked up. Painting is switched on together with the
    // text, so a caller needs no separate call for it.
    if (!m_context->draw || !IsGridCell(cell))
        return;
    const int port = m_context->records.PortOf(cell);
    m_context->draw->EnableTextPaint(port, true);
    m_context->draw->SetTextInfo(port, &info);
}

void QRealPlayFunction::SetDrawPicturePath(int port)
{
    m_overlays->SetMarkerPictures(port);
}

void QRealPlayFunction::SetDrawPictureEnable(int cell, bool enable)
{
    if (m_context->draw && IsGridCell(cell))
        m_context->draw->EnablePictureDraw(m_context->records.PortOf(cell), enable);
}

// Speed domes

int QRealPlayFunction::SwitchISDLockMode(int cell, int on)
{
    // Only notes the mode in the record; the lock itself is sent by `SendISDLock`.
    return Result(m_context->records.Set(cell, &Play_Wnd_Info::bISDLockMode, on != 0));
}

int QRealPlayFunction::SendISDLock(int cell, int x1, int y1, int x2, int y2)
{
    return LockTarget(*m_context, cell, {x1, y1}, {x2, y2});
}

int QRealPlayFunction::IvsMPointTrack(int cell, int x, int y)
{
    return TrackPoint(*m_context, cell, {x, y});
}

int QRealPlayFunction::IvsMObjectTrack(int cell, int x, int y)
{
    return TrackObjectAt(*m_context, cell, {x, y});
}

// Fisheye views

int QRealPlayFunction::GetFisheyeWndNum(Fisheye_DisplayMode mode)
{
    return Fisheye::InfoOf(mode).subViewCount;
}

int QRealPlayFunction::ConvertFishIdxToInt(Fisheye_NewSelWndIdx subView)
{
    return Fisheye::ConvertFishIdxToInt(subView);
}

Fisheye_NewSelWndIdx QRealPlayFunction::ConvertIntToFishIdx(Fisheye_DisplayMode mode, int position)
{
    return Fisheye::ConvertIntToFishIdx(mode, position);
}

int QRealPlayFunction::GetIfFisheyeStream(int cell) const
{
    // A cell outside the grid gives 0, the same answer as without a render component.
    return m_context->render && IsGridCell(cell)
               ? m_context->render->GetIfFisheyeStream(m_context->records.PortOf(cell))
               : 0;
}

int QRealPlayFunction::StartFisheye(int port)
{
    return m_context->render ? m_context->render->StartFisheye(port) : PlayError::Unavailable;
}

int QRealPlayFunction::CloseFisheye(int port)
{
    // Closing goes through the views rather than straight to the render component as starting
    // does, so that they can follow.
    return m_fisheyeViews->Close(port);
}

int QRealPlayFunction::FishEyeOnControl(int cell, bool on, int, int)
{
    return Result(m_fisheyeViews->SwitchControl(cell, on));
}

void QRealPlayFunction::OnWriteFisheyeStatus(int cell, int installMode, int displayMode, bool close)
{
    // Closing sets both modes to -1 and clears the open flag. Writing modes does not set that
    // flag; `OnWriteFisheyeOpenStatus` does, so a caller that opens a view needs both calls.
    m_context->records.Update(cell, [&](Play_Wnd_Info& record) {
        record.nFisheyeFitMode = close ? Play_Wnd_Info::kNoFisheyeMode : installMode;
        record.nFisheyeDisplayMode = close ? Play_Wnd_Info::kNoFisheyeMode : displayMode;
        if (close)
            record.nFisheyeOpen = 0;
    });
}

void QRealPlayFunction::OnWriteFisheyeOpenStatus(int cell, bool open)
{
    m_context->records.Set(cell, &Play_Wnd_Info::nFisheyeOpen, open);
}

void QRealPlayFunction::SetFisheyeParams(int cell, int installMode, int displayMode)
{
    m_fisheyeViews->Apply(cell, installMode, displayMode);
}

int QRealPlayFunction::GetFisheyeParams(int cell, Fisheye_FitMode installMode, Fisheye_DisplayMode mode,
                                        Fisheye_NewSelWndIdx subView, int& totalWidth, int& totalHeight, int& paneWidth,
                                        int& paneHeight, int lineNo, int lineCount, Fisheye_NewSelWndIdx)
{
    // The four sizes go both ways: they enter through `view` and are written back whatever the
    // result. A caller that needs its old values after a refusal has to keep them.
    KWX::FisheyeView view{totalWidth, totalHeight, paneWidth, paneHeight};
    const int result = m_fisheyeViews->Refresh(cell, installMode, mode, subView, lineNo, lineCount, view);
    totalWidth = view.totalWidth;
    totalHeight = view.totalHeight;
    paneWidth = view.paneWidth;
    paneHeight = view.paneHeight;
    return result;
}

void QRealPlayFunction::ControlFisheye(int port, int code, Fisheye_NewSelWndIdx subView, int, int displayMode, int step)
{
    // The display mode arrives as a plain number and is cast without a range check, so the caller
    // has to pass a valid mode.
    m_fisheyeViews->Steer(port, code, subView, Fisheye_DisplayMode(displayMode), step);
}

void QRealPlayFunction::SetFisheyeSplicePoint(int cell, Fisheye_DisplayMode mode, float point)
{
    if (m_context->grid)
        m_context->grid->SetFisheyeSplicePoint(cell, mode, point);
}

bool QRealPlayFunction::ReadFisheyeInitInfoFromXML()
{
    m_fisheyeViews->ReadInitialViews();
    return true;
}

// What the user points at in a fisheye cell

void QRealPlayFunction::SetLastClickedPoint(QPoint point)
{
    // This and the next two calls only store what the user pointed at; nothing is redrawn until an
    // operation reads it.
    m_fisheyeViews->State().m_lastClickedPoint = point;
}

void QRealPlayFunction::SetLastBeforeClickedPoint(QPoint point)
{
    m_fisheyeViews->State().m_lastBeforeClickedPoint = point;
}

void QRealPlayFunction::SetPointLineSelIndex(int position)
{
    m_fisheyeViews->State().m_pointLineSelIndex = position;
}

void QRealPlayFunction::SetCurrentFisheyeWndIdx(Fisheye_NewSelWndIdx subView)
{
    m_fisheyeOverlay->SetCurrentSubView(subView);
}

void QRealPlayFunction::SetPointToFisheyeEndIdx(int position)
{
    m_fisheyeOverlay->SetPointedPosition(position);
}

bool QRealPlayFunction::CheckPointInPointLine(int cell, Fisheye_FitMode installMode, Fisheye_DisplayMode mode, int x,
                                              int y, int& position, int width, int height, bool useStoredCurves) const
{
    // There are two sources of lines. The stored curves belong to the separate fisheye window and
    // are matched against its size, so only they use `width` and `height`; the other test works
    // from the cell and its display mode.
    return useStoredCurves ? m_fisheyeOverlay->HitStoredCurve({width, height}, {x, y}, position)
                           : m_fisheyeOverlay->HitSubView(cell, installMode, mode, {x, y}, position);
}

QPoint QRealPlayFunction::GetClickPointMapToFishOriginal(int cell, Fisheye_DisplayMode mode,
                                                         Fisheye_NewSelWndIdx subView, int x, int y) const
{
    return m_fisheyeViews->MapToSource(cell, mode, subView, {x, y});
}

// Fisheye guide lines, and the separate fisheye window

void QRealPlayFunction::PaintFisheyeLines(int cell, Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView,
                                          const FisheyeCurve curve, bool show, int lineNo, int lineCount,
                                          Fisheye_NewSelWndIdx, int markX, int markY)
{
    m_fisheyeOverlay->Paint(cell, mode, {subView, curve, {markX, markY}, lineNo, lineCount}, show);
}

void QRealPlayFunction::ClearFisheyeLines(int cell)
{
    m_fisheyeOverlay->Clear(cell);
}

void QRealPlayFunction::SetFisheyePaintStatus(int cell, bool on)
{
    m_fisheyeOverlay->SetVisible(cell, on);
}

int QRealPlayFunction::ShowFisheyeSecondRegion(int port, int, quint64 window, int x, int y, int width, int height,
                                               const FishWndCurves curves, int emphasised, bool show)
{
    // `port` names the stream and `window` the surface to draw on, which need not be the cell's
    // own. The result does not depend on whether anything was drawn.
    m_fisheyeOverlay->ShowSecondRegion(port, window, {x, y, width, height}, curves, emphasised, show);
    return ResultCode::Ok;
}

void QRealPlayFunction::GetFishWndDrawLineParam(int, FishWndCurves curves) const
{
    // As a parameter the array type is only a pointer, so the compiler does not check its length.
    // The caller has to provide room for all four curves.
    m_fisheyeOverlay->CopyStoredCurves(curves);
}

void QRealPlayFunction::SetFishWndRect(QRect rect)
{
    m_fisheyeViews->State().m_fishWndRect = rect;
}

void QRealPlayFunction::SetFishWndBindCameraID(std::string cameraId)
{
    m_fisheyeViews->State().m_fishWndBindCameraID = std::move(cameraId);
}

std::string QRealPlayFunction::GetFishWndBindCameraID() const
{
    // Returned by value, so a later `SetFishWndBindCameraID` does not change what the caller
    // holds.
    return m_fisheyeViews->State().m_fishWndBindCameraID;
}

// Linkage of a fisheye camera with up to three PTZ cameras

int QRealPlayFunction::StartFishLink(int port, const KWX::tagFBL_InitPARAM& param)
{
    // This and the next three calls go straight to the render component by port. The markers on
    // screen are kept apart from them, in `m_fishLinks`, and are moved by the calls further down.
    return m_context->render ? m_context->render->StartFishLink(port, param) : PlayError::Unavailable;
}

int QRealPlayFunction::StopFishLink(int port)
{
    return m_context->render ? m_context->render->StopFishLink(port) : PlayError::Unavailable;
}

int QRealPlayFunction::FishLink_Cali(int port, int ptzIndex, const KWX::tagFBL_CaliPARAM& param,
                                     KWX::tagFBL_CaliPARAM_RESULT& result)
{
    return m_context->render ? m_context->render->FishLink_Cali(port, ptzIndex, param, result) : PlayError::Unavailable;
}

int QRealPlayFunction::FishLink_Locate(int port, int ptzIndex, const KWX::tagFBL_LocatePARAM& param,
                                       KWX::tagFBL_LocatePARAM_RESULT& result)
{
    return m_context->render ? m_context->render->FishLink_Locate(port, ptzIndex, param, result)
                             : PlayError::Unavailable;
}

void QRealPlayFunction::SetCurrentFishLinkControlMode(bool on)
{
    m_fishLinks->SetControlMode(on);
}

void QRealPlayFunction::RefreshFishLinkLines(int fishCell, int marker, int x, int y, bool select)
{
    m_fishLinks->Place(fishCell, marker, {x, y}, select);
}

int QRealPlayFunction::SetCurrentSelectLinkChnl(int selectedCell, int x, int y, int fishCell)
{
    // No selection is reported as `Failed`, which a caller has to tell from a valid choice.
    return m_fishLinks->Select(selectedCell, {x, y}, fishCell).value_or(ResultCode::Failed);
}

bool QRealPlayFunction::MoveCurrentSelectLinkChnl(int fishCell, int marker, int x, int y)
{
    return m_fishLinks->Drag(fishCell, marker, {x, y});
}

// Split-track cells

bool QRealPlayFunction::ReadSplitInfoFromXML()
{
    return m_split->ReadSplitInfoFromXML();
}

int QRealPlayFunction::GetAutoOpenSplitMode(const QString& cameraId) const
{
    return m_split->Store().GetAutoOpenSplitMode(cameraId);
}

int QRealPlayFunction::GetWindowSplitMode(int cell, const QString& cameraId) const
{
    return m_split->Store().GetWindowSplitMode(cell, cameraId);
}

void QRealPlayFunction::OnWriteSplitModeStatus(int cell, int mode)
{
    // Only hands the mode on to be noted; `StartSplitMode` is the call that begins a split.
    m_split->OnWriteSplitModeStatus(cell, mode);
}

void QRealPlayFunction::StartSplitMode(int cell, int mode)
{
    m_split->StartSplitMode(cell, mode);
}

int QRealPlayFunction::GetCurrentRetSplitWndId(int cell, Split_Mode mode, int x, int y)
{
    return m_split->GetCurrentRetSplitWndId(cell, mode, x, y);
}

bool QRealPlayFunction::SetCurrentWndToControl(int cell, int mode, int region)
{
    return m_split->SetCurrentWndToControl(cell, mode, region);
}

bool QRealPlayFunction::ControlSplitMove(int cell, int mode, int region, Split_Direction direction, int steps, int x,
                                         int y)
{
    return m_split->ControlSplitMove(cell, mode, region, direction, steps, x, y);
}

bool QRealPlayFunction::PaintSplitLines(int cell, Split_Mode mode, int selected, bool show)
{
    return m_split->PaintSplitLines(cell, mode, selected, show);
}

void QRealPlayFunction::SetEPTZLinkStatus(int cell, bool on)
{
    m_split->SetEPTZLinkStatus(cell, on);
}

void QRealPlayFunction::fUpdateTrackSplitCallBack(std::map<int, tagRECT> targets, int cell, void* user)
{
    // `user` is the engine that was given at registration. The targets come by value and are moved
    // along, so the reporting component keeps nothing that the engine still reads.
    if (user)
        static_cast<QRealPlayFunction*>(user)->RecvUpdateTrackSplit(std::move(targets), cell);
}

void QRealPlayFunction::RecvUpdateTrackSplit(std::map<int, tagRECT> targets, int cell)
{
    m_split->RecvUpdateTrackSplit(std::move(targets), cell);
}

// A QTimer may be started only on the thread it lives in, so the start is queued to the engine's
// thread. With the engine as context, a start that is still waiting is dropped when the engine is
// destroyed.
void QRealPlayFunction::WakeTrackSplitUpdates()
{
    // From the draw component's thread, which may report until the engine has detached it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Null once the destructor has begun.
            if (m_pTrackSplitTimer)
                m_pTrackSplitTimer->start();
        },
        Qt::QueuedConnection);
}

void QRealPlayFunction::DealUpdateTrackSplit()
{
    // False means that no update is waiting. The timer then rests until the next report wakes it,
    // instead of ticking ten times a second for nothing.
    if (!m_split->DealUpdateTrackSplit() && m_pTrackSplitTimer)
        m_pTrackSplitTimer->stop();
}

// Crowd maps

void QRealPlayFunction::OpenCrowdMap(int cell, bool open)
{
    // Crowd maps are kept by `m_crowd` with their own window; the calls of this group that take a
    // port concern only the painting on that port.
    m_crowd->OpenCrowdMap(cell, open);
}

bool QRealPlayFunction::IsOpenCrowdMap(int cell) const
{
    return m_crowd->IsOpenCrowdMap(cell);
}

bool QRealPlayFunction::IsCrowdMapOpened(int cell) const
{
    return m_crowd->IsCrowdMapOpened(cell);
}

int QRealPlayFunction::GetCrowdOpenedWndId() const
{
    return m_crowd->GetCrowdOpenedWndId();
}

bool QRealPlayFunction::IsCrowdHWND(quint64 window) const
{
    return m_crowd->IsCrowdHWND(window);
}

void QRealPlayFunction::SetCrowdVisible(bool visible)
{
    m_crowd->SetCrowdVisible(visible);
}

void QRealPlayFunction::RefreshCrowd()
{
    m_crowd->RefreshCrowd();
}

void QRealPlayFunction::SaveReOpenCrowdWndIndex(int cell)
{
    m_crowd->SaveReOpenCrowdWndIndex(cell);
}

void QRealPlayFunction::ResetReOpenCrowdWndIndex(int cell)
{
    m_crowd->ResetReOpenCrowdWndIndex(cell);
}

bool QRealPlayFunction::IsSupportCrowd(int port) const
{
    return m_crowd->IsSupportCrowd(port);
}

void QRealPlayFunction::SetCrowdDistriMapPaintEnabled(int port, bool on)
{
    m_crowd->SetCrowdDistriMapPaintEnabled(port, on);
}

void QRealPlayFunction::SetCrowdDistriMapTextPaintEnabled(int port, bool on)
{
    m_crowd->SetCrowdDistriMapTextPaintEnabled(port, on);
}

void QRealPlayFunction::SetCrowdDistriMapPaintTextInfo(int port, const QString& text)
{
    m_crowd->SetCrowdDistriMapPaintTextInfo(port, text);
}

void QRealPlayFunction::fIvsCrowdCallBack(KWX::tagCrowdDistriMap* map, int cell, void* user)
{
    if (user)
        static_cast<QRealPlayFunction*>(user)->DealCrowdCallBack(map, cell);
}

void QRealPlayFunction::DealCrowdCallBack(KWX::tagCrowdDistriMap* map, int cell)
{
    // The map is valid only during the callback, so its grid is copied to the heap. The copy is
    // entered as in flight before the signal goes out, because on the engine's own thread the slot
    // would run at once and look for it.
    if (char* grid = map ? CrowdMaps::CopyGrid(*map) : nullptr) {
        m_crowd->GridsInFlight().Add(grid);
        emit sgnCrowDistriMap(cell, map->width, map->height, grid);
    }
}

void QRealPlayFunction::OnCrowdDistriMap(int cell, int width, int height, char* grid)
{
    // `Take` hands the buffer over only if it is still listed. A grid that was given up in the
    // meantime may be freed already, so it must not be touched, and the pointer serves here merely
    // as a key.
    if (!m_crowd->GridsInFlight().Take(grid))
        return;
    m_pCreatCrowdMap->StartCreatMap({cell, reinterpret_cast<unsigned char*>(grid), width, height});
}

void QRealPlayFunction::OnCrowdPixmap(int cell, unsigned char* buffer, int width, int height)
{
    // The same check for the way back: a picture that is no longer expected is ignored without a
    // look at its contents.
    if (!m_pCreatCrowdMap->TakePicture(buffer))
        return;
    m_crowd->ShowPicture(cell, buffer, width, height);
}

// Passed on to the grid

void QRealPlayFunction::SetDragDropEnabled(int cell, bool enable)
{
    // Without a grid this and the next calls do nothing and report nothing.
    if (m_context->grid)
        m_context->grid->SetDragDropEnabled(cell, enable);
}

void QRealPlayFunction::SetExchangeWindowEnable(int cell, bool enable)
{
    if (m_context->grid)
        m_context->grid->SetExchangeWindowEnable(cell, enable);
}

void QRealPlayFunction::SetWndRegionColor(int cell, const QColor& colour)
{
    if (m_context->grid)
        m_context->grid->SetWndRegionColor(cell, colour);
}

void QRealPlayFunction::SetPaintRegionEnable(const char* cameraId, bool enable)
{
    // A camera can be open in several cells, so the mark is set in each that shows it.
    if (!m_context->grid || !cameraId)
        return;
    for (const int cell : m_context->records.CellsOfCamera(cameraId))
        m_context->grid->SetPaintRegionEnable(cell, enable, false);
}

// Called on the components' threads

long QRealPlayFunction::OnGetStreamResult(int result, long session, void* user)
{
    // These callbacks do no work of their own: they pass the plain values on as a signal and
    // return at once, so the component's thread is not held up. Records must not be touched here,
    // because the GUI thread may be changing them. 0 is returned whatever becomes of the report.
    emit sgnGetStreamResult(result, session, user);
    return 0;
}

long QRealPlayFunction::OnStreamRunState(int state, long session, void* user)
{
    emit sgnStreamRunState(state, session, user);
    return 0;
}

long QRealPlayFunction::OnReGetStreamResult(int result, long oldSession, long newSession, void* user)
{
    emit sgnReGetStreamResult(result, oldSession, newSession, user);
    return 0;
}

long QRealPlayFunction::OnFirstStreamOccur(int result, long session, void* user)
{
    emit sgnFirstStreamOccur(result, session, user);
    return 0;
}

long QRealPlayFunction::OnStreamNotify(long session, void* user)
{
    emit sgnStreamNotify(session, user);
    return 0;
}

long QRealPlayFunction::OnStreamTimeOut(long session, void* user)
{
    emit sgnStreamTimeOut(session, user);
    return 0;
}

long QRealPlayFunction::OnOpenFailedNotify(int code, long session)
{
    // Carries no `user`, so the handler has to find the cell by the session alone.
    emit SignalOpenFailedNotify(code, session);
    return 0;
}

long QRealPlayFunction::OnStartTalkResult(int result, const char* camid, int nSessionId, long nAudioType,
                                          long nBitsPerSam, long nSamPerSec, int iTalkType, void* callbackstate)
{
    // The id is copied into a QString, because the signal is queued and the component's text need
    // not outlive this call. A null id becomes a null string.
    emit sgnStartTalkResult(result, QString::fromUtf8(camid), nSessionId, nAudioType, nBitsPerSam, nSamPerSec,
                            iTalkType, callbackstate);
    return 0;
}

long QRealPlayFunction::OnStopTalkResult(int result, const char* camid, void* callbackstate)
{
    emit sgnStopTalkResult(result, QString::fromUtf8(camid), callbackstate);
    return 0;
}

long QRealPlayFunction::OnTalkStreamTimeOut(int result, const char* camid, void* callbackstate)
{
    emit sgnTalkStreamTimeOut(result, QString::fromUtf8(camid), callbackstate);
    return 0;
}

int QRealPlayFunction::QueryInfoNotify(KWX::QueryRecFileSet* records, int result, bool)
{
    // The records are taken over here, on the component's thread and before the return, rather
    // than in a slot, since the set belongs to the caller.
    return m_replay->TakeAnswer(records, result);
}

// Error and session are captured by value, and the call is tied to the engine, so it is dropped if
// the engine goes first.
long QRealPlayFunction::OnPlayBackFailed(unsigned int error, int, unsigned int, quint64 session,
                                         KWX::IPlaybackListener*)
{
    // The failure may come before the request has returned, so the cell is looked up afterwards.
    QMetaObject::invokeMethod(
        this, [this, error, session] { m_replay->OnFailed(error, session); }, Qt::QueuedConnection);
    return 0;
}

int QRealPlayFunction::RenderMsgCallback(int port, KWX::RenderMsg* message, void* user)
{
    auto* engine = static_cast<QRealPlayFunction*>(user);
    if (!engine || !message)
        return ResultCode::Failed;
    // Other classes of message are none of the engine's business and count as handled.
    if (message->msgClass != KWX::RenderMsg::Notice)
        return ResultCode::Ok;
    // The signals carry numbers copied out of the message, never the message itself, which may be
    // gone by the time a queued slot runs. A type that is not listed is ignored and still gives
    // `Ok`.
    switch (message->type) {
    case KWX::RenderMsg::FlowControl:
        emit engine->SignalRtspCtrl(port, message->flag);
        break;
    case KWX::RenderMsg::DataOver:
        emit engine->SignalDataOver(port);
        break;
    case KWX::RenderMsg::PictureSize:
        emit engine->SignalEncChanged(port, message->width, message->height);
        break;
    case KWX::RenderMsg::DigitalSign:
        emit engine->SignalDigitalSign(port, message->value, message->flag);
        break;
    }
    return ResultCode::Ok;
}

int QRealPlayFunction::FirstIFrameCallBack(int port, char*, long, void* user)
{
    // Goes through a method of the engine, as a static callback has no object to emit from. A null
    // user is ignored without an error.
    if (user)
        static_cast<QRealPlayFunction*>(user)->sendSgnFirstIFrameOccur(port);
    return ResultCode::Ok;
}

int QRealPlayFunction::FisheyeStreamOccurCallback(int port, void* user)
{
    if (user)
        emit static_cast<QRealPlayFunction*>(user)->SignalFisheyeStreamOccur(port);
    // Unlike the callback above, this one reports a missing user as `Failed`.
    return Result(user);
}

int QRealPlayFunction::fIvsGetRullCallBack(int, JorvSdk::JORVSDKCBMessage* message, void* user)
{
    auto* engine = static_cast<QRealPlayFunction*>(user);
    // Without an engine there is no one to take the rules, and without a message there is nothing
    // to pass on.
    if (!engine || !message)
        return ResultCode::Failed;
    // The overlay component may be detached at any time, and only the GUI thread knows when.
    if (const auto* rules = dynamic_cast<const JorvSdk::IvsRuleMsg*>(message)) {
        // The rules are copied into the lambda, because the message lives only as long as this
        // callback. The overlays are reached when the call runs on the GUI thread, so a draw
        // component that was detached in between is noticed there.
        QMetaObject::invokeMethod(
            engine,
            [engine, session = rules->session, data = rules->rules] { engine->m_overlays->InputRules(session, data); },
            Qt::QueuedConnection);
    }
    return ResultCode::Ok;
}

// Slots

void QRealPlayFunction::OnMsg(const QString& text)
{
    // Reached by signal, so that a report from another thread still shows its notice on the GUI
    // thread.
    ShowPrompt(text);
}

void QRealPlayFunction::sendSgnFirstIFrameOccur(int port)
{
    emit sgnFirstIFrameCallBack(port);
}

void QRealPlayFunction::OnRtspCtrl(int port, bool pause)
{
    m_results->HandleRtspCtrlMsg(port, pause);
}

void QRealPlayFunction::OnDataOver(int port)
{
    m_results->HandleDataOverMsg(port);
}

void QRealPlayFunction::OnEncChanged(int port, int width, int height)
{
    m_results->HandleEncChangedMsg(port, width, height);
}

void QRealPlayFunction::OnDigitalSign(int port, int, int)
{
    // The sign's value and flag are not used; that the message came at all is what counts.
    m_results->HandleDigitalSign(port);
}

// Runs when the user selects another cell and also after two cells are exchanged, so the cells
// need not differ in focus when it is called.
void QRealPlayFunction::OnScreenFocusChange(int oldCell, int newCell)
{
    MoveSound(*m_context, oldCell, newCell);
}

void QRealPlayFunction::OnWndSizeChange(int cell)
{
    // The overlay is fitted to the cell's size and has to be told when that changes.
    m_overlays->FollowCellSize(cell);
}
