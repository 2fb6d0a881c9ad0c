/*
 * Carries out requests on the cells of a live-view grid by driving the engine and the grid
 * together. A video request is resolved to a cell and its window, the camera id is checked for
 * length and rights, and then the engine opens the stream; a failure is written into the cell.
 * Cell state is held by the engine: Record fetches a copy, so a changed copy has to be handed back
 * with SetWndInfoMapByhWndIndex. For the button bar, EnterCell picks and installs a button set,
 * and CheckCell then enables and checks its buttons from the record.
 */
#include "RealPlayCtrl/Controls/LiveViewCore.h"

#include "RealPlayCtrl/Controls/private/CellButtonSets.h"

#include "Common/ClientLogCtrl.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Common/qcommon.h"
#include "RealPlayCtrl/Engine/MonitorPlayback.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "System/qsystem.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/Rights.h"
#include "VeskPluginAPI/SplitRecords.h"
#include "kalp/Log.h"

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <cstring>
#include <iterator>

namespace LiveControls {

namespace {

using namespace CellButton;

/// Device types whose talk is the first of the two talk kinds.
bool TalksFirstKind(int deviceType)
{
    return deviceType == DeviceType::Camera || deviceType == DeviceType::TrafficCamera;
}

/// Rows and columns of a square layout, or 0.
int SquareSide(int cells)
{
    // Nine cells give 3 and six give 0. A single cell also gives 0, so the row moves do nothing
    // there.
    for (const int side : {2, 3, 4, 5, 6, 7, 8})
        if (side * side == cells)
            return side;
    return 0;
}

// With six or eight cells shown, ExchangeCells gives cell 0 the main stream and the cell it
// changed places with the assist stream.
constexpr int kLargeCellLayouts[] = {6, 8};
constexpr int kLargeCell = 0;
constexpr int kMainStream = 1;
constexpr int kAssistStream = 2;
constexpr int kZoomMarkBit = 16;
constexpr int kScaleFill = 1;
constexpr int kScaleOriginal = 0;

} // namespace

// No QObject parent is set, so the owner has to delete this object. The status file is a child and
// goes with it; it is open only while WriteFishStatus appends a line.
LiveViewCore::LiveViewCore(QWidget* owner, QRealPlayFunction* engine, QVideoPlayDlg* grid, bool subWindow,
                           Variant variant)
    : QObject(nullptr)
    , m_owner(owner)
    , m_engine(engine)
    , m_grid(grid)
    , m_subWindow(subWindow)
    , m_variant(variant)
    , m_pFishStatusFile(new QFile(QGetUserConfDirPath() + "/FishStatus.txt", this))
{}

LiveViewCore::~LiveViewCore() = default;

// Empty both without an engine and when the engine has no record for the cell, so callers need one
// test only. Fetch it again after an engine call that may change the cell.
std::optional<Play_Wnd_Info> LiveViewCore::Record(int cell) const
{
    Play_Wnd_Info record;
    if (!m_engine || m_engine->GetPlayWndInfoByWndIndex(cell, &record) != 0)
        return std::nullopt;
    return record;
}

std::optional<int> LiveViewCore::Selected() const
{
    int cell = -1;
    // A call that succeeds but leaves the index negative still counts as no selection.
    if (!m_grid || m_grid->GetPlayCtrlIdxSelect(cell) != 0 || cell < 0)
        return std::nullopt;
    return cell;
}

std::optional<LiveViewCore::Target> LiveViewCore::Resolve(int index, bool subWindow) const
{
    if (index == -1) {
        int cell = -1;
        quint64 window = 0;
        if (m_grid->GetPlayCtrlSelWnd(cell, window, false) < 0 || cell < 0)
            return std::nullopt;
        return Target{cell, window};
    }
    // A window of 0 means that the index has no surface, which the opening calls report as
    // PlayError::NoWindow.
    const quint64 window = m_grid->GetPlayCtrlHWNDByID(index, subWindow);
    if (window == 0)
        return std::nullopt;
    return Target{index, window};
}

void LiveViewCore::WriteText(int cell, const QString& text)
{
    m_grid->OutPutWndText(cell, text, true);
}

// Writes `result` only when it returns false, so the caller's 0 stands until the engine answers.
bool LiveViewCore::MayOpen(const char* cameraId, const Target& target, int& result)
{
    // The length is tested before the right, because the right would be checked for the full id
    // while the engine opened the shortened one. An id of 29 bytes passes; one of 30 is refused,
    // and so is null.
    if (!cameraId || std::strlen(cameraId) > std::size_t(kMaxCameraIdLength)) {
        KALP_LOG(Warning, "Refused a camera id of more than %d bytes", kMaxCameraIdLength);
        WriteText(target.cell, tr("Video open failed!"));
        result = PlayError::NoStream;
        return false;
    }
    if (QCommon::CheckChannelRight(cameraId, ChannelRight::Live))
        return true;
    // A cell in use is closed before the refusal is written, so the earlier picture does not go on
    // playing under it.
    if (const auto record = Record(target.cell); record && record->nPlayState != PlayState::Idle)
        m_engine->CloseVideoByWnd(target.cell, true);
    WriteText(target.cell, tr("Video open failed!") + " " + tr("No power to operate!"));
    result = PlayError::Unavailable;
    return false;
}

// The engine searches from the cell after this one. If it names the same cell again, LastWindow
// reports true until a later search finds another.
void LiveViewCore::SelectNextAfter(int cell)
{
    int next = -1;
    if (m_engine->SetNextSelWindow(cell + 1, &next) == 0)
        m_grid->SetSelectWnd(next);
    m_bTheLastWnd = next == cell;
}

// Once a window is found, a refused or failed opening still moves the selection on when
// `selectNext` asks for it, and still refreshes the cell. A series of openings therefore does not
// put the next camera into the cell that has just failed.
int LiveViewCore::OpenVideo(int provider, const char* cameraId, int streamType, int index, bool selectNext,
                            bool recordFlag, bool ivsRule, int streamArg1, int streamArg2, bool drawIvs)
{
    KALP_LOG(Trace, "AlarmLinkVideo::OpenVideo nIndex = %d", index);
    if (!m_engine || !m_grid)
        return PlayError::Unavailable;
    const auto target = Resolve(index, m_subWindow);
    if (!target)
        return PlayError::NoWindow;
    KALP_LOG(Trace, "AlarmLinkVideo::OpenVideo hWnd = %llu", static_cast<unsigned long long>(target->window));

    int result = 0;
    if (MayOpen(cameraId, *target, result)) {
        KALP_LOG(Trace, "AlarmLinkVideo::OpenVideo OpenVideo = %llu", static_cast<unsigned long long>(target->window));
        // Only index -1 counts as opening in the selected cell; giving that cell by its number
        // does not.
        const bool selected = m_variant.tellEngineSelected && index == -1;
        result = m_engine->OpenVideo(provider, cameraId, streamType, target->cell, target->window, recordFlag, ivsRule,
                                     streamArg1, streamArg2, drawIvs, selected);
        if (result != 0)
            WriteText(target->cell, tr("Video open failed!"));
    }
    if (selectNext)
        SelectNextAfter(target->cell);
    m_engine->RefreshVideo(target->cell);
    return result;
}

// Follows the path of OpenVideo with fixed choices: the sub-window surface is not used whatever
// m_subWindow says, the record flag is off, and the selection moves on in every call that finds a
// window.
int LiveViewCore::OpenVTVideo(int provider, const char* cameraId, int streamType, int index)
{
    if (!m_engine || !m_grid)
        return PlayError::Unavailable;
    const auto target = Resolve(index, false);
    if (!target)
        return PlayError::NoWindow;
    // A video-talk call shows live video, so it needs the same right as any other.
    int result = 0;
    if (MayOpen(cameraId, *target, result)) {
        result = m_engine->OpenVideo(provider, cameraId, streamType, target->cell, target->window, false, true, -1, -1,
                                     true, false);
        if (result != 0)
            WriteText(target->cell, tr("Video open failed!"));
    }
    SelectNextAfter(target->cell);
    m_engine->RefreshVideo(target->cell);
    return result;
}

int LiveViewCore::OpenEmap(qint64 mapId, int index, bool selectNext)
{
    return ShowEmap(mapId, index, selectNext);
}

int LiveViewCore::OpenEmap(const QString& mapId, int index, bool selectNext)
{
    return ShowEmap(mapId, index, selectNext);
}

// Numeric and text map ids share this path. The template can stay in this source file because both
// OpenEmap overloads that use it are here. A map has no camera id, so MayOpen plays no part.
template <typename MapId>
int LiveViewCore::ShowEmap(const MapId& mapId, int index, bool selectNext)
{
    if (!m_engine || !m_grid)
        return PlayError::Unavailable;
    const auto target = Resolve(index, false);
    if (!target)
        return PlayError::NoWindow;
    const int result = m_engine->OpenEmap(mapId, target->cell, target->window);
    if (result != 0)
        WriteText(target->cell, tr("Emap open failed!"));
    if (selectNext)
        SelectNextAfter(target->cell);
    return result;
}

int LiveViewCore::SetWndText(int index, const QString& text)
{
    if (!m_grid)
        return kRefused;
    const auto target = Resolve(index, m_subWindow);
    if (!target)
        return PlayError::NoWindow;
    WriteText(target->cell, text);
    return 0;
}

// The bar is hidden even when the engine reports a failed close; the result still tells the
// caller.
int LiveViewCore::CloseVideoByWnd(int cell, bool hideBar)
{
    if (!m_engine)
        return PlayError::Unavailable;
    const int result = m_engine->CloseVideoByWnd(cell, true);
    if (hideBar && m_grid)
        m_grid->ShowBtnDlg(false, -1);
    return result;
}

// The signal goes out only after the engine has accepted the change. ExchangeCells calls the
// engine directly, so its stream changes do not pass through here.
int LiveViewCore::ExchangeStreamType(int cell, int streamType, bool flag)
{
    if (!m_engine)
        return kRefused;
    const int result = m_engine->ExchangeStreamType(cell, streamType, flag);
    if (result == 0)
        emit sgnExchangeStreamType(cell, streamType);
    return result;
}

void LiveViewCore::SwitchWndScale(int cell, int scale, int width, int height)
{
    if (!m_grid || !m_engine)
        return;
    m_grid->SetWndScale(cell, QVideoWindow::Video_Scale_e(scale), width, height);
    m_engine->SwitchWndScale(cell, scale);
    // The fisheye lines are set again only if the scaled cell is also the selected one and its
    // fisheye view is open.
    const auto selected = Selected();
    const auto record = selected ? Record(*selected) : std::nullopt;
    if (record && record->nWndIndex == cell && record->nFisheyeOpen == 1)
        m_grid->setDrawLineFish(cell, Fisheye_DisplayMode(record->nFisheyeDisplayMode));
}

// Accepts 0 to kGridCellCount - 1, and only a cell with a record. kRefused has the same value, -1,
// that asks for the selected cell, so a caller must test the result before using it as a cell
// index.
int LiveViewCore::MediaCell(int cell) const
{
    if (!m_engine)
        return kRefused;
    if (cell == -1) {
        const auto selected = Selected();
        if (!selected)
            return kNoSelection;
        cell = *selected;
    }
    if (cell < 0 || cell >= kGridCellCount || !Record(cell))
        return kRefused;
    return cell;
}

std::optional<int> LiveViewCore::SelectedPort() const
{
    const auto selected = Selected();
    const auto record = selected ? Record(*selected) : std::nullopt;
    if (!record)
        return std::nullopt;
    return record->nPort;
}

// Bit 0 of `flags` is the new state and kZoomMarkBit says which mark it belongs to. So 17 switches
// the zoom mark on and 16 off, while 1 switches the record mark on and 0 off.
void LiveViewCore::UpdateLocalRecState(long cell, int flags)
{
    if (!m_grid || !m_engine)
        return;
    auto record = Record(int(cell));
    if (!record)
        return;
    const bool on = flags & 1;
    if (flags & kZoomMarkBit) {
        record->nEZoomOpen = on;
        m_grid->SetCheckBtnByID(ZoomIn, on);
    } else {
        record->nLocalRecord = on;
        m_grid->SetCheckBtnByID(LocalRecord, on);
    }
    // The changed copy is stored in the engine first. Where the variant asks for it, the record
    // button is then set from the flag, after a zoom change as well.
    if (m_engine->SetWndInfoMapByhWndIndex(cell, &*record) == 0 && m_variant.recordButtonFollowsFlag)
        m_grid->SetCheckBtnByID(LocalRecord, record->nLocalRecord == 1);
}

// Without `liveCellsOnly` every cell passes and the grid is not asked for its mode.
bool LiveViewCore::IsLive(int cell) const
{
    return !m_variant.liveCellsOnly || m_grid->GetWndMonitorMode(cell) == QVideoWindow::Monitor_Live;
}

// Opening only sends a query for the recorded span; ShowInstantReplayControl brings up the control
// once the record is marked as replaying. Closing undoes the replay at once.
void LiveViewCore::OpenInstantReplay(int cell, bool open)
{
    if (!m_engine || cell < 0 || cell >= kGridCellCount)
        return;
    const auto record = Record(cell);
    if (!record)
        return;
    // The replay has to end before the cell's video is opened again. If that opening fails, the
    // cell's reopen state is reset in the engine.
    if (!open) {
        m_grid->ShowInstantReplayControl(cell, false);
        m_engine->CloseInstantReplay(cell, true);
        if (m_engine->OpenInstantVideo(cell) != 0)
            m_engine->ResetReOpenCrowdWndIndex(cell);
        return;
    }
    // The bar greys the button too, but a caller can ask without it. The cell keeps its live picture, so the
    // refusal is a notice rather than a text over the video.
    if (!QCommon::CheckChannelRight(record->strCameraID.c_str(), ChannelRight::Playback)) {
        g_ModuleManager.AddNotification(tr("Prompt"), tr("No power to operate!"), NotificationType::Text);
        return;
    }
    // A camera already in use by the playback monitor gets no second replay, and no log entry
    // either.
    if (Ambrel::MonitorPlayback::GetInstance()->IsPlaybackUse(record->strCameraID))
        return;
    const qint64 frameTime = m_engine->GetFrameTime(cell);
    // The span ends at the frame now shown and reaches back by the configured seconds: frame time
    // 1000 with a setting of 30 asks for 970 to 1000. A negative frame time sends no query, but
    // the operation is still logged below.
    if (frameTime >= 0) {
        const QDateTime end = QDateTime::fromSecsSinceEpoch(frameTime);
        const QDateTime start = end.addSecs(-QSystem::GetInstance()->m_SystemSetting.m_iInstantReplayTime);
        m_engine->QueryInstantReplayInfo(cell, record->strCameraID.c_str(), quint32(start.toSecsSinceEpoch()),
                                         quint32(end.toSecsSinceEpoch()));
    }
    int deviceId = -1;
    int channel = -1;
    if (QCommon::GetDevIdAndChannelId(record->strCameraID.c_str(), deviceId, channel) == 0)
        ClientLogCtrl::GetInstance()->WriteClientOperateLog(KWX::CLIENTLOG_START_PLAY, deviceId, channel, "");
}

// Passing false does nothing here; OpenInstantReplay and CloseInstantReplay do the hiding. Time
// and recorded spans are loaded before the control is shown, so it does not appear with those of
// an earlier replay.
void LiveViewCore::ShowInstantReplayControl(int cell, bool show)
{
    if (!show || !m_grid)
        return;
    const auto record = Record(cell);
    if (!record || record->nInstantReplay != 1)
        return;
    m_grid->InitInstantReplayControl(cell, quint64(record->nReplayCurTime));
    m_grid->SetInstantReplayInfo(cell, record->vecReplayInfo);
    m_grid->ShowInstantReplayControl(cell, true);
}

// Moves a replay by closing it and opening the new span. The live video is not reopened in between
// and the control is not hidden, unlike in CloseInstantReplay.
void LiveViewCore::SeekInstantReplay(int cell, quint64 begin, quint64 end)
{
    if (!m_engine)
        return;
    m_engine->CloseInstantReplay(cell, false);
    m_engine->OpenInstantReplay(cell, begin, end);
}

void LiveViewCore::CloseInstantReplay(int cell)
{
    if (!m_engine || !m_grid)
        return;
    m_grid->ShowInstantReplayControl(cell, false);
    m_engine->CloseInstantReplay(cell, true);
    m_engine->OpenInstantVideo(cell);
}

// The engine reports a session, not a cell, so the visible cells are searched for it. The first
// match is handled and ends the search; a session that no visible cell holds is ignored.
void LiveViewCore::FirstStreamOccur(int result, long session, void* state)
{
    if (!m_grid)
        return;
    tagSplitInfo layout;
    if (m_grid->GetWndSplitInfo(&layout) != 0)
        return;
    for (int cell = 0; cell < std::min(layout.count, kGridCellCount); ++cell) {
        const auto record = Record(cell);
        if (!record || record->nSessionId != session)
            continue;
        CheckCell(cell, 0);
        if (m_subWindow)
            WriteText(cell, tr("no car"));
        emit sgnFirstStreamOccur(result, cell, state);
        return;
    }
}

// Acts only on a playing cell. Fill needs no picture size and passes 0 by 0, while the original
// scale hands on the reported width and height.
void LiveViewCore::PictureSize(int cell, int width, int height)
{
    const auto record = Record(cell);
    if (!m_grid || !record || record->nPlayState != PlayState::Playing)
        return;
    if (QSystem::GetInstance()->m_SystemSetting.m_iDefaultVideoScale == kScaleFill)
        m_grid->SetWndScale(cell, QVideoWindow::Video_Scale_e(kScaleFill), 0, 0);
    else
        m_grid->SetWndScale(cell, QVideoWindow::Video_Scale_e(kScaleOriginal), width, height);
}

// A cell without a record is left alone, so a report for it writes no error text.
void LiveViewCore::DigitalSign(int cell)
{
    if (!Record(cell))
        return;
    CloseVideoByWnd(cell, false);
    if (m_grid)
        WriteText(cell, tr("Video decode failed!"));
}

const int* LiveViewCore::DefaultSet(int& count) const
{
    const auto [set, size] = ButtonsOf(m_variant.replayInDefaultSet ? CellButtonSet::Default : CellButtonSet::Live);
    count = size;
    return set;
}

// `count` is only written, not read as a capacity, so `types` must have room for the whole default
// set. If either pointer is null, neither is touched.
void LiveViewCore::LoadBtnConfig(int* types, int* count) const
{
    if (!types || !count)
        return;
    int n = 0;
    const int* set = DefaultSet(n);
    std::copy(set, set + n, types);
    *count = n;
}

void LiveViewCore::InstallSet(const int* types, int count)
{
    m_grid->Init(types, count);
    m_grid->show();
}

// Runs when a cell is to get the bar. Idle cells and master-slave mode get none, and neither do
// cells outside live mode where the variant demands it.
void LiveViewCore::EnterCell(int cell)
{
    if (m_flags.m_bMasterSlaveMode || !m_grid || !m_engine || !IsLive(cell))
        return;
    const auto record = Record(cell);
    if (!record || record->nPlayState == PlayState::Idle)
        return;

    // ChooseCellButtons decides from these facts alone, so a new condition for the choice of
    // buttons has to be passed in here too.
    CellButtonFacts facts;
    facts.fishLinkMode = m_flags.m_bFishLinkMode;
    facts.onlyCloseButton = m_flags.m_bOnlyShowCloseBtn;
    facts.autoAdjustButtons = m_flags.m_bAutoAdjustBtns;
    facts.autoVideoTalkButtons = m_flags.m_bAutoVideoTalkBtns;
    facts.autoAccessButtons = m_flags.m_bAutoACSBtns;
    facts.replayInDefaultSet = m_variant.replayInDefaultSet;
    facts.firstCell = cell == 0;
    int deviceId = -1;
    int channel = -1;
    // Both numbers start at -1, so an id that leaves either of them unset counts as unreadable
    // even if the call reports success.
    facts.idReadable = QCommon::GetDevIdAndChannelId(record->strCameraID.c_str(), deviceId, channel) >= 0 &&
                       deviceId >= 0 && channel >= 0;
    facts.emap = record->nPlayState == PlayState::Emap;
    facts.streamTypeSet = record->nStreamType != 0;
    facts.doorDevice = record->bDevType10;

    const CellButtonChoice choice = ChooseCellButtons(facts);
    const auto [set, count] = ButtonsOf(choice.set);
    // Everything is switched off first and CancelBinding then on again, so the cell can still be
    // closed. The early return matters: CheckCell would enable the video buttons again for a
    // playing cell.
    if (choice.uncontrollable) {
        InstallSet(set, count);
        m_grid->SetVideoBtnsEnabled(false, nullptr, 0);
        const int cancel = CancelBinding;
        m_grid->SetBtnsEnabled(true, &cancel, 1);
        m_engine->OutPutBtnDlgText(&*record, false);
        m_grid->ShowBtnDlg(true, cell);
        return;
    }
    // Without a set the bar keeps the buttons it has; their states are still brought up to date by
    // CheckCell.
    if (set)
        InstallSet(set, count);
    m_grid->ShowBtnDlg(true, cell);
    CheckCell(cell, 0);
}

// Brings the bar in line with the cell's record. The play state decides first which buttons are
// enabled, then the marks are set from the single flags. `point` is a packed position, or 0 when
// there is none.
void LiveViewCore::CheckCell(long cellIndex, long point)
{
    if (m_flags.m_bMasterSlaveMode || !m_engine || !m_grid)
        return;
    const int cell = int(cellIndex);
    auto record = Record(cell);
    if (!record || record->nPlayState == PlayState::Idle)
        return;

    // Switches a single button. In each case below it follows the call for the whole group, which
    // could otherwise override it.
    const auto enable = [this](int type, bool on) { m_grid->SetBtnsEnabled(on, &type, 1); };
    switch (record->nPlayState) {
    case PlayState::Playing:
        m_grid->SetVideoBtnsEnabled(true, nullptr, 0);
        // Local recording is not offered while the cell shows an instant replay, so the replay
        // flag is read afresh here.
        if (const auto again = Record(cell); again && again->nInstantReplay == 1)
            enable(LocalRecord, false);
        else
            enable(LocalRecord, true);
        if (m_flags.m_bOnlyShowCloseBtn)
            m_engine->OutPutBtnDlgBitRateInfo(&*record, true);
        else
            m_engine->OutPutBtnDlgText(&*record, true);
        // While a talk is open the cell's sound mark is dropped, the first audio flag before the
        // second and only one of them per call. The copy is changed too, so the Audio button below
        // already shows the new state.
        if (m_engine->IsTalkOpened()) {
            int* dropped = record->nAudioOpen0   ? &record->nAudioOpen0
                           : record->nAudioOpen1 ? &record->nAudioOpen1
                                                 : nullptr;
            if (dropped) {
                *dropped = 0;
                m_engine->SetWndInfoMapByhWndIndex(cell, &*record);
            }
        }
        break;
    // While the stream is still being requested, CancelBinding is switched on again so that the
    // request can be given up.
    case PlayState::Requesting:
        m_grid->SetVideoBtnsEnabledWithCloseBtn(false, nullptr, 0);
        enable(CancelBinding, true);
        m_engine->OutPutBtnDlgText(&*record, false);
        break;
    case PlayState::Emap:
        m_grid->SetVideoBtnsEnabledWithCloseBtn(false, nullptr, 0);
        // A top-level map has nowhere to return to, so the button depends on the map having a
        // parent.
        enable(ReturnToParentMap, m_engine->MapHasParent(cell));
        m_engine->OutPutBtnDlgText(&*record, true);
        break;
    default:
        m_grid->SetVideoBtnsEnabled(false, nullptr, 0);
        enable(CancelBinding, true);
        m_engine->OutPutBtnDlgText(&*record, false);
        break;
    }

    m_grid->SetCheckBtnByID(Audio, record->nAudioOpen0 == 1);
    m_grid->SetCheckBtnByID(LocalRecord, record->nLocalRecord == 1);
    // Cameras and traffic cameras keep their talk state in nTalkOpen1, other devices in
    // nTalkOpen2. Shout reads nTalkOpen1 for all, so on a camera both buttons show the same state.
    const int talk = TalksFirstKind(record->nDevType) ? record->nTalkOpen1 : record->nTalkOpen2;
    m_grid->SetCheckBtnByID(Talk, talk == 1);
    m_grid->SetCheckBtnByID(Shout, record->nTalkOpen1 == 1);
    // Decided after the switch, so the playback right has the last word over the group calls.
    // OpenInstantReplay checks the same right again.
    enable(InstantReplay, record->nPlayState == PlayState::Playing &&
                              QCommon::CheckChannelRight(record->strCameraID.c_str(), ChannelRight::Playback));
    m_grid->SetCheckBtnByID(InstantReplay, record->nInstantReplay == 1);
    // Digital zoom is not offered together with a fisheye display mode or a split picture. The
    // button is then only disabled, and its check mark stays as it was.
    if (record->nFisheyeDisplayMode != Play_Wnd_Info::kNoFisheyeMode || record->nSplitMode != SplitMode_None)
        enable(ZoomIn, false);
    else
        m_grid->SetCheckBtnByID(ZoomIn, record->nEZoomOpen == 1);
    // These two ids do not show sound here: Audio1 follows the fisheye view and Audio2 the extra
    // button state.
    m_grid->SetCheckBtnByID(Audio1, record->nFisheyeOpen == 1);
    m_grid->SetCheckBtnByID(Audio2, record->nExtBtnState == 1);

    // The upper 16 bits are the first coordinate and the lower 16 the second: 0x00640032 gives 100
    // and 50.
    if (point != 0 && record->nPlayState == PlayState::Playing && record->nFisheyeOpen == 1)
        m_grid->GetMovePoint(int((point >> 16) & 0xFFFF), int(point & 0xFFFF));
}

void LiveViewCore::LeaveCell(int cell)
{
    if (!m_grid)
        return;
    m_grid->ShowBtnDlg(false, cell);
    if (m_flags.m_bLeaveHide && m_owner)
        m_owner->hide();
}

// The bar itself knows which cell it stands in, so the check goes to that cell and not to the
// selected one.
void LiveViewCore::RefreshBar()
{
    if (!m_grid || !m_grid->IsToolBarShow())
        return;
    if (const auto record = Record(m_grid->GetBtnDlgInWndIndex()))
        CheckCell(record->nWndIndex, 0);
}

void LiveViewCore::MouseWheel(int cell, int delta)
{
    if (m_flags.m_bMasterSlaveMode || !m_engine || !m_grid || !IsLive(cell))
        return;
    const auto record = Record(cell);
    if (!record)
        return;
    // With `wheelNeedsZoom` the zoom has to be on before the wheel acts; otherwise playing is
    // enough.
    const bool zoomable = m_variant.wheelNeedsZoom ? record->nEZoomOpen == 1 : record->nPlayState == PlayState::Playing;
    if (zoomable)
        m_engine->setDisplayRegionByMouseWheel(cell, delta, 1, true);
}

// The engine swaps the records first, and a failure there stops everything, so no signal announces
// a swap that did not happen. From then on the cell indexes refer to the new contents.
void LiveViewCore::ExchangeCells(long from, long to)
{
    if (!m_engine || m_engine->ExchangePlayWndInfoByWndIndex(from, to) != 0)
        return;
    emit sgnSwapOpenVideo(from, to);
    const int shown = m_grid ? m_grid->GetCurrentSplitNum() : 0;
    if (std::find(std::begin(kLargeCellLayouts), std::end(kLargeCellLayouts), shown) != std::end(kLargeCellLayouts)) {
        // A fixed stream type leaves the streams as they are, and the owner unaware of the swap.
        if (QSystem::GetInstance()->m_SystemSetting.m_iDefaultStreamType != 0)
            return;
        const auto switchTo = [this](int cell, int type) {
            if (IsLive(cell))
                m_engine->ExchangeStreamType(cell, type, false);
        };
        // In a six-cell layout a swap of 0 and 3 gives cell 3 the assist stream and cell 0 the
        // main stream, whichever of them was dragged. A swap between two small cells changes no
        // stream.
        if (from == kLargeCell) {
            switchTo(int(to), kAssistStream);
            switchTo(kLargeCell, kMainStream);
        } else if (to == kLargeCell) {
            switchTo(int(from), kAssistStream);
            switchTo(kLargeCell, kMainStream);
        }
    }
    emit sgnExchangeWnd(int(from), int(to));
}

// Steps through the shown cells in a ring: with four cells, next from 3 goes to 0 and back from 0
// goes to 3.
void LiveViewCore::MoveNext(bool next)
{
    if (!m_grid)
        return;
    const int shown = m_grid->GetCurrentSplitNum();
    if (shown <= 1)
        return;
    const int current = Selected().value_or(-1);
    const int target = next ? (current + 1 == shown ? 0 : current + 1) : (current == 0 ? shown - 1 : current - 1);
    m_grid->SetSelectWnd(target);
}

// Keeps the column and wraps the row, in square layouts only. With nine cells, cell 7 is row 2,
// column 1: up leads to cell 4, down wraps to cell 1.
void LiveViewCore::MoveUpDown(bool up)
{
    if (!m_grid)
        return;
    const int side = SquareSide(m_grid->GetCurrentSplitNum());
    if (side == 0)
        return;
    const int current = Selected().value_or(-1);
    const int row = current / side;
    const int column = current % side;
    const int target = up ? (row == 0 ? side - 1 : row - 1) : (row == side - 1 ? 0 : row + 1);
    m_grid->SetSelectWnd(target * side + column);
}

// Direction 0 is up, 1 down, 2 back and 3 forward. Back and forward work in any layout of more
// than one cell, up and down only in square ones; other values change nothing.
void LiveViewCore::MoveByDirection(int direction)
{
    if (!m_grid)
        return;
    const int shown = m_grid->GetCurrentSplitNum();
    const int start = Selected().value_or(-1);
    int target = start;
    if (shown > 1 && direction == 3)
        target = target + 1 == shown ? 0 : target + 1;
    else if (shown > 1 && direction == 2)
        target = target == 0 ? shown - 1 : target - 1;
    if (const int side = SquareSide(shown); side != 0 && (direction == 0 || direction == 1)) {
        const int row = target / side;
        const int column = target % side;
        const int newRow = direction == 0 ? (row == 0 ? side - 1 : row - 1) : (row == side - 1 ? 0 : row + 1);
        target = newRow * side + column;
    }
    // Selects only on a real change, so an ignored direction does not select the same cell again.
    if (target != start)
        m_grid->SetSelectWnd(target);
}

// The owner is told first, so it gets the signal even if the file cannot be opened. Each call
// opens, appends and closes, giving a line such as "cam1,2,5" for the values 2 and 5.
void LiveViewCore::WriteFishStatus(const std::string& cameraId, int first, int second)
{
    emit sgnUpdateFishStatus(cameraId);
    if (!m_pFishStatusFile->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        KALP_LOG(Warning, "Cannot open %s", qUtf8Printable(m_pFishStatusFile->fileName()));
        return;
    }
    m_pFishStatusFile->write(cameraId.data(), qint64(cameraId.size()));
    m_pFishStatusFile->write("," + QByteArray::number(first) + "," + QByteArray::number(second) + "\n");
    m_pFishStatusFile->close();
}

} // namespace LiveControls
