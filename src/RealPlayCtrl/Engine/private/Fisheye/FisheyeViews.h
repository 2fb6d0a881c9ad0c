#pragma once

#include "RealPlayCtrl/Engine/private/Fisheye/InitialViews.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"

#include <QRect>

namespace LiveEngine {

struct EngineContext;
class FisheyeOverlay;

/// Steers the sub-views that the render component makes of a fisheye picture, and brings them back to where they
/// last looked.
class FisheyeViews
{
public:
    /// What the controls tell of the user's pointer and of the separate fisheye window.
    struct Controls
    {
        QPoint m_lastClickedPoint;
        QPoint m_lastBeforeClickedPoint;
        int m_pointLineSelIndex = 0; ///< The position of the sub-view whose curve is selected.
        QRect m_fishWndRect;
        std::string m_fishWndBindCameraID;
    };

    FisheyeViews(EngineContext& context, FisheyeOverlay& overlay);

    Controls& State() { return m_controls; }
    void ReadInitialViews() { m_initialViews.ReadFisheyeInitInfoFromXML(); }

    int Close(int port) const;
    /// False unless the cell plays.
    bool SwitchControl(int cell, bool on) const;
    /// Sets the cell's modes, with the views that are stored for its camera.
    void Apply(int cell, int installMode, int displayMode);
    /// Asks for a sub-view, paints its lines and notes its view. Gives the render component's result.
    int Refresh(int cell, Fisheye_FitMode installMode, Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView,
                int lineNo, int lineCount, KWX::FisheyeView& view);
    /// Relays a PTZ operation, and saves the views noted so far.
    void Steer(int port, int code, Fisheye_NewSelWndIdx subView, Fisheye_DisplayMode mode, int step);
    /// A point of a sub-view in pixels of the source picture; (-1, -1) if it shows none.
    QPoint MapToSource(int cell, Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView, QPoint point) const;

private:
    void UpdateSplicePoint(int cell, Fisheye_DisplayMode mode, const KWX::FisheyeView& view) const;
    QPoint GetVideoMovePoint(Fisheye_DisplayMode mode, int position);

    EngineContext& m_context;
    FisheyeOverlay& m_overlay;
    Fisheye::InitialViews m_initialViews;
    Controls m_controls;
};

} // namespace LiveEngine
