#pragma once

#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "kalp/DMutex.h"

#include <array>
#include <optional>
#include <vector>

namespace LiveEngine {

/// The play record of every cell of one grid. Callable from any thread.
///
/// Readers get copies, so the lock is never held while a component, the grid or a connected slot runs. Keep the
/// functions given to it that plain as well.
class PlayRecordTable
{
public:
    PlayRecordTable();

    /// A copy of the cell's record; nothing for a cell outside the grid.
    std::optional<Play_Wnd_Info> Find(long cell) const;
    /// `Play_Wnd_Info::kNoPort` also for a cell outside the grid.
    int PortOf(long cell) const;

    /// Applies `change` to the cell's record. False for a cell outside the grid.
    template <typename Change>
    bool Update(long cell, Change change)
    {
        if (!IsGridCell(cell))
            return false;
        const kalp::DMutexGuard guard(m_mutexWndInfo);
        change(m_records[cell]);
        return true;
    }

    /// Sets one field: `Set(cell, &Play_Wnd_Info::nPlayState, PlayState::Failed)`.
    template <typename Field, typename Value>
    bool Set(long cell, Field Play_Wnd_Info::*field, const Value& value)
    {
        return Update(cell, [&](Play_Wnd_Info& record) { record.*field = value; });
    }

    /// The cells whose records pass the test, lowest first.
    template <typename Test>
    std::vector<int> CellsWhere(Test passes) const
    {
        const kalp::DMutexGuard guard(m_mutexWndInfo);
        std::vector<int> cells;
        for (int cell = 0; cell < kGridCellCount; ++cell) {
            if (passes(m_records[cell]))
                cells.push_back(cell);
        }
        return cells;
    }

    template <typename Test>
    std::optional<int> FirstCellWhere(Test passes) const
    {
        const std::vector<int> cells = CellsWhere(passes);
        return cells.empty() ? std::nullopt : std::optional(cells.front());
    }

    std::vector<int> CellsOfCamera(const std::string& cameraId) const;
    std::optional<int> CellOfPort(int port) const;
    /// The stream and playback components number their sessions independently.
    std::optional<int> CellOfLiveSession(long session) const;
    std::optional<int> CellOfReplaySession(quint64 session) const;

    /// The first idle one of `shownCount` cells from `start` on, wrapping round; the start if there is none.
    int NextIdleCell(int start, int shownCount) const;

    /// Swaps two records, but for their cell indexes. False unless they are two different cells of the grid.
    bool Exchange(long a, long b);

private:
    mutable kalp::DMutex m_mutexWndInfo;
    std::array<Play_Wnd_Info, kGridCellCount> m_records;
};

} // namespace LiveEngine
