#include "RealPlayCtrl/Engine/private/StreamOpener.h"

#include "KWX/Playback.h"
#include "KWX/Query.h"
#include "KWX/RealStream.h"
#include "KWX/TalkStream.h"
#include "RealPlayCtrl/Engine/private/CellCloser.h"
#include "RealPlayCtrl/Engine/private/Crowd/CrowdMaps.h"
#include "RealPlayCtrl/Engine/private/SplitTrack/SplitStore.h"

#include "Common/DeviceLookup.h"
#include "Common/TextUtil.h"
#include "RealPlayCtrl/Engine/private/CameraIds.h"
#include "RealPlayCtrl/Engine/private/CellPorts.h"
#include "RealPlayCtrl/Engine/private/CellTexts.h"
#include "RealPlayCtrl/Engine/private/IvsOverlays.h"
#include "RealPlayCtrl/Engine/private/OpenFailures.h"
#include "RealPlayCtrl/Engine/private/TalkSessions.h"
#include "System/qsystem.h"
#include "kalp/Log.h"

namespace LiveEngine {

namespace {

constexpr std::size_t kMaxCameraIdLength = 29;
constexpr int kHardwareDecoding = 1;

StreamOpener::Request RequestAgain(const Play_Wnd_Info& record, int streamType, bool keepStreamType)
{
    return {record.nProvider, record.strCameraID, streamType, record.hWnd, keepStreamType};
}

} // namespace

StreamOpener::StreamOpener(EngineContext& context, const OpenFailures& failures, IvsOverlays& overlays,
                           CellCloser& closer, CrowdMaps& crowd)
    : m_context(context)
    , m_failures(failures)
    , m_overlays(overlays)
    , m_closer(closer)
    , m_crowd(crowd)
{}

int StreamOpener::Open(long cellIndex, const Request& request)
{
    if (!CanOpen())
        return PlayError::Unavailable;
    if (!IsGridCell(cellIndex)) {
        KALP_LOG(Trace, "QRealPlayFunction::OpenVideo 1");
        return PlayError::NoRecord;
    }
    const int cell = int(cellIndex);
    if (m_context.records.Find(cell)->nPlayState != PlayState::Idle) {
        KALP_LOG(Trace, "QRealPlayFunction::OpenVideo 2");
        m_closer.CloseCell(cell, false);
        // Those who heard of the close may have detached the engine, or filled the cell.
        if (!CanOpen())
            return PlayError::Unavailable;
        ReleaseVideo(m_context, cell);
    }
    m_context.records.Set(cell, &Play_Wnd_Info::nPlayState, PlayState::Requesting);

    const std::string cameraId(Common::CutUtf8(request.cameraId, kMaxCameraIdLength));
    const bool hardware = QSystem::GetInstance()->m_SystemSetting.m_iDecodeType == kHardwareDecoding;
    m_context.render->SetRenderMode(hardware ? KWX::RenderHardware : KWX::RenderSoftware);
    KALP_LOG(Trace, "QRealPlayFunction::OpenVideo m_pRealStreamComp->GetStream");
    const int session =
        m_context.stream->GetStream(cameraId.c_str(), request.streamType, m_context.streamSink, m_context.render,
                                    m_context.callbackUser, request.streamParam1, request.streamParam2);
    KALP_LOG(Trace, "QRealPlayFunction::OpenVideo sessionId = %d", session);
    const auto camera = ParseCameraId(request.cameraId);
    if (!camera) {
        KALP_LOG(Error, "Get device id and channel id failed!");
        // No record holds this session, so no later close would reach it.
        if (session >= 0)
            m_context.stream->CloseStream(session);
        return PlayError::NoStream;
    }
    LogOperation(KWX::CLIENTLOG_START_PLAY, request.cameraId);
    KALP_LOG(Info, "GetStream result is %d,iUniqueID = %d,iChannelID = %d", session, camera->deviceId, camera->channel);
    if (session < 0) {
        KALP_LOG(Error, "GetStream  failed! iUniqueID = %d,iChannelID = %d", camera->deviceId, camera->channel);
        return PlayError::NoStream;
    }
    const Play_Wnd_Info record = RecordFor(cell, request, camera->deviceId);
    const int result = BindSession(m_context, cell, record, session, Feed::Live, [&](const Play_Wnd_Info& bound) {
        m_overlays.HookUpLive(cell, bound, request.drawOnFrames, request.getIvsRule);
    });
    if (result != ResultCode::Ok)
        return result;

    const auto failure = m_failures.CodeFor(record);
    m_context.grid->OutPutWndText(cell, failure ? OpenFailureText(*failure) : RequestingText(), true);
    return ResultCode::Ok;
}

int StreamOpener::ExchangeStreamType(int cell, int streamType, bool keepStreamType)
{
    if (!m_context.stream || !m_context.render)
        return PlayError::Unavailable;
    const auto record = m_context.records.Find(cell);
    if (!record)
        return PlayError::NoRecord;
    if (record->nPlayState == PlayState::Idle || record->nPlayState == PlayState::Emap)
        return PlayError::NoLiveVideo;
    if (record->nStreamType == streamType)
        return ResultCode::Ok;

    if (record->nPlayState == PlayState::Playing) {
        m_crowd.SaveReOpenCrowdWndIndex(cell);
        m_closer.CloseCell(cell, true);
    }
    const int result = Open(cell, RequestAgain(*record, streamType, keepStreamType));
    if (result != ResultCode::Ok)
        m_crowd.ResetReOpenCrowdWndIndex(cell);
    return result;
}

int StreamOpener::ReopenDevice(const char* deviceId)
{
    if (!CanOpen() || !deviceId)
        return PlayError::Unavailable;
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        const Play_Wnd_Info record = *m_context.records.Find(cell);
        if (record.nReOpenMode == Reopen_WhenOnline && IsCameraOfDevice(record.strCameraID, deviceId))
            Open(cell, RequestAgain(record, record.nStreamType, record.bKeepStreamType));
    }
    return ResultCode::Ok;
}

bool StreamOpener::CanOpen() const
{
    return m_context.stream && m_context.render && m_context.grid;
}

Play_Wnd_Info StreamOpener::RecordFor(int cell, const Request& request, int deviceId) const
{
    Play_Wnd_Info record = *m_context.records.Find(cell);
    record.nProvider = request.provider;
    record.nWndIndex = cell;
    record.hWnd = request.window;
    record.strCameraID = Common::CutUtf8(request.cameraId, kMaxCameraIdLength);
    record.nStreamType = request.streamType;
    record.nStreamParam1 = request.streamParam1;
    record.nStreamParam2 = request.streamParam2;
    record.bKeepStreamType = request.keepStreamType;
    record.nDevType = Ambrel::DeviceTypeOf(deviceId);
    record.bDevType10 = record.nDevType == DeviceType::DoorStation;
    record.bEPTZLink =
        m_context.splitStore && m_context.splitStore->EPTZLinkStatus(QString::fromUtf8(record.strCameraID.c_str()));

    ClearAudioMarks(record);
    record.*TalkFlagOfDevice(record.nDevType) = 0;
    record.nLocalRecord = record.nFisheyeOpen = record.nEZoomOpen = record.nZoomArg1 = record.nStreamOpenMode = 0;
    record.nReOpenMode = Reopen_Never;
    return record;
}

} // namespace LiveEngine
