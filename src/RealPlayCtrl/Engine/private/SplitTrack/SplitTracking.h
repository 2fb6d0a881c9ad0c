#pragma once

#include "RealPlayCtrl/Engine/private/EngineContext.h"
#include "RealPlayCtrl/Engine/private/SplitTrack/SplitStore.h"
#include "kalp/DMutex.h"

#include <functional>
#include <map>

namespace LiveEngine {

class FisheyeOverlay;

/// The split-track cells of one engine: starting a mode, choosing and moving regions, painting their guide lines and
/// following tracked targets. GUI thread, but for `RecvUpdateTrackSplit`, which the draw component calls on its own.
class SplitTracking
{
public:
    /// `wake` is called, on any thread, when a report waits and the updates have gone idle.
    SplitTracking(EngineContext& context, const FisheyeOverlay& fisheyeOverlay, std::function<void()> wake);

    Split::SplitStore& Store() { return m_store; }

    /// Reads the file, keeping the regions that tracking moves where they are.
    bool ReadSplitInfoFromXML();

    void StartSplitMode(int cell, int mode);
    int GetCurrentRetSplitWndId(int cell, int mode, int x, int y);
    bool SetCurrentWndToControl(int cell, int mode, int region);
    bool ControlSplitMove(int cell, int mode, int region, int direction, int steps, int x, int y);
    bool PaintSplitLines(int cell, int mode, int selected, bool show);
    void OnWriteSplitModeStatus(int cell, int mode);
    void SetEPTZLinkStatus(int cell, bool on);
    /// Follows two cells that have changed places.
    void ExchangeCells(int a, int b);

    /// Any thread. Replaces the cell's report that has not been applied yet.
    void RecvUpdateTrackSplit(std::map<int, tagRECT> targets, int cell);
    /// Applies the waiting reports. False once none is left, so the caller can rest.
    bool DealUpdateTrackSplit();

private:
    /// The cell's picture size, if the render component has one.
    std::optional<QSize> PictureSize(int port) const;
    std::optional<QSize> CellSize(int cell) const;
    void HandOn(int port, int mode, const Split::Regions& regions, QSize picture) const;
    /// Applies one report; false leaves the cell as it was.
    bool ApplyTrackReport(int cell, const std::map<int, tagRECT>& targets);
    void InstallTrackCallback(int cell, const Play_Wnd_Info& record);

    EngineContext& m_context;
    const FisheyeOverlay& m_fisheyeOverlay;
    Split::SplitStore m_store;
    Split::Region m_rcCurCtrlRegion; ///< The region under control, as it was when it was taken.

    std::function<void()> m_wake;
    mutable kalp::DMutex m_mutexUpdateTrackSplit;
    std::map<int, std::map<int, tagRECT>> m_mapUpdateTrackSplit;
    bool m_bDealingTrackSplit = false;
};

} // namespace LiveEngine
