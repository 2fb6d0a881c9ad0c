#pragma once

#include "RealPlayCtrl/Engine/private/EngineContext.h"

namespace LiveEngine {

class CrowdMaps;
class FisheyeOverlay;
class IvsOverlays;
class OpenFailures;

/// Turns the reports of the stream and render components into the texts and states of cells. A report about a
/// session or port that no cell holds any more is ignored.
class StreamResults
{
public:
    StreamResults(EngineContext& context, OpenFailures& failures, CrowdMaps& crowd, IvsOverlays& overlays,
                  const FisheyeOverlay& fisheyeOverlay);

    /// The cell whose first frame came last.
    int ResumeCell() const { return m_nResumeWndIndex; }

    // By session
    void GetStreamResult(int result, long session);
    void FirstStreamOccur(int result, long session);
    void StreamRunState(int, long session);
    void ReGetStreamResult(int, long oldSession, long newSession);
    void StreamNotify(long session);
    void StreamTimeOut(long session);
    void OnDealOpenFailedNotify(int code, long session);

    // By port
    void OnFirstIFrameOccur(int port);
    void HandleRtspCtrlMsg(int port, bool pause);
    void HandleDataOverMsg(int port);
    void HandleEncChangedMsg(int port, int width, int height);
    void HandleDigitalSign(int port);

private:
    /// Nothing without the grid.
    std::optional<int> CellOf(long session) const;
    /// Stores the state that a request ends in, and gives the record as it was before.
    Play_Wnd_Info Settle(int cell, int state);
    void TellListeners(const Play_Wnd_Info& request, bool success);
    void ShowWaiting(int cell, const QString& text);

    EngineContext& m_context;
    OpenFailures& m_failures;
    CrowdMaps& m_crowd;
    IvsOverlays& m_overlays;
    const FisheyeOverlay& m_fisheyeOverlay;
    int m_nResumeWndIndex = 0;
};

} // namespace LiveEngine
