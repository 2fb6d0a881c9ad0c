#pragma once

#include "KWX/RecordFile.h"
#include "RealPlayCtrl/Engine/private/EngineContext.h"

#include <QBasicTimer>

#include <mutex>

namespace LiveEngine {

class CrowdMaps;
class IvsOverlays;

/// Plays a live cell's last minutes again from the device's recordings, and brings the live stream back.
/// Times are in seconds since 1970. GUI thread only, but for `TakeAnswer`.
class InstantReplay
{
public:
    InstantReplay(EngineContext& context, IvsOverlays& overlays, CrowdMaps& crowd);

    /// Replaces the pending query; there is one at a time.
    void Query(int cell, const char* cameraId, quint64 start, quint64 end);
    /// Runs on the query component's thread.
    int TakeAnswer(const KWX::QueryRecFileSet* answer, int result);
    /// Switches the cell that has got its answer to the replay.
    void OnQueryInfoNotify();
    /// Afterwards the query component does not call the engine.
    void CancelQuery();

    int Open(int cell, quint64 start, quint64 end);
    int Close(int cell, bool clearAudioMarks);
    int OpenLive(int cell);
    int CloseLive(int cell);
    void OnFailed(unsigned int error, quint64 session);

    /// For a cell whose video has been released: drops its query, its replay flag and its channel's busy mark.
    void Forget(int cell);
    void Exchange(int a, int b);

    /// Moves the bars along. For the engine's timer events; other timers than its own are ignored.
    void OnTimer(int timerId);

private:
    struct PendingQuery
    {
        int cell;
        int start;
        int end;
        std::vector<tagInstantReplayInfo> stretches; ///< Empty until the answer has come.
    };

    std::optional<PendingQuery> TakeAnsweredQuery();
    void StopVideo(int cell, bool clearAudioMarks);

    EngineContext& m_context;
    IvsOverlays& m_overlays;
    CrowdMaps& m_crowd;
    QBasicTimer m_tick; ///< Runs only while a cell replays.
    std::mutex m_queryMutex;
    std::optional<PendingQuery> m_query;
};

} // namespace LiveEngine
