#pragma once

#include "RealPlayCtrl/Engine/private/EngineContext.h"

namespace LiveEngine {

/// Hooks the overlay component into the ports of cells, and feeds and switches what it draws there.
/// Without that component nothing happens, and an `int` result is -1.
class IvsOverlays
{
public:
    explicit IvsOverlays(EngineContext& context);

    // Each for the record of a cell that has just got its port, before the record is stored. The calls keep the
    // order that the components were given them in, which differs by occasion. The first two may emit
    // `sgnOpenVideoNotify`.
    void HookUpLive(int cell, const Play_Wnd_Info& record, bool drawOnFrames, bool getRules);
    void HookUpAfterReplay(int cell, const Play_Wnd_Info& record);
    void HookUpReplay(const Play_Wnd_Info& record);

    int Show(int cell, KWX::DrawType type, bool Play_Wnd_Info::*flag, int show);
    void InputRules(int session, const std::string& rules);
    int InputAlarm(const char* cameraId, int value, const char* data, int length);
    void SetMarkerPictures(int port);
    /// Tells the component where the cell's whole picture now lies.
    void FollowCellSize(int cell);

private:
    EngineContext& m_context;
    int m_nPOSInfoColor;
};

} // namespace LiveEngine
