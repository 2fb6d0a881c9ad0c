/*
 * Wires the overlay drawing component into a cell's render port when live view opens, when a
 * replay starts and when live view returns, and afterwards passes it rules, alarms, pictures and
 * sizes. A table of device types decides on which of these occasions a port is wired at all. The
 * hook-up methods take port, window and camera from the record they are given, while the methods
 * that feed a cell read its port from the shared record table. Every hook-up opens drawing on the
 * port before its other calls for that port.
 */
#include "RealPlayCtrl/Engine/private/IvsOverlays.h"

#include "Common/Paths.h"
#include "JorvSdk/IJORVSDKIntelligent.h"
#include "KWX/Playback.h"
#include "KWX/Query.h"
#include "KWX/RealStream.h"
#include "KWX/TalkStream.h"
#include "RealPlayCtrl/Engine/private/CellPorts.h"
#include "RealPlayCtrl/Engine/private/ScreenFactor.h"
#include "System/qsystem.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/IniFile.h"
#include "ULVOLogic/DeviceTypes.h"

namespace LiveEngine {

namespace {

/// When the devices of a type get overlays.
enum Occasion : unsigned
{
    Live = 1 << 0,
    PlainLive = 1 << 1, ///< Drawing only: no analysis, fisheye or crowd map.
    Replay = 1 << 2,
    AfterReplay = 1 << 3
};

constexpr struct
{
    int deviceType;
    unsigned occasions;
} kOverlaidDevices[] = {
    {DeviceType::Camera, Live | Replay | AfterReplay},
    {DeviceType::DigitalRecorder, Live | Replay | AfterReplay},
    {DeviceType::NetworkRecorder, Live | Replay | AfterReplay},
    {DeviceType::StorageServer, Live | Replay | AfterReplay},
    {DeviceType::IntelligentServer, Live | Replay | AfterReplay},
    {DeviceType::IndoorMonitor, Live | Replay | AfterReplay},
    {DeviceType::VideoEncoder, Live | AfterReplay},
    {DeviceType::ThermalCamera, Live},
    {DeviceType::TrafficCamera, Live},
    {DeviceType::DoorStation, PlainLive},
    {DeviceType::AccessController, PlainLive},
};

constexpr const char* kMarkerPictures[] = {"free1.png",   "free2.png",   "free3.png",
                                           "active1.png", "active2.png", "active3.png"};

// For a video encoder the row holds `Live | AfterReplay`, which is 1 + 8 = 9. Asking about
// `Replay`, which is 4, gives 9 & 4 = 0, so its replays stay without overlays. A type without a
// row gets none on any occasion.
bool IsOverlaid(const Play_Wnd_Info& record, Occasion occasion)
{
    return std::any_of(std::begin(kOverlaidDevices), std::end(kOverlaidDevices), [&](const auto& row) {
        return row.deviceType == record.nDevType && (row.occasions & occasion);
    });
}

int ReadPosInfoColour()
{
    const UICommonMdl::CIniFile settings(QGetUserConfDirPath() + "/Settings.ini");
    // The setting is hexadecimal text, so "FF00" becomes 65280. Text that is no such number gives
    // 0, because `toUInt` returns 0 when it fails.
    return int(settings.ReadValue("POSInfoColorConfig", "POSInformationColor").toString().toUInt(nullptr, 16));
}

/// The part of a cell's surface that shows the whole picture.
QSize PanoramaSize(int splitMode, const QSize& surface)
{
    // Multiplying before dividing keeps the rounding loss small: in 1+5 a width of 101 gives 202 /
    // 3 = 67, where 2 * (101 / 3) would give 66.
    switch (splitMode) {
    case SplitMode_1Plus3:
        return {surface.width() / 2, surface.height() / 2};
    case SplitMode_1Plus5:
        return {2 * surface.width() / 3, 2 * surface.height() / 3};
    case SplitMode_1Plus1UD:
    case SplitMode_1Plus3UD:
        return {surface.width(), 2 * surface.height() / 3};
    default:
        return surface;
    }
}

} // namespace

IvsOverlays::IvsOverlays(EngineContext& context)
    : m_context(context)
    , m_nPOSInfoColor(ReadPosInfoColour())
{}

void IvsOverlays::HookUpLive(int cell, const Play_Wnd_Info& record, bool drawOnFrames, bool getRules)
{
    if (!m_context.draw)
        return;
    KWX::IIvsDrawComponent& draw = *m_context.draw;
    KWX::IRenderComponent& render = *m_context.render;
    const int port = record.nPort;
    if (IsOverlaid(record, Live)) {
        // Goes out before drawing is opened on the port, so a directly connected slot cannot count
        // on the port's drawing yet.
        emit m_context.events.sgnOpenVideoNotify(cell, record.strCameraID, record.nDevType);
        draw.OpenDraw(port, record.hWnd, render.GetRenderHandle(port), 0);
        draw.SetPOSInfoColor(port, m_nPOSInfoColor);
        draw.SetCrowdCallBack(port, m_context.callbacks.crowd, cell, m_context.callbackUser);
        draw.EnableLineDraw(port, false);
        draw.SetLanguage(port, qUtf8Printable(QSystem::GetInstance()->m_stProductSettings.m_strLanguageCode));
        render.SetOverlayDrawer(port, draw.GetDrawer(), &draw);
        render.EnableOverlay(port);
        SetMarkerPictures(port);
        if (drawOnFrames)
            render.SetOverlayDrawFunc(port, draw.GetDrawFunc(), draw.GetPortUserData(port));
        render.SetFisheyeStreamCallback(port, m_context.callbacks.fisheyeStream, m_context.callbackUser);
        render.SetFirstIFrameCallback(port, m_context.callbacks.firstIFrame, m_context.callbackUser);
        if (getRules && m_context.intelligent)
            m_context.intelligent->GetRuleInfo(record.strCameraID.c_str(), record.nSessionId);
    } else if (IsOverlaid(record, PlainLive)) {
        // The plain set leaves out the signal, the language, the text colour, the marker pictures
        // and the rule request, but still reports the first I-frame.
        draw.OpenDraw(port, record.hWnd, render.GetRenderHandle(port), 0);
        render.SetOverlayDrawer(port, draw.GetDrawer(), &draw);
        if (drawOnFrames)
            render.SetOverlayDrawFunc(port, draw.GetDrawFunc(), draw.GetPortUserData(port));
        render.EnableOverlay(port);
        render.SetFirstIFrameCallback(port, m_context.callbacks.firstIFrame, m_context.callbackUser);
    }
}

// Sets up less than `HookUpLive`: no language, text colour, marker pictures, first I-frame
// callback or rule request. The draw function is set without a condition, where live view leaves
// that to `drawOnFrames`.
void IvsOverlays::HookUpAfterReplay(int cell, const Play_Wnd_Info& record)
{
    if (!m_context.draw || !IsOverlaid(record, AfterReplay))
        return;
    KWX::IIvsDrawComponent& draw = *m_context.draw;
    KWX::IRenderComponent& render = *m_context.render;
    const int port = record.nPort;
    emit m_context.events.sgnOpenVideoNotify(cell, record.strCameraID, record.nDevType);
    draw.OpenDraw(port, record.hWnd, render.GetRenderHandle(port), 0);
    draw.SetCrowdCallBack(port, m_context.callbacks.crowd, cell, m_context.callbackUser);
    draw.EnableLineDraw(port, false);
    render.SetOverlayDrawer(port, draw.GetDrawer(), &draw);
    render.EnableOverlay(port);
    render.SetFisheyeStreamCallback(port, m_context.callbacks.fisheyeStream, m_context.callbackUser);
    render.SetOverlayDrawFunc(port, draw.GetDrawFunc(), draw.GetPortUserData(port));
}

// Takes no cell because it emits no signal and registers no crowd callback, the two uses of the
// cell number in the other hook-ups.
void IvsOverlays::HookUpReplay(const Play_Wnd_Info& record)
{
    if (!m_context.draw || !IsOverlaid(record, Replay))
        return;
    KWX::IIvsDrawComponent& draw = *m_context.draw;
    KWX::IRenderComponent& render = *m_context.render;
    const int port = record.nPort;
    draw.OpenDraw(port, record.hWnd, render.GetRenderHandle(port), 0);
    render.SetOverlayDrawFunc(port, draw.GetDrawFunc(), draw.GetPortUserData(port));
    render.SetOverlayDrawer(port, draw.GetDrawer(), &draw);
    render.EnableOverlay(port);
}

int IvsOverlays::Show(int cell, KWX::DrawType type, bool Play_Wnd_Info::*flag, int show)
{
    // Storing the flag doubles as the check of the cell, as `Set` is false outside the grid. The
    // component is tested first, so without it the flag stays as it was.
    if (!m_context.draw || !m_context.records.Set(cell, flag, show != 0))
        return ResultCode::Failed;
    m_context.draw->EnableDrawType(m_context.records.PortOf(cell), type, show);
    return ResultCode::Ok;
}

void IvsOverlays::InputRules(int session, const std::string& rules)
{
    // Sessions of replaying cells do not match, nor do negative ones, and rules for a session that
    // no cell shows are dropped. The call is qualified because this method hides the free function
    // of the same name.
    if (const auto cell = m_context.records.CellOfLiveSession(session))
        LiveEngine::InputRules(m_context, m_context.records.PortOf(*cell), rules.data(), int(rules.size()));
}

int IvsOverlays::InputAlarm(const char* cameraId, int value, const char* data, int length)
{
    if (!m_context.draw || !cameraId)
        return ResultCode::Failed;
    // The list is a copy, so the record lock is not held during the component calls. A camera
    // shown in no cell still ends in `Ok`.
    for (const int cell : m_context.records.CellsOfCamera(cameraId))
        m_context.draw->InputAlarmData(m_context.records.PortOf(cell), value, data, length);
    return ResultCode::Ok;
}

void IvsOverlays::SetMarkerPictures(int port)
{
    if (!m_context.draw || port < 0)
        return;
    // No separator is added after the skin path, so it has to end in one.
    const std::string folder = UICommonMdl::CommonFun::GetSkinPath("Ambrel", {}).toStdString();
    std::vector<std::string> paths;
    for (const char* picture : kMarkerPictures)
        paths.push_back(folder + "RealPlayCtrl/fishlink/" + picture);
    m_context.draw->SetPicturePaths(port, paths);
}

void IvsOverlays::FollowCellSize(int cell)
{
    const auto record = m_context.records.Find(cell);
    if (!m_context.draw || !m_context.grid || !record || record->nPort <= 0)
        return;
    QRect surface;
    m_context.grid->GetVideoPlayRect(cell, surface);
    // The window size stays in the grid's units, while the draw region is scaled to device pixels.
    // For 1+3 on 800 x 600 with a factor of 2, the window is 800 x 600 and the region 400 x 300
    // times 2, again 800 x 600.
    m_context.draw->SetWindowSize(record->nPort, surface.width(), surface.height());
    const QSize region = PanoramaSize(record->nSplitMode, surface.size()) * ScreenFactor();
    m_context.draw->SetDrawRegion(record->nPort, {0, 0, region.width(), region.height()}, true);
}

} // namespace LiveEngine
