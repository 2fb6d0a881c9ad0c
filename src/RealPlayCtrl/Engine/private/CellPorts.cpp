#include "RealPlayCtrl/Engine/private/CellPorts.h"

#include "KWX/Playback.h"
#include "KWX/Query.h"
#include "KWX/RealStream.h"
#include "KWX/TalkStream.h"
#include "RealPlayCtrl/Engine/DisplayZoom.h"
#include "RealPlayCtrl/Engine/MonitorPlayback.h"
#include "RealPlayCtrl/Engine/private/Crowd/CrowdMaps.h"
#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeViews.h"
#include "System/qsystem.h"
#include "kalp/Log.h"

namespace LiveEngine {

namespace {

constexpr int kVerbosePlayerLog = 6;

int Result(bool success)
{
    return success ? ResultCode::Ok : ResultCode::Failed;
}

void EndSession(EngineContext& context, int session, Feed feed)
{
    if (session < 0)
        return;
    if (feed == Feed::Replay && context.playback)
        context.playback->ClosePlayback(session);
    else if (feed == Feed::Live && context.stream)
        context.stream->CloseStream(session);
}

void StopRecording(EngineContext& context, int cell)
{
    if (!context.records.Find(cell)->nLocalRecord)
        return;
    if (StopRecordingPort(context, cell) != ResultCode::Ok)
        KALP_LOG(Error, "The recording of window %d is empty or incomplete.", cell + 1);
    context.records.Set(cell, &Play_Wnd_Info::nLocalRecord, 0);
}

} // namespace

int BindSession(EngineContext& context, int cell, Play_Wnd_Info record, int session, Feed feed, const PortHook& hook)
{
    int port = Play_Wnd_Info::kNoPort;
    if (context.render->SetPlayParam(record.nProvider, record.hWnd, &port) != KWX::kOk) {
        KALP_LOG(Error, "SetPlayParam  failed! provider = %d,port = %d", record.nProvider, port);
        EndSession(context, session, feed);
        return PlayError::NoPort;
    }
    if (context.render->SetPlaySession(port, session) != KWX::kOk) {
        KALP_LOG(Error, "SetPlaySession  failed! port = %d,sessionId = %d", port, session);
        EndSession(context, session, feed);
        context.render->FreePort(port);
        return PlayError::NotBound;
    }
    record.nSessionId = session;
    record.nPort = port;
    if (hook)
        hook(record);
    SetPlayerLog(context, port);

    using Ambrel::MonitorPlayback;
    record.nInstantReplay = feed == Feed::Replay;
    MonitorPlayback::GetInstance()->SetInstantReplayStatus(
        record.strCameraID, feed == Feed::Replay ? MonitorPlayback::InstantReplay : MonitorPlayback::Idle);
    context.records.Update(cell, [&](Play_Wnd_Info& stored) { stored = std::move(record); });
    return ResultCode::Ok;
}

void ReleasePort(EngineContext& context, int cell)
{
    StopRecording(context, cell);
    const Play_Wnd_Info record = *context.records.Find(cell);
    context.zoom.DeleteWndZoomInfo(record.hWnd);
    if (context.draw && context.crowd)
        context.crowd->OpenCrowdMap(cell, false);
    if (record.nPort > 0 && context.render) {
        if (context.fisheyeViews)
            context.fisheyeViews->Close(record.nPort);
        context.render->FreePort(record.nPort);
        if (context.draw)
            context.draw->CloseDraw(record.nPort);
    }
    context.records.Set(cell, &Play_Wnd_Info::nPort, Play_Wnd_Info::kNoPort);
}

void ReleaseVideo(EngineContext& context, int cell)
{
    StopRecording(context, cell);
    const Play_Wnd_Info record = *context.records.Find(cell);
    EndSession(context, record.nSessionId, record.nInstantReplay ? Feed::Replay : Feed::Live);
    context.records.Set(cell, &Play_Wnd_Info::nSessionId, Play_Wnd_Info::kNoSession);
    ReleasePort(context, cell);
}

void RestartZoom(EngineContext& context, const Play_Wnd_Info& record)
{
    context.zoom.DeleteWndZoomInfo(record.hWnd);
    context.zoom.AddWndZoomInfo(record.hWnd, record.nPort);
}

void StartZoom(EngineContext& context, const Play_Wnd_Info& record)
{
    constexpr int kFirstView = 1;
    QRect region;
    QSize picture;
    if (!context.zoom.GetZoomInfo(record.hWnd, record.nWndIndex, region, picture, kFirstView))
        RestartZoom(context, record);
}

std::vector<int> SoundingChannels(const Play_Wnd_Info& record)
{
    std::vector<int> channels;
    for (int channel = 0; channel < int(kAudioFlags.size()); ++channel) {
        if (record.*kAudioFlags[channel])
            channels.push_back(channel);
    }
    return channels;
}

void ClearAudioMarks(Play_Wnd_Info& record)
{
    for (const auto flag : kAudioFlags)
        record.*flag = 0;
}

std::optional<int> UsablePort(const EngineContext& context, int cell)
{
    const int port = context.records.PortOf(cell);
    return context.render && port > 0 ? std::optional(port) : std::nullopt;
}

std::optional<quint64> ZoomableWindow(const EngineContext& context, int cell)
{
    int selected = -1;
    if (!context.render || !context.grid || context.grid->GetPlayCtrlIdxSelect(selected) != ResultCode::Ok ||
        selected != cell || !IsGridCell(cell))
        return std::nullopt;
    return context.records.Find(cell)->hWnd;
}

int StopRecordingPort(EngineContext& context, int cell)
{
    const auto port = UsablePort(context, cell);
    return Result(port && context.render->StopRecord(*port));
}

void SetPlayerLog(EngineContext& context, int port)
{
    if (context.render && QSystem::GetInstance()->m_SystemSetting.m_bOpenDebugLog)
        context.render->SetPlayerLogLevel(kVerbosePlayerLog, port);
}

int InputRules(EngineContext& context, long port, const char* data, int length)
{
    if (context.draw)
        context.draw->InputRuleData(int(port), data, length);
    return Result(context.draw);
}

void EnablePictureDraw(EngineContext& context, int cell, bool enable)
{
    if (context.draw && IsGridCell(cell))
        context.draw->EnablePictureDraw(context.records.PortOf(cell), enable);
}

bool TalkIsOpen(const EngineContext& context)
{
    const int state = context.talk ? context.talk->GetTalkState() : KWX::TalkIdle;
    return state == KWX::TalkKind1 || state == KWX::TalkKind2;
}

int ZoomToRegion(EngineContext& context, int cell, int x1, int y1, int x2, int y2, bool flag, int subView, bool apply)
{
    const auto window = ZoomableWindow(context, cell);
    return window ? context.zoom.ZoomWndBySelRegion(*window, cell, x1, y1, x2, y2, flag, subView, apply)
                  : ResultCode::Failed;
}

} // namespace LiveEngine
