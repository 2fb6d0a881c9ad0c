#pragma once

#include "AlarmCtrl/Schemes/AlarmInfo.h"

#include <QList>
#include <QMap>

#include <functional>
#include <optional>

class IAlarmEventListener;
struct AlarmEvent;
struct tagSplitInfo;

namespace Ambrel::AlarmLinks {

/// The live grid that linked cells play in, reduced to what the two alarm popups do with it. Implemented over a
/// live-view control (RealPlayCellGrid) and, in tests, by scripted grids. GUI thread.
class ILinkedCellGrid
{
public:
    /// What the popups read of a cell's play record.
    struct CellRecord
    {
        int cellIndex = -1;
        int deviceType = 0;
        bool audio = false;         ///< The audio flag of devices of every type but network recorders.
        bool recorderAudio = false; ///< The audio flag of network recorders.
    };

    virtual ~ILinkedCellGrid() = default;

    virtual int CellCount() = 0;
    /// Closes the cell's video and hides its button bar.
    virtual void CloseCell(int cell) = 0;
    virtual void CloseAll() = 0;
    /// 0 when the layout was applied.
    virtual int ApplyLayout(const tagSplitInfo& layout) = 0;
    /// Opens a camera as linked video; a failure shows in the cell.
    virtual void OpenCamera(const QString& cameraId, int streamType, int cell) = 0;
    virtual void OpenMap(qint64 mapId, int cell) = 0;
    /// The map that the cell shows, as the listener that takes its alarms; null for a video cell or a map that
    /// takes none.
    virtual IAlarmEventListener* MapInCell(int cell) = 0;
    /// The cell's play record; nothing for a cell that has none.
    virtual std::optional<CellRecord> Record(int cell) = 0;
    /// Switches the audio of the cell (the record's own cell index) on or off.
    virtual void SwitchAudio(int cell, bool on, bool recorder) = 0;
};

/// The cells of an alarm popup's grid that show the cameras or maps that an alarm scheme links: which link each cell
/// shows, how long it still runs, and opening, closing and ending them. The alarm video popup and the access-control
/// event popup share it and differ only in `Behaviour`:
///
/// - Timing. The alarm video popup keeps an end time per cell (`EndTimes`): a listed cell that is not running holds
///   "now", and a tick removes every end time that has passed. The access-control popup keeps the milliseconds that
///   remain (`Countdown`): 0 for a listed cell, and each tick takes kTickMs off a running cell, so that a link of
///   `Time` seconds ends on its (Time x 5)-th tick. The owner does not tick while its cells should not run down.
/// - Reopening. The alarm video popup keeps a cell playing that is given the same camera, stream type and preset again
///   while it runs, and only moves its end (`keepPlayingSameLink`); the access-control popup closes and reopens it.
/// - Audio. The alarm video popup switches a network recorder's cell through that kind's own audio flag
///   (`audioByDeviceType`); the access-control popup always uses the first flag.
///
/// Cells are indexes of the grid. A cell is free (no link), listed (a link, not running), or running. Opening a
/// camera needs the device manager and the camera's device online; a preset is called through the host's PTZ
/// module when it allows. Time is read from a monotonic clock, so changing the computer's clock neither ends nor
/// stretches a linked video. GUI thread; the grid is borrowed and must outlive this object.
class LinkedCells
{
public:
    enum class Timing
    {
        EndTimes,
        Countdown
    };

    struct Behaviour
    {
        Timing timing = Timing::EndTimes;
        bool keepPlayingSameLink = false;
        bool audioByDeviceType = false;
    };

    static constexpr int kTickMs = 200;
    /// Results of Open.
    static constexpr int kOpened = 0;
    static constexpr int kRefused = -1;
    static constexpr int kDeviceOffline = -2;

    static Behaviour AlarmVideoPopup() { return {Timing::EndTimes, true, true}; }
    static Behaviour AccessEventPopup() { return {Timing::Countdown, false, false}; }

    /// Milliseconds on a steady clock; by default the process's monotonic clock.
    using Clock = std::function<qint64()>;

    LinkedCells(ILinkedCellGrid& grid, Behaviour behaviour, Clock clock = {});

    /// Gives the cell a link and starts it for the link's `Time`. kRefused for a cell outside the grid, without
    /// device manager, for a `Time` not above 0 and, unless `manual`, for a link that does not open by itself;
    /// kDeviceOffline when the camera's device is offline (the cell stays closed). When the link is an electronic map
    /// and the open is not manual, `alarm` (when given) goes to the map, so that it shows there.
    int Open(int cell, const AlarmVideoWndInfo& link, bool manual, const AlarmEvent* alarm);
    /// Closes the cell's video; a listed cell stays listed and stops running. Nothing for a cell outside the grid.
    void Close(int cell);
    /// Lays the grid out for a video link: frees the cells beyond its window count, applies its layout and opens,
    /// lists or frees each of its cells. `alarm` goes to the maps that the link shows.
    void Lay(const AlarmVideoLinkInfo& video, const AlarmEvent* alarm);
    /// Ends what is due and returns the cells that ended, in ascending order; each is closed.
    QList<int> Tick();
    /// Opens (manually) or closes a listed cell. On a failed open the cell is closed again. False for a cell that
    /// has no link.
    bool Request(int cell, bool open);
    /// A cell's close button ends it at once (true: the owner reports the end); its audio button switches the
    /// cell's audio while the cell runs. Other buttons do nothing.
    bool OnCellButton(int cell, int buttonType);

    bool IsRunning(int cell) const;
    std::optional<AlarmVideoWndInfo> Link(int cell) const;
    const QMap<int, AlarmVideoWndInfo>& Links() const { return m_links; }
    /// Whether Tick has anything to do.
    bool HasTimedCells() const;
    /// Closes every cell of the grid; links and times stay.
    void CloseAll();

private:
    bool InGrid(int cell);
    void Forget(int cell);
    /// The value that a listed cell's time holds.
    qint64 Listed() const;
    qint64 Now() const { return m_clock(); }

    ILinkedCellGrid& m_grid;
    Behaviour m_behaviour;
    Clock m_clock;
    QMap<int, AlarmVideoWndInfo> m_links;
    /// By cell: the end on the clock (EndTimes) or the milliseconds that remain (Countdown).
    QMap<int, qint64> m_times;
};

/// Turns a camera that a linkage opened to its preset, when the preset is 1 or more, the host has a PTZ module and
/// the module allows it.
void CallLinkedPreset(const QString& cameraId, int preset);

} // namespace Ambrel::AlarmLinks
