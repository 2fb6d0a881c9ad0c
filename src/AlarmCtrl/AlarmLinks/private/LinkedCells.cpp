/*
 * Runs linked cameras and maps in the cells of a grid, each for a limited time. Lay hands out the
 * links of an alarm and starts them through Open, Tick closes the cells whose time is up, and
 * Request and OnCellButton serve the user. Two maps by cell carry the state: m_links holds what
 * belongs to a cell, m_times how long it runs. Depending on the timing chosen, a time is either an
 * end on the clock or the milliseconds left, so the code that reads or writes m_times has to tell
 * the two apart.
 */
#include "AlarmCtrl/AlarmLinks/private/LinkedCells.h"

#include "AlarmCtrl/AlarmLinks/private/MonotonicClock.h"

#include "Common/AlarmEvent.h"
#include "Common/AlarmEventListener.h"
#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "KWX/Ptz.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/IDeviceManager.h"
#include "kalp/Log.h"

namespace Ambrel::AlarmLinks {

namespace {

constexpr int kEmapStreamType = -2;
constexpr int kMsPerSecond = 1000;

bool SameSource(const AlarmVideoWndInfo& a, const AlarmVideoWndInfo& b)
{
    return a.strLinkDevID == b.strLinkDevID && a.StreamType == b.StreamType && a.Preposition == b.Preposition;
}

/// The first "$" field of a link's id: the device of a camera, the map of a map link.
qint64 FirstField(const QString& id)
{
    return id.section(QLatin1Char('$'), 0, 0).toLongLong();
}

} // namespace

// An empty `clock` is replaced by MonotonicMs.
LinkedCells::LinkedCells(ILinkedCellGrid& grid, Behaviour behaviour, Clock clock)
    : m_grid(grid)
    , m_behaviour(behaviour)
    , m_clock(clock ? std::move(clock) : Clock(&MonotonicMs))
{}

bool LinkedCells::InGrid(int cell)
{
    return cell >= 0 && cell < m_grid.CellCount();
}

// The time of a cell that has a link but does not run. With end times it is the present moment,
// which IsRunning already takes as over and the next Tick removes; otherwise it is 0, which Tick
// passes over.
qint64 LinkedCells::Listed() const
{
    return m_behaviour.timing == Timing::EndTimes ? Now() : 0;
}

int LinkedCells::Open(int cell, const AlarmVideoWndInfo& link, bool manual, const AlarmEvent* alarm)
{
    KALP_LOG(Trace, "AlarmLinkVideo::OpenVideo iWndId = %d  begin", cell);
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    if (!InGrid(cell) || !devices) {
        KALP_LOG(Trace, "AlarmLinkVideo::OpenVideo 1");
        return kRefused;
    }
    if (link.Time <= 0) {
        KALP_LOG(Trace, "AlarmLinkVideo::OpenVideo iTime = %d", link.Time);
        return kRefused;
    }
    if (!manual && !link.bOpenVideo) {
        KALP_LOG(Trace, "AlarmLinkVideo::OpenVideo bMannul = %d,tVideoInfo.bOpenVideo = %d", manual ? 1 : 0,
                 link.bOpenVideo ? 1 : 0);
        return kRefused;
    }
    // The comparison needs the old link, so it comes before the new one is stored.
    bool same = false;
    if (!m_links.contains(cell))
        m_times[cell] = Listed();
    else
        same = SameSource(m_links.value(cell), link);
    m_links[cell] = link;

    // Must be asked before the new time is written below, or the cell would seem to be running in
    // every case.
    const bool stillRunning = IsRunning(cell);
    // When the same link is still running and is to be kept, the picture is left alone and only
    // its time starts afresh.
    if (!(m_behaviour.keepPlayingSameLink && same && stillRunning)) {
        m_grid.CloseCell(cell);
        if (link.StreamType == kEmapStreamType) {
            m_grid.OpenMap(FirstField(link.strLinkDevID), cell);
            // An alarm that opens a map is also passed on to that map; a manual opening has none
            // to pass.
            if (!manual && alarm) {
                if (IAlarmEventListener* map = m_grid.MapInCell(cell))
                    map->OnEventOccur(*alarm);
            }
        } else {
            // The cell is closed by now but its link is stored, so a later Request can try again.
            if (!devices->IsDeviceOnline(FirstField(link.strLinkDevID)))
                return kDeviceOffline;
            m_grid.OpenCamera(link.strLinkDevID, link.StreamType, cell);
            // A main stream (0) is never steered.
            if (link.StreamType != 0)
                CallLinkedPreset(link.strLinkDevID, link.Preposition);
        }
    }
    // Widened before the multiplication, since more than 2147483 seconds would overflow 32 bits. A
    // Time of 30 gives 30000 ms; with end times and the clock at 5000, 35000 is stored.
    const qint64 runMs = qint64(link.Time) * kMsPerSecond;
    m_times[cell] = m_behaviour.timing == Timing::EndTimes ? Now() + runMs : runMs;
    return kOpened;
}

void LinkedCells::Close(int cell)
{
    if (!InGrid(cell))
        return;
    // The link stays, so that Request can open the cell again.
    m_grid.CloseCell(cell);
    // Only an existing entry is changed; a cell that Tick has just removed must not come back.
    if (m_times.contains(cell))
        m_times[cell] = Listed();
}

void LinkedCells::Forget(int cell)
{
    m_times.remove(cell);
    m_links.remove(cell);
}

void LinkedCells::Lay(const AlarmVideoLinkInfo& video, const AlarmEvent* alarm)
{
    const int count = m_grid.CellCount();
    const int windows = video.tSplitInfo.count;
    // With 16 cells and a layout of 4, cells 4 to 15 are closed and forgotten. This comes before
    // ApplyLayout because Close ignores a cell that the grid no longer has.
    for (int cell = windows; cell < count; ++cell) {
        Close(cell);
        Forget(cell);
    }
    m_grid.ApplyLayout(video.tSplitInfo);
    for (int cell = 0; cell < windows; ++cell) {
        const auto found = video.mapWndVideo.constFind(cell);
        if (found == video.mapWndVideo.constEnd()) {
            Close(cell);
            Forget(cell);
        } else if (found->bOpenVideo) {
            Open(cell, *found, false, alarm);
        } else {
            // A link that does not open by itself is still stored, so that the user can open it
            // through Request.
            m_links[cell] = *found;
            m_times[cell] = Listed();
            Close(cell);
        }
    }
}

QList<int> LinkedCells::Tick()
{
    QList<int> ended;
    if (m_behaviour.timing == Timing::EndTimes) {
        const qint64 now = Now();
        for (auto it = m_times.begin(); it != m_times.end();) {
            if (it.value() <= now) {
                ended.append(it.key());
                it = m_times.erase(it);
            } else {
                ++it;
            }
        }
    } else {
        // Each call takes off a fixed step, so this timing is right only if Tick is called every
        // kTickMs. Cells at 0 stay listed but are not reported again.
        for (auto it = m_times.begin(); it != m_times.end(); ++it) {
            if (it.value() <= 0)
                continue;
            it.value() -= kTickMs;
            if (it.value() < 1)
                ended.append(it.key());
        }
    }
    // Closing waits until the loops are done, as Close works on m_times too. In the countdown it
    // sets the ended cells to 0.
    for (int cell : ended)
        Close(cell);
    return ended;
}

bool LinkedCells::Request(int cell, bool open)
{
    const auto found = m_links.constFind(cell);
    if (found == m_links.constEnd())
        return false;
    // A copy, because Open writes to m_links while it still reads the link. The result true means
    // that the cell has a link, not that it opened.
    const AlarmVideoWndInfo link = *found;
    if (!open || Open(cell, link, true, nullptr) != kOpened)
        Close(cell);
    return true;
}

bool LinkedCells::OnCellButton(int cell, int buttonType)
{
    // True is returned only for the close button; switching the audio gives false like an
    // unhandled button.
    if (buttonType == CellButton::CloseVideo) {
        Close(cell);
        return true;
    }
    // The grid reports its audio button under this number.
    if (buttonType == CellButton::Talk) {
        const std::optional<ILinkedCellGrid::CellRecord> record = m_grid.Record(cell);
        if (!record || !IsRunning(cell))
            return false;
        // By device type, a recorder has its own audio state and flag. Without that behaviour, the
        // cell index comes from the grid's record instead of the argument.
        if (m_behaviour.audioByDeviceType && record->deviceType == DeviceType::NetworkRecorder)
            m_grid.SwitchAudio(cell, !record->recorderAudio, true);
        else
            m_grid.SwitchAudio(m_behaviour.audioByDeviceType ? cell : record->cellIndex, !record->audio, false);
    }
    return false;
}

bool LinkedCells::IsRunning(int cell) const
{
    const auto found = m_times.constFind(cell);
    if (found == m_times.constEnd())
        return false;
    // A cell whose end is exactly now no longer runs, which agrees with the `<=` in Tick.
    return m_behaviour.timing == Timing::EndTimes ? found.value() > Now() : found.value() > 0;
}

std::optional<AlarmVideoWndInfo> LinkedCells::Link(int cell) const
{
    const auto found = m_links.constFind(cell);
    if (found == m_links.constEnd())
        return std::nullopt;
    return *found;
}

bool LinkedCells::HasTimedCells() const
{
    // Tick erases ended entries in this timing, so any entry left counts. In the countdown,
    // entries at 0 remain and have to be told apart.
    if (m_behaviour.timing == Timing::EndTimes)
        return !m_times.isEmpty();
    for (qint64 remaining : m_times) {
        if (remaining > 0)
            return true;
    }
    return false;
}

void LinkedCells::CloseAll()
{
    m_grid.CloseAll();
}

void CallLinkedPreset(const QString& cameraId, int preset)
{
    KWX::IPtzComponent* ptz = g_ModuleManager.pKIVService37;
    // Presets count from 1; a lower number means that the camera is not moved.
    if (preset < 1 || !ptz)
        return;
    // Held in a variable so that the pointers passed below stay valid through both calls.
    const QByteArray camera = cameraId.toUtf8();
    if (ptz->CheckPtzRight(camera.constData(), KWX::IPtzComponent::kGotoPreset) >= 0)
        ptz->GotoPreset(camera.constData(), preset, "");
}

} // namespace Ambrel::AlarmLinks
