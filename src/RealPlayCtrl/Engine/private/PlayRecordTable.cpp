/*
 * Guards one record per grid cell with a single mutex and hands out copies or cell numbers instead
 * of references. The lookups by camera, port and session scan the whole table through the
 * templates in the header, which take the lock themselves.
 */
#include "RealPlayCtrl/Engine/private/PlayRecordTable.h"

namespace LiveEngine {

PlayRecordTable::PlayRecordTable()
{
    for (int cell = 0; cell < kGridCellCount; ++cell)
        m_records[cell].nWndIndex = cell;
}

std::optional<Play_Wnd_Info> PlayRecordTable::Find(long cell) const
{
    if (!IsGridCell(cell))
        return std::nullopt;
    const kalp::DMutexGuard guard(m_mutexWndInfo);
    return m_records[cell];
}

int PlayRecordTable::PortOf(long cell) const
{
    const kalp::DMutexGuard guard(m_mutexWndInfo);
    return IsGridCell(cell) ? m_records[cell].nPort : Play_Wnd_Info::kNoPort;
}

std::vector<int> PlayRecordTable::CellsOfCamera(const std::string& cameraId) const
{
    return CellsWhere([&](const Play_Wnd_Info& record) { return record.strCameraID == cameraId; });
}

std::optional<int> PlayRecordTable::CellOfPort(int port) const
{
    // The test for a positive port keeps records without a port from matching a caller who has
    // none either.
    return FirstCellWhere([port](const Play_Wnd_Info& record) { return port > 0 && record.nPort == port; });
}

std::optional<int> PlayRecordTable::CellOfLiveSession(long session) const
{
    return FirstCellWhere([session](const Play_Wnd_Info& record) {
        return !record.nInstantReplay && record.nSessionId >= 0 && record.nSessionId == session;
    });
}

std::optional<int> PlayRecordTable::CellOfReplaySession(quint64 session) const
{
    return FirstCellWhere([session](const Play_Wnd_Info& record) {
        return record.nInstantReplay && record.nSessionId >= 0 && quint64(record.nSessionId) == session;
    });
}

int PlayRecordTable::NextIdleCell(int start, int shownCount) const
{
    if (start > shownCount)
        return start;
    const kalp::DMutexGuard guard(m_mutexWndInfo);
    for (int step = 0; step < shownCount; ++step) {
        // With start 3 of 4 cells the order is 3, 0, 1, 2. A start of 4 wraps to 0, and a negative
        // one counts as 0.
        const int cell = (std::max(start, 0) + step) % shownCount;
        if (IsGridCell(cell) && m_records[cell].nPlayState == PlayState::Idle)
            return cell;
    }
    return std::min(start, shownCount - 1);
}

bool PlayRecordTable::Exchange(long a, long b)
{
    if (a == b || !IsGridCell(a) || !IsGridCell(b))
        return false;
    const kalp::DMutexGuard guard(m_mutexWndInfo);
    std::swap(m_records[a], m_records[b]);
    // The index names the position, not the content, so it is put back after the swap.
    m_records[a].nWndIndex = int(a);
    m_records[b].nWndIndex = int(b);
    return true;
}

} // namespace LiveEngine
