#include "RealPlayCtrl/Engine/private/StreamResults.h"

#include "KWX/Playback.h"
#include "KWX/Query.h"
#include "KWX/RealStream.h"
#include "KWX/TalkStream.h"
#include "RealPlayCtrl/Engine/private/CellPorts.h"
#include "RealPlayCtrl/Engine/private/CellTexts.h"
#include "RealPlayCtrl/Engine/private/Crowd/CrowdMaps.h"
#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeOverlay.h"
#include "RealPlayCtrl/Engine/private/IvsOverlays.h"
#include "RealPlayCtrl/Engine/private/OpenFailures.h"
#include "System/qsystem.h"

namespace LiveEngine {

namespace {

constexpr double kNormalSpeed = 1.0;

std::optional<int> OutcomeOf(const Play_Wnd_Info& record, bool success)
{
    if (!record.nExchangePending)
        return success ? StreamOutcome::Opened : StreamOutcome::OpenFailed;
    switch (record.nStreamType) {
    case KWX::StreamMain:
        return success ? StreamOutcome::SwitchedToMain : StreamOutcome::SwitchToMainFailed;
    case KWX::StreamAssist:
    case KWX::StreamAssist2:
        return success ? StreamOutcome::SwitchedToAssist : StreamOutcome::SwitchToAssistFailed;
    default:
        return std::nullopt;
    }
}

} // namespace

StreamResults::StreamResults(EngineContext& context, OpenFailures& failures, CrowdMaps& crowd, IvsOverlays& overlays,
                             const FisheyeOverlay& fisheyeOverlay)
    : m_context(context)
    , m_failures(failures)
    , m_crowd(crowd)
    , m_overlays(overlays)
    , m_fisheyeOverlay(fisheyeOverlay)
{}

void StreamResults::GetStreamResult(int result, long session)
{
    const auto cell = CellOf(session);
    // A success counts only once the first picture has come.
    if (!cell || result == KWX::StreamOk)
        return;
    m_crowd.ResetReOpenCrowdWndIndex(*cell);
    m_context.grid->OutPutWndText(*cell, StreamResultText(result), true);
    TellListeners(Settle(*cell, PlayState::Failed), false);
}

void StreamResults::FirstStreamOccur(int result, long session)
{
    const auto cell = CellOf(session);
    if (!cell)
        return;
    if (result != KWX::StreamOk) {
        m_context.grid->SetBtnDlgText(NameCaption(*m_context.records.Find(*cell)));
        m_crowd.ResetReOpenCrowdWndIndex(*cell);
        return;
    }

    const Play_Wnd_Info record = Settle(*cell, PlayState::Playing);
    StartZoom(m_context, record);
    m_nResumeWndIndex = *cell;
    TellListeners(record, true);
    // A listener may have closed or reused the cell.
    if (CellOf(session) != cell)
        return;

    m_context.grid->OutPutWndText(*cell, {}, true);
    m_context.grid->SetWndUpdatesEnabled(*cell, true);
    const bool showRules = QSystem::GetInstance()->m_SystemSetting.m_bIsShowIVSRule;
    m_overlays.Show(*cell, KWX::DrawRules, &Play_Wnd_Info::bShowIvsRule, showRules);
    m_overlays.Show(*cell, KWX::DrawObjects, &Play_Wnd_Info::bShowIvsObj, showRules);
    if (m_context.crowd)
        m_context.crowd->ReopenAfterFirstPicture(*cell);
}

void StreamResults::StreamRunState(int, long session)
{
    const auto cell = CellOf(session);
    if (!cell || !m_context.render)
        return;
    ReleasePort(m_context, *cell);
    m_context.records.Update(*cell, [](Play_Wnd_Info& record) {
        ClearAudioMarks(record);
        record.bCrowdMapOpen = false;
    });
    m_context.grid->SetCheckBtnByID(CellButton::Audio, false);
    m_context.grid->SetCheckBtnByID(CellButton::LocalRecord, false);
    m_context.grid->OutPutWndText(*cell, QCoreApplication::translate("QRealPlayFunction", "Video Exception"), true);
}

void StreamResults::ReGetStreamResult(int, long oldSession, long newSession)
{
    const auto cell = CellOf(oldSession);
    if (!cell || !m_context.render)
        return;
    m_context.records.Set(*cell, &Play_Wnd_Info::nSessionId, int(newSession));
    m_context.render->ReplaceSession(oldSession, newSession);
}

void StreamResults::StreamNotify(long session)
{
    if (const auto cell = CellOf(session))
        ShowWaiting(*cell, RequestingText());
}

void StreamResults::StreamTimeOut(long session)
{
    const auto cell = CellOf(session);
    if (!cell)
        return;
    ShowWaiting(*cell, QCoreApplication::translate("QRealPlayFunction", "query stream timeout"));
    m_crowd.ResetReOpenCrowdWndIndex(*cell);
    m_context.records.Set(*cell, &Play_Wnd_Info::nPlayState, PlayState::Requesting);
}

void StreamResults::OnDealOpenFailedNotify(int code, long session)
{
    const auto cell = CellOf(session);
    if (!cell)
        return;
    m_context.records.Set(*cell, &Play_Wnd_Info::nOpenFailCode, code);
    m_failures.Note(*cell, *m_context.records.Find(*cell));
    m_context.grid->OutPutWndText(*cell, OpenFailureText(code), true);
    m_context.records.Set(*cell, &Play_Wnd_Info::nPlayState, PlayState::Failed);
}

void StreamResults::OnFirstIFrameOccur(int port)
{
    if (const auto cell = m_context.records.CellOfPort(port))
        emit m_context.events.sgnFirstIFrameOccur(*cell);
}

void StreamResults::HandleRtspCtrlMsg(int port, bool pause)
{
    const auto cell = m_context.records.CellOfPort(port);
    if (!cell || !m_context.playback)
        return;
    const Play_Wnd_Info record = *m_context.records.Find(*cell);
    // The number of a live session may be that of somebody else's playback.
    if (!record.nInstantReplay)
        return;
    if (pause)
        m_context.playback->PauseStream(record.nSessionId);
    else
        m_context.playback->ResumeStream(record.nSessionId, kNormalSpeed);
}

void StreamResults::HandleDataOverMsg(int port)
{
    if (const auto cell = m_context.records.CellOfPort(port))
        emit m_context.events.sgnInstantReplayOver(*cell);
}

void StreamResults::HandleEncChangedMsg(int port, int width, int height)
{
    const auto cell = m_context.records.CellOfPort(port);
    if (!cell)
        return;
    emit m_context.events.sgnPictureSize(*cell, width, height);

    const Play_Wnd_Info record = *m_context.records.Find(*cell);
    // A seek plays on a new port, whose sound can open only now that it has a picture.
    if (record.nInstantReplay && m_context.render) {
        for (const int channel : SoundingChannels(record))
            m_context.render->OpenSound(port, channel);
    }
    if (record.nFisheyeOpen)
        m_fisheyeOverlay.Clear(*cell);
}

void StreamResults::HandleDigitalSign(int port)
{
    if (const auto cell = m_context.records.CellOfPort(port))
        emit m_context.events.sgnDigitalSign(*cell);
}

std::optional<int> StreamResults::CellOf(long session) const
{
    return m_context.grid ? m_context.records.CellOfLiveSession(session) : std::nullopt;
}

Play_Wnd_Info StreamResults::Settle(int cell, int state)
{
    Play_Wnd_Info before;
    m_context.records.Update(cell, [&](Play_Wnd_Info& record) {
        before = record;
        record.nPlayState = state;
        record.nExchangePending = 0;
    });
    return before;
}

void StreamResults::TellListeners(const Play_Wnd_Info& request, bool success)
{
    if (const auto outcome = OutcomeOf(request, success))
        m_context.grid->PassRealStreamResult(request.strCameraID.c_str(), *outcome);
}

void StreamResults::ShowWaiting(int cell, const QString& text)
{
    const auto failure = m_failures.CodeFor(*m_context.records.Find(cell));
    m_context.grid->OutPutWndText(cell, failure ? OpenFailureText(*failure) : text, true);
}

} // namespace LiveEngine
