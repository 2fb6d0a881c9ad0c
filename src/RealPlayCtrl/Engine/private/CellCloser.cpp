#include "RealPlayCtrl/Engine/private/CellCloser.h"

#include "Common/DeviceLookup.h"
#include "KWX/Playback.h"
#include "KWX/Query.h"
#include "KWX/RealStream.h"
#include "KWX/TalkStream.h"
#include "RealPlayCtrl/Engine/private/CameraIds.h"
#include "RealPlayCtrl/Engine/private/CellPorts.h"
#include "RealPlayCtrl/Engine/private/EmapCells.h"
#include "RealPlayCtrl/Engine/private/InstantReplay.h"
#include "RealPlayCtrl/Engine/private/OpenFailures.h"
#include "RealPlayCtrl/Engine/private/TalkSessions.h"
#include "System/qsystem.h"
#include "kalp/Log.h"

namespace LiveEngine {

namespace {

enum Step : unsigned
{
    OwnSound = 1 << 0,
    AnySound = 1 << 1,
    UnbindFisheye = 1 << 2,
    ForgetFisheyeModes = 1 << 3,
    UndoFisheyeScale = 1 << 4,
    TellOwner = 1 << 5,
    TellListeners = 1 << 6,
    ClearDrawingAids = 1 << 7,
    KeepPlayingText = 1 << 8,
    KeepCamera = 1 << 9 ///< The cell ends as failed, not idle.
};

constexpr unsigned kByCell =
    OwnSound | UnbindFisheye | ForgetFisheyeModes | UndoFisheyeScale | TellOwner | TellListeners | ClearDrawingAids;
constexpr unsigned kByStream = UnbindFisheye | TellOwner | TellListeners | ClearDrawingAids;
constexpr unsigned kAllCells = AnySound | ForgetFisheyeModes | TellOwner | TellListeners;
constexpr unsigned kByDevice = KeepCamera | TellOwner | ClearDrawingAids;
constexpr unsigned kByChannel = KeepCamera | ClearDrawingAids;

constexpr int kFillByDefault = 1;

bool LendsFisheyePicture(const Play_Wnd_Info& record)
{
    return record.nFisheyeDisplayMode >= FishMode_SideBySide && record.nFisheyeDisplayMode <= FishMode_PanoramaQuad;
}

/// A lost device and the end of a replay have already logged the stop of a cell that they left without a session.
bool IsStopLogged(const Play_Wnd_Info& record)
{
    return record.nSessionId < 0 && (record.nPlayState == PlayState::Failed || record.nInstantReplay);
}

QString DeviceExceptionText()
{
    return QCoreApplication::translate("QRealPlayFunction", "Device exception!");
}

QString DeviceOfflineText(qint64 deviceId)
{
    if (const auto device = Ambrel::FindDevice(deviceId))
        return QString::fromStdString(device->name) + ' ' +
               QCoreApplication::translate("QRealPlayFunction", "Device offline!");
    KALP_LOG(Error, "Get device failed!");
    return DeviceExceptionText();
}

} // namespace

CellCloser::CellCloser(EngineContext& context, OpenFailures& failures, TalkSessions& talks, InstantReplay& replay,
                       std::function<void(int cell)> closeMap)
    : m_context(context)
    , m_failures(failures)
    , m_talks(talks)
    , m_replay(replay)
    , m_closeMap(std::move(closeMap))
{}

int CellCloser::CloseCell(int cell, bool clearText)
{
    const auto record = m_context.records.Find(cell);
    // A map needs no component, neither to open nor to close.
    if (!CanClose() && !(record && record->nPlayState == PlayState::Emap))
        return PlayError::Unavailable;
    if (!record)
        return ResultCode::Failed;
    m_failures.Forget(cell, *record);
    Close(cell, clearText ? kByCell : kByCell | KeepPlayingText);
    return ResultCode::Ok;
}

int CellCloser::CloseStream(const char* cameraId, int streamType)
{
    if (!CanClose() || !cameraId)
        return PlayError::Unavailable;
    const std::string camera = cameraId;
    m_failures.ForgetStream(camera, streamType);
    const auto showsIt = [&](const Play_Wnd_Info& record) { return ShowsStream(record, camera, streamType); };
    for (const int cell : m_context.records.CellsWhere(showsIt))
        Close(cell, kByStream);
    return ResultCode::Ok;
}

int CellCloser::CloseAll()
{
    if (!CanClose())
        return PlayError::Unavailable;
    m_context.grid->ShowBtnDlg(false, -1);
    emit m_context.events.sgnCloseFishWndBindStream();
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        const Play_Wnd_Info record = *m_context.records.Find(cell);
        if (record.strCameraID.empty() && record.nPlayState != PlayState::Emap)
            ResetUnusedCell(cell);
        else
            Close(cell, kAllCells);
    }
    m_failures.Clear();
    return ResultCode::Ok;
}

int CellCloser::CloseDevice(const char* deviceId, Video_Reopen_Mode_e mode)
{
    if (!CanClose() || !deviceId)
        return PlayError::Unavailable;
    const qint64 device = QByteArray(deviceId).toLongLong();
    const auto showsIt = [&](const Play_Wnd_Info& record) { return IsCameraOfDevice(record.strCameraID, deviceId); };
    for (const int cell : m_context.records.CellsWhere(showsIt))
        Close(cell, kByDevice, mode == Reopen_WhenOnline ? DeviceOfflineText(device) : DeviceExceptionText(), mode);
    return ResultCode::Ok;
}

