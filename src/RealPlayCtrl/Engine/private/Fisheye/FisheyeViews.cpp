#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeViews.h"

#include "Common/ModuleManager.h"
#include "KWX/Playback.h"
#include "KWX/Query.h"
#include "KWX/RealStream.h"
#include "KWX/TalkStream.h"
#include "RealPlayCtrl/Engine/DisplayZoom.h"
#include "RealPlayCtrl/Engine/private/CellPorts.h"
#include "RealPlayCtrl/Engine/private/EngineContext.h"
#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeOverlay.h"

namespace LiveEngine {

using namespace Fisheye;

namespace {

// The PTZ operations that do not go to the sub-view they were asked for.
constexpr int kAllViewsCode = 8;
constexpr int kFirstPointLineCode = 19;
constexpr int kLastPointLineCode = 22;

constexpr int kFullScale = 0;

} // namespace

FisheyeViews::FisheyeViews(EngineContext& context, FisheyeOverlay& overlay)
    : m_context(context)
    , m_overlay(overlay)
{}

int FisheyeViews::Close(int port) const
{
    if (!m_context.render)
        return PlayError::Unavailable;
    if (m_context.draw)
        m_context.draw->EnablePictureDraw(port, false);
    return m_context.render->CloseFisheye(port);
}

bool FisheyeViews::SwitchControl(int cell, bool on) const
{
    const std::optional<Play_Wnd_Info> record = m_context.records.Find(cell);
    if (!record || record->nPlayState != PlayState::Playing)
        return false;
    if (on)
        m_context.zoom.CancelZoomWnd(record->hWnd, true);
    m_context.records.Set(cell, &Play_Wnd_Info::nFisheyeOpen, on);
    m_overlay.SwitchScale(cell, kFullScale);
    return true;
}

void FisheyeViews::Apply(int cell, int installMode, int displayMode)
{
    const std::optional<Play_Wnd_Info> record = m_context.records.Find(cell);
    if (!record || !m_context.render || !m_context.grid)
        return;
    ReadInitialViews();
    const FisheyeInitModeInfo views = m_initialViews.Find(installMode, record->strCameraID, displayMode);

    QRect area = m_context.grid->GetScreenWndRect();
    if (area.isEmpty())
        m_context.grid->GetVideoWndRect(cell, area);
    m_context.render->SetFisheyeParams(record->nPort, installMode, displayMode, area.width(), area.height(), &views);
    m_overlay.Clear(cell);
    EnablePictureDraw(m_context, cell, false);
}

int FisheyeViews::Refresh(int cell, Fisheye_FitMode installMode, Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView,
                          int lineNo, int lineCount, KWX::FisheyeView& view)
{
    if (!m_context.render || !m_context.grid)
        return PlayError::Unavailable;
    const std::optional<Play_Wnd_Info> record = m_context.records.Find(cell);
    if (!record)
        return ResultCode::Failed;
    if (!m_context.render->GetFisheyeState(record->nPort))
        m_overlay.Clear(cell);

    const int position = ConvertFishIdxToInt(subView);
    QRect area;
    m_context.grid->GetVideoWndRect(cell, area);
    ClearCurve(view.curve);
    const int result = m_context.render->GetFisheyeParams(
        record->nPort, {installMode, mode, position, SetCurrentInputType(mode, position), area.width(), area.height()},
        &view);

    if (result == KWX::kDone || mode == FishMode_DoublePanorama) {
        UpdateSplicePoint(cell, mode, view);
        if (GetPaintEnabledStatus(subView))
            m_overlay.Paint(cell, mode, {subView, view.curve, {view.x, view.y}, lineNo, lineCount}, true);
    }
    if (result == KWX::kDone)
        m_initialViews.Record(installMode, record->strCameraID, mode, position, view);
    return result;
}

void FisheyeViews::Steer(int port, int code, Fisheye_NewSelWndIdx subView, Fisheye_DisplayMode mode, int step)
{
    if (!m_context.render || (subView == FishWnd_None && mode != FishMode_Panorama))
        return;
    const int position = ConvertFishIdxToInt(subView);
    const QPoint point = GetVideoMovePoint(mode, position);
    const auto steer = [&](int target) {
        m_context.render->ControlFisheye(port, code, mode, target, step, point.x(), point.y());
    };

    if (code == kAllViewsCode) {
        for (int target = 0; target < InfoOf(mode).subViewCount; ++target)
            steer(target);
    } else {
        steer(code >= kFirstPointLineCode && code <= kLastPointLineCode ? m_controls.m_pointLineSelIndex : position);
    }
    m_initialViews.WriteFisheyeInitInfoToXML();
}

QPoint FisheyeViews::MapToSource(int cell, Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView, QPoint point) const
{
    KWX::IRenderComponent* hostRender = g_ModuleManager.pRenderModule;
    if (!IsGridCell(cell) || !m_context.render || !hostRender)
        return kNoPoint;
    const int port = m_context.records.PortOf(cell);
    const Picture picture = FisheyePictureOf(m_context, cell, mode);

    if (ShowsCircle(mode, subView)) {
        KWX::FisheyeCircle circle;
        hostRender->GetFisheyeCircleInfo(port, &circle);
        return CircleToSource(picture, subView, point, circle).value_or(kNoPoint);
    }

    const std::optional<QPoint> units = ToSubViewUnits(picture, subView, point);
    QPoint source;
    if (!units || m_context.render->MapFisheyePointToSource(port, ConvertFishIdxToInt(subView), units->x(), units->y(),
                                                            &source.rx(), &source.ry()) != KWX::kDone)
        return kNoPoint;
    return source;
}

void FisheyeViews::UpdateSplicePoint(int cell, Fisheye_DisplayMode mode, const KWX::FisheyeView& view) const
{
    const Splice splice = InfoOf(mode).splice;
    if (splice == Splice::Fixed || !view.totalWidth || !view.totalHeight || !view.paneWidth || !view.paneHeight)
        return;
    m_context.grid->SetFisheyeSplicePoint(cell, mode,
                                          splice == Splice::ByWidth ? float(view.paneWidth) / view.totalWidth
                                                                    : float(view.paneHeight) / view.totalHeight);
}

QPoint FisheyeViews::GetVideoMovePoint(Fisheye_DisplayMode mode, int position)
{
    m_controls.m_lastBeforeClickedPoint = m_controls.m_lastClickedPoint;
    const Picture picture = FisheyePictureOf(m_context, SelectedCell(m_context), mode);
    return ToSteeringUnits(picture, position, m_controls.m_lastClickedPoint, m_controls.m_fishWndRect.size())
        .value_or(QPoint());
}

} // namespace LiveEngine
