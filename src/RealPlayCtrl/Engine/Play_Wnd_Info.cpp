/*
 * Resets a cell's record by swapping in a fresh one and copying back what outlives the stream.
 */
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"

#include <utility>

void Play_Wnd_Info::Clear()
{
    const Play_Wnd_Info old = std::exchange(*this, {});
    // A fresh record has true here, so a cleared one differs from it.
    bReserved = false;
    nStreamParam1 = old.nStreamParam1;
    nStreamParam2 = old.nStreamParam2;
    nWndIndex = old.nWndIndex;
    bTrackSplitSupport = old.bTrackSplitSupport;
    bEPTZLink = old.bEPTZLink;
    nScaleMode = old.nScaleMode;
    nFisheyeFitMode = old.nFisheyeFitMode;
    nFisheyeDisplayMode = old.nFisheyeDisplayMode;
    nReserved3 = old.nReserved3;
    nZoomArg2 = old.nZoomArg2;
    nZoomArg3 = old.nZoomArg3;
    pEmapView = old.pEmapView;
}