int CellCloser::CloseChannel(int deviceId, int channel, Video_Reopen_Mode_e mode)
{
    if (!CanClose())
        return PlayError::Unavailable;
    const auto showsIt = [&](const Play_Wnd_Info& record) {
        const auto camera = ParseCameraId(record.strCameraID);
        return camera && camera->deviceId == deviceId && camera->channel == channel;
    };
    for (const int cell : m_context.records.CellsWhere(showsIt))
        Close(cell, kByChannel, DeviceExceptionText(), mode);
    return ResultCode::Ok;
}

void CellCloser::ReleaseAll()
{
    const auto inUse = [](const Play_Wnd_Info& record) {
        return record.nPlayState != PlayState::Idle || record.nTalkPort > 0;
    };
    for (const int cell : m_context.records.CellsWhere(inUse)) {
        Release(cell, *m_context.records.Find(cell));
        m_context.records.Update(cell, std::mem_fn(&Play_Wnd_Info::Clear));
    }
    m_failures.Clear();
}

bool CellCloser::CanClose() const
{
    return m_context.stream && m_context.render && m_context.grid;
}

void CellCloser::Close(int cell, Steps steps, const QString& text, Video_Reopen_Mode_e mode)
{
    if ((steps & UnbindFisheye) && LendsFisheyePicture(*m_context.records.Find(cell)))
        emit m_context.events.sgnCloseFishWndBindStream();

    const Play_Wnd_Info closed = *m_context.records.Find(cell);
    const bool wasMap = closed.nPlayState == PlayState::Emap;
    if (!wasMap)
        CloseSound(closed, steps);
    Release(cell, closed);
    m_context.records.Update(cell, [&](Play_Wnd_Info& record) {
        if (steps & KeepCamera) {
            record.nPlayState = PlayState::Failed;
            record.nReOpenMode = mode;
        } else {
            record.Clear();
        }
        if (steps & ForgetFisheyeModes)
            record.nFisheyeFitMode = record.nFisheyeDisplayMode = Play_Wnd_Info::kNoFisheyeMode;
    });
    if (wasMap || !m_context.grid)
        return;
    ResetLooks(cell, closed, steps, text);

    // Last, because those who hear it may use the cell again at once.
    if ((steps & TellOwner) && m_context.draw)
        emit m_context.events.sgnCloseVideoNotify(cell, closed.nDevType, closed.strCameraID);
    if ((steps & TellListeners) && m_context.grid)
        m_context.grid->PassRealStreamResult(closed.strCameraID.c_str(), StreamOutcome::Closed);
}

void CellCloser::Release(int cell, const Play_Wnd_Info& record)
{
    m_talks.End(cell);
    m_closeMap(cell);
    ReleaseVideo(m_context, cell);
    m_replay.Forget(cell);
    if (!IsStopLogged(record))
        LogOperation(KWX::CLIENTLOG_STOP_PLAY, record.strCameraID);
}

void CellCloser::CloseSound(const Play_Wnd_Info& record, Steps steps)
{
    KWX::IRenderComponent* render = g_ModuleManager.pRenderModule;
    int port = Play_Wnd_Info::kNoPort;
    if (!render || render->GetOpenAudioPort(&port) != KWX::kOk || port <= 0)
        return;
    if ((steps & AnySound) || ((steps & OwnSound) && port == record.nPort))
        render->CloseSound(port, 0);
}

void CellCloser::ResetLooks(int cell, const Play_Wnd_Info& closed, Steps steps, const QString& text)
{
    QVideoPlayDlg& grid = *m_context.grid;
    if (closed.nScaleMode == QVideoWindow::Scale_Original &&
        QSystem::GetInstance()->m_SystemSetting.m_iDefaultVideoScale == kFillByDefault)
        grid.SetWndScale(cell, QVideoWindow::Scale_Fill);
    if ((steps & UndoFisheyeScale) && closed.nFisheyeOpen)
        grid.SetWndScale(cell, QVideoWindow::Scale_Original);

    if (!(steps & KeepPlayingText) || closed.nPlayState != PlayState::Playing)
        grid.OutPutWndText(cell, text, true);
    grid.SetPaintRegionEnable(cell, false, false);
    grid.SetPaintRegionEnable_NOPTZ(cell, false);
    if (steps & ClearDrawingAids) {
        grid.setDrawLineZoom(cell, false);
        grid.setDrawLineFish(cell, FishMode_None);
    }
    grid.SetWndUpdatesEnabled(cell, true);
    grid.ShowInstantReplayControl(cell, false);

    QVideoWindow::Video_Scale_e scale = QVideoWindow::Scale_Fill;
    grid.GetWndScale(cell, scale);
    if (scale == QVideoWindow::Scale_Original) {
        // Only a change of scale makes the grid drop the shape of the last picture.
        grid.SetWndScale(cell, QVideoWindow::Scale_Fill);
        grid.SetWndScale(cell, QVideoWindow::Scale_Original);
    }
}

void CellCloser::ResetUnusedCell(int cell)
{
    m_talks.End(cell);
    m_context.records.Update(cell, std::mem_fn(&Play_Wnd_Info::Clear));
    if (QVideoPlayDlg* grid = m_context.grid) {
        grid->OutPutWndText(cell, {}, true);
        grid->SetPaintRegionEnable(cell, false, false);
        grid->SetPaintRegionEnable_NOPTZ(cell, false);
        grid->SetWndUpdatesEnabled(cell, true);
        grid->PassRealStreamResult("", StreamOutcome::Closed);
    }
}

} // namespace LiveEngine
