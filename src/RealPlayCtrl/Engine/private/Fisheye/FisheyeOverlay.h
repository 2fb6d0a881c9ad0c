#pragma once

#include "KWX/Overlay.h"
#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeGeometry.h"

namespace LiveEngine {

struct EngineContext;

/// The cell's picture in logical pixels; empty without a grid.
Fisheye::Picture FisheyePictureOf(const EngineContext& context, int cell, Fisheye_DisplayMode mode);
/// The selected cell; -1 if there is none.
int SelectedCell(const EngineContext& context);

/// The guide lines over a fisheye cell: outlines, dividers, and where each sub-view looks. It remembers the last
/// ones, to tell which sub-view a point belongs to.
class FisheyeOverlay
{
public:
    /// One sub-view's share of the lines. They are drawn together, once line `lineCount` has come.
    struct SubViewLine
    {
        Fisheye_NewSelWndIdx subView;
        const short (*curve)[2];
        QPoint mark;
        int lineNo; ///< From 1.
        int lineCount;
    };

    explicit FisheyeOverlay(EngineContext& context);

    void SetCurrentSubView(Fisheye_NewSelWndIdx subView) { m_curFishWndIdx = subView; }
    /// The position of the sub-view that the pointer in the source pane leads to.
    void SetPointedPosition(int position) { m_pointToFishEndIdx = position; }

    void Paint(int cell, Fisheye_DisplayMode mode, const SubViewLine& line, bool show);
    void Clear(int cell) const;
    void SetVisible(int cell, bool visible) const;
    /// Sets the cell's scale mode and hides its lines, which the old scale placed; false for a cell outside the grid.
    bool SwitchScale(int cell, int scale) const;

    // The separate fisheye window
    void ShowSecondRegion(int port, quint64 window, const QRect& region, const FishWndCurves curves, int emphasised,
                          bool show);
    void CopyStoredCurves(FishWndCurves out) const;
    bool HitStoredCurve(QSize window, QPoint point, int& index) const;

    /// Whether a point of the source pane belongs to a sub-view. A single painted curve always hits, and leaves
    /// `position` as it is.
    bool HitSubView(int cell, Fisheye_FitMode installMode, Fisheye_DisplayMode mode, QPoint point, int& position) const;

private:
    quint32 ColourOf(Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView) const;
    void StoreCurve(Fisheye_DisplayMode mode, const SubViewLine& line);
    void AddFrames(std::vector<OverlayLineItem>& items, const Fisheye::Picture& picture, quint32 outlineColour) const;
    bool HitPaintedCurve(Fisheye_DisplayMode mode, QPoint point, int& position) const;

    EngineContext& m_context;
    Fisheye_NewSelWndIdx m_curFishWndIdx = FishWnd_None;
    int m_pointToFishEndIdx = 0;
    std::vector<OverlayLineItem> m_pendingFishLines;
    std::vector<Fisheye::Line> m_lastFishCurves;
    FishWndCurves m_fishWndDrawLine;
    int m_secondRegionPort;
};

} // namespace LiveEngine
