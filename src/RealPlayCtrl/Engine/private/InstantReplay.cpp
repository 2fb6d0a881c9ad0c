#include "RealPlayCtrl/Engine/private/InstantReplay.h"

#include "Common/ChannelId.h"
#include "KWX/NetTime.h"
#include "RealPlayCtrl/Engine/MonitorPlayback.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/Engine/private/CameraIds.h"
#include "RealPlayCtrl/Engine/private/CellPorts.h"
#include "RealPlayCtrl/Engine/private/IvsOverlays.h"
#include "RealPlayCtrl/Engine/private/PortControls.h"
#include "RealPlayCtrl/Engine/private/Prompt.h"

#include <utility>

namespace LiveEngine {

namespace {

constexpr int kTickMs = 100;
constexpr int kNoStreamParam = -1;

int RecordKindOf(const Play_Wnd_Info& record)
{
    return record.nStreamType == KWX::StreamMain ? KWX::StreamMain : KWX::StreamAssist;
}

/// "<camera id>#<device id>#<channel>"
std::string PlaybackChannelId(const std::string& cameraId)
{
    return Ambrel::ChannelId::PlaybackText(QString::fromStdString(cameraId)).toStdString();
}

std::vector<tagInstantReplayInfo> StretchesFrom(int rangeStart, const KWX::QueryRecFileList& list)
{
    const auto seconds = [](const KWX::tagKIV_NET_TIME& time) { return int(KWX::ToDateTime(time).toSecsSinceEpoch()); };
    std::vector<tagInstantReplayInfo> stretches;
    for (int i = 0; list.files && i < list.fileCount; ++i) {
        if (const int end = seconds(list.files[i].endTime); end > rangeStart)
            stretches.push_back({std::max(seconds(list.files[i].startTime), rangeStart), end});
    }
    return stretches;
}

} // namespace

InstantReplay::InstantReplay(EngineContext& context, IvsOverlays& overlays)
    : m_context(context)
    , m_overlays(overlays)
{}

void InstantReplay::Query(int cell, const char* cameraId, quint64 start, quint64 end)
{
    if (!m_context.query || !cameraId)
        return;
    if (m_context.query->IsQueryBusy()) {
        ShowPrompt(QRealPlayFunction::tr("Query is busy, please wait!"));
        return;
    }
    const auto record = m_context.records.Find(cell);
    if (!record || record->nInstantReplay || !ParseCameraId(record->strCameraID))
        return;

    // An answer does not say which query it is for, so none of an earlier one may still be on its way.
    CancelQuery();
    m_context.records.Update(cell, [&](Play_Wnd_Info& stored) {
        stored.nReplayCurTime = int(start);
        stored.nReplayEndTime = int(end);
        stored.vecReplayInfo.clear();
    });
    {
        const std::lock_guard lock(m_queryMutex);
        m_query = PendingQuery{cell, int(start), int(end), {}};
    }

    KWX::QueryRecMsg request;
    qstrncpy(request.cameraId, cameraId, sizeof request.cameraId);
    request.startTime = start;
    request.endTime = end;
    request.subscriber = &m_context.engine;
    request.recordKind = RecordKindOf(*record);
    FillLoginInfo(QString::fromUtf8(cameraId), request.loginInfo);
    m_context.query->QueryRecordKiv(&request, 1);
}

int InstantReplay::TakeAnswer(const KWX::QueryRecFileSet* answer, int result)
{
    if (result == KWX::kQueryUnauthorized) {
        emit m_context.engine.sgnMsg(QRealPlayFunction::tr("Unauthorized!"));
        return ResultCode::Failed;
    }
    std::unique_lock lock(m_queryMutex);
    if (!answer || !answer->lists || !m_query)
        return ResultCode::Failed;
    const int cell = m_query->cell;
    m_query->stretches = StretchesFrom(m_query->start, *answer->lists);
    const bool found = !m_query->stretches.empty();
    lock.unlock();

    if (!found) {
        emit m_context.engine.sgnMsg(QStringLiteral("%1%2%3").arg(
            QRealPlayFunction::tr("Window"), QString::number(cell + 1), QRealPlayFunction::tr(" has no record!")));
        return ResultCode::Failed;
    }
    emit m_context.engine.sgnQueryInfoNotify(cell);
    return ResultCode::Ok;
}

void InstantReplay::OnQueryInfoNotify()
{
    const auto query = TakeAnsweredQuery();
    if (!query || !m_context.grid || m_context.records.Find(query->cell)->nInstantReplay)
        return;
    const int cell = query->cell;
    m_context.records.Update(cell, [&](Play_Wnd_Info& record) {
        record.vecReplayInfo = query->stretches;
        record.nReplayDataEnd = query->stretches.back().nEnd;
    });

    // The bar shows even if the replay does not open: its close button is the way back to live video.
    m_context.grid->ShowInstantReplayControl(cell, true);
    m_context.engine.SaveReOpenCrowdWndIndex(cell);
    CloseLive(cell);
    if (Open(cell, query->start, query->end) != ResultCode::Ok)
        m_context.engine.ResetReOpenCrowdWndIndex(cell);
    m_context.grid->InitInstantReplayControl(cell, query->end);
    m_context.grid->SetInstantReplayInfo(cell, query->stretches);
}

void InstantReplay::CancelQuery()
{
    if (m_context.query)
        m_context.query->RemoveSubscriber(&m_context.engine);
    const std::lock_guard lock(m_queryMutex);
    m_query.reset();
}

int InstantReplay::Open(int cell, quint64 start, quint64 end)
{
    if (!m_context.playback || !m_context.render)
        return PlayError::Unavailable;
    auto record = m_context.records.Find(cell);
    if (!record || !ParseCameraId(record->strCameraID))
        return PlayError::NoRecord;

    const int session = m_context.playback->PlaybackByTime(PlaybackChannelId(record->strCameraID).c_str(), start, end,
                                                           m_context.render->GetPlaybackSink(), m_context.render,
                                                           nullptr, RecordKindOf(*record));
    if (session < 0)
        return PlayError::NoStream;
    ReleaseVideo(m_context, cell);
    record = m_context.records.Find(cell);
    record->nReplayCurTime = int(start);
    record->nReplayEndTime = int(end);
    const int result = BindSession(m_context, cell, *record, session, Feed::Replay, [&](const Play_Wnd_Info& bound) {
        RestartZoom(m_context, bound);
        m_overlays.HookUpReplay(bound);
    });
    if (result != ResultCode::Ok)
        return result;
    if (!m_tick.isActive())
        m_tick.start(kTickMs, Qt::CoarseTimer, &m_context.engine);
    return ResultCode::Ok;
}

int InstantReplay::Close(int cell, bool clearAudioMarks)
{
    if (!m_context.playback || !m_context.render)
        return PlayError::Unavailable;
    const auto record = m_context.records.Find(cell);
    if (!record)
        return PlayError::NoRecord;
    StopVideo(cell, clearAudioMarks);
    if (record->nSessionId >= 0)
        LogOperation(KWX::CLIENTLOG_STOP_PLAY, record->strCameraID);
    return ResultCode::Ok;
}

int InstantReplay::OpenLive(int cell)
{
    if (!m_context.stream || !m_context.render)
        return PlayError::Unavailable;
    auto record = m_context.records.Find(cell);
    if (!record || !ParseCameraId(record->strCameraID))
        return PlayError::NoRecord;

    ReleaseVideo(m_context, cell);
    m_context.records.Set(cell, &Play_Wnd_Info::nPlayState, PlayState::Requesting);
    record = m_context.records.Find(cell);
    const int session =
        m_context.stream->GetStream(record->strCameraID.c_str(), record->nStreamType, m_context.streamSink,
                                    m_context.render, &m_context.engine, kNoStreamParam, kNoStreamParam);
    if (session < 0)
        return PlayError::NoStream;
    return BindSession(m_context, cell, *record, session, Feed::Live,
                       [&](const Play_Wnd_Info& bound) { m_overlays.HookUpAfterReplay(cell, bound); });
}

int InstantReplay::CloseLive(int cell)
{
    if (!m_context.stream || !m_context.render)
        return PlayError::Unavailable;
    if (!IsGridCell(cell))
        return PlayError::NoRecord;
    StopVideo(cell, true);
    return ResultCode::Ok;
}

void InstantReplay::OnFailed(unsigned int error, quint64 session)
{
    const auto cell = m_context.records.CellOfReplaySession(session);
    if (!cell)
        return;
    if (error == KWX::OpenUnauthorized)
        emit m_context.engine.sgnMsg(QRealPlayFunction::tr("Unauthorized!"));
    emit m_context.engine.sgnPlaybackFailed(*cell);
}

void InstantReplay::Forget(int cell)
{
    using Ambrel::MonitorPlayback;
    if (const auto record = m_context.records.Find(cell); record->nInstantReplay) {
        MonitorPlayback::GetInstance()->SetInstantReplayStatus(record->strCameraID, MonitorPlayback::Idle);
        m_context.records.Set(cell, &Play_Wnd_Info::nInstantReplay, 0);
    }
    const std::lock_guard lock(m_queryMutex);
    if (m_query && m_query->cell == cell)
        m_query.reset();
}

void InstantReplay::Exchange(int a, int b)
{
    const std::lock_guard lock(m_queryMutex);
    if (m_query && (m_query->cell == a || m_query->cell == b))
        m_query->cell = m_query->cell == a ? b : a;
}

void InstantReplay::OnTimer(int timerId)
{
    if (timerId != m_tick.timerId())
        return;
    const auto cells = m_context.records.CellsWhere([](const Play_Wnd_Info& record) { return record.nInstantReplay; });
    if (cells.empty())
        m_tick.stop();

    for (const int cell : cells) {
        // Whoever hears of one cell's end may have changed the others.
        const Play_Wnd_Info record = *m_context.records.Find(cell);
        const auto time =
            record.nInstantReplay && m_context.render ? FrameTime(*m_context.render, record.nPort) : std::nullopt;
        if (!time)
            continue;
        const bool over = *time > record.nReplayDataEnd;
        const int position = over ? record.nReplayCurTime : int(*time);
        m_context.records.Set(cell, &Play_Wnd_Info::nReplayCurTime, position);
        if (m_context.grid)
            m_context.grid->SetInstantReplayTimeCurrent(cell, position);
        if (over)
            emit m_context.engine.sgnInstantReplayOver(cell);
    }
}

std::optional<InstantReplay::PendingQuery> InstantReplay::TakeAnsweredQuery()
{
    const std::lock_guard lock(m_queryMutex);
    if (!m_query || m_query->stretches.empty())
        return std::nullopt;
    return std::exchange(m_query, std::nullopt);
}

void InstantReplay::StopVideo(int cell, bool clearAudioMarks)
{
    const Play_Wnd_Info record = *m_context.records.Find(cell);
    if (record.nPort > 0) {
        for (const int channel : SoundingChannels(record))
            m_context.render->CloseSound(record.nPort, channel);
    }
    if (clearAudioMarks)
        m_context.records.Update(cell, ClearAudioMarks);
    // This selection cancels the zoom.
    m_context.engine.setDisplayRegionByMouseWheel(cell, 1, 1, 1, 1, false, 1, true);
    ReleaseVideo(m_context, cell);
}

} // namespace LiveEngine
