/*
 * Tracks which cell has the crowd map open, through bCrowdMapOpen in the play records, and passes
 * changes on to the draw component by port and to the grid by cell. OpenCrowdMap refuses a cell
 * while another one has its map open. For a planned reopen, the cell is saved while its map is
 * still open; ReopenAfterFirstPicture then opens the map again, which clears the saved cell.
 * Without the grid or the draw component, the steps that need it are skipped.
 */
#include "RealPlayCtrl/Engine/private/Crowd/CrowdMaps.h"

#include "KWX/Overlay.h"
#include "KWX/Playback.h"
#include "KWX/Query.h"
#include "KWX/RealStream.h"
#include "KWX/TalkStream.h"

#include <QImage>

#include <cstring>

namespace LiveEngine {

namespace {

constexpr int kNoCell = -1;
/// A grid larger than this is not a density grid of a picture.
constexpr qint64 kLargestGrid = qint64(8192) * 8192;

// Where the crowd text goes, relative to the middle of the picture.
constexpr int kTextHalfWidth = 160;
constexpr int kTextHalfHeight = 5;
constexpr int kTextMargin = 5;
constexpr int kTextColour = 0x00FF00;

bool IsOpen(const Play_Wnd_Info& record)
{
    return record.bCrowdMapOpen;
}

} // namespace

CrowdMaps::CrowdMaps(EngineContext& context)
    : m_context(context)
{}

std::optional<int> CrowdMaps::OpenCell() const
{
    return m_context.records.FirstCellWhere(IsOpen);
}

// True if no other cell has a map open, so also when none is open at all. With the map open in
// cell 3, it is true for 3 and false for 5. IsCrowdMapOpened tells whether the cell's own map is
// open.
bool CrowdMaps::IsOpenCrowdMap(int cell) const
{
    const auto others = m_context.records.CellsWhere(IsOpen);
    return std::all_of(others.begin(), others.end(), [cell](int other) { return other == cell; });
}

void CrowdMaps::OpenCrowdMap(int cell, bool open)
{
    if (open && !IsOpenCrowdMap(cell))
        return;
    int port = Play_Wnd_Info::kNoPort;
    // Sets the flag and reads the port in one update. Without a record for the cell, neither the
    // draw component nor the grid is told.
    if (!m_context.records.Update(cell, [&](Play_Wnd_Info& record) {
            record.bCrowdMapOpen = open;
            port = record.nPort;
        }))
        return;
    if (m_context.draw)
        m_context.draw->OpenCrowdMap(port, open);
    if (open) {
        if (m_context.grid)
            m_context.grid->SetCrowdVisible(cell, true);
        // Any successful opening uses up the saved cell, so a later first picture does not open a
        // map a second time.
        m_nReOpenCrowdWnd = kNoCell;
    } else if (m_context.grid) {
        m_context.grid->CloseCrowd(cell);
    }
}

bool CrowdMaps::IsCrowdMapOpened(int cell) const
{
    const auto record = m_context.records.Find(cell);
    return record && record->bCrowdMapOpen;
}

int CrowdMaps::GetCrowdOpenedWndId() const
{
    return OpenCell().value_or(kNoCell);
}

bool CrowdMaps::IsCrowdHWND(quint64 window) const
{
    const auto cell = OpenCell();
    return cell && m_context.grid && m_context.grid->GetCrowdHWND(*cell) == window;
}

void CrowdMaps::SetCrowdVisible(bool visible)
{
    for (const int cell : m_context.records.CellsWhere(IsOpen)) {
        if (m_context.grid)
            m_context.grid->SetCrowdVisible(cell, visible);
    }
}

void CrowdMaps::RefreshCrowd()
{
    for (const int cell : m_context.records.CellsWhere(IsOpen)) {
        if (m_context.grid)
            m_context.grid->RefreshCrowd(cell);
    }
}

void CrowdMaps::SaveReOpenCrowdWndIndex(int cell)
{
    // The map must still be open at this point, so the cell has to be saved before
    // OpenCrowdMap(cell, false) clears the flag. Otherwise an earlier saved cell stays.
    if (cell >= 0 && IsCrowdMapOpened(cell))
        m_nReOpenCrowdWnd = cell;
}

void CrowdMaps::ResetReOpenCrowdWndIndex(int cell)
{
    // A reset for another cell leaves the saved one alone.
    if (cell == m_nReOpenCrowdWnd)
        m_nReOpenCrowdWnd = kNoCell;
}

void CrowdMaps::ReopenAfterFirstPicture(int cell)
{
    if (cell == m_nReOpenCrowdWnd)
        OpenCrowdMap(cell, true);
}

void CrowdMaps::ExchangeCells(int a, int b)
{
    // The saved cell moves along with its video, so that the map reopens where the video now is.
    if (m_nReOpenCrowdWnd == a)
        m_nReOpenCrowdWnd = b;
    else if (m_nReOpenCrowdWnd == b)
        m_nReOpenCrowdWnd = a;
    if (!m_context.draw)
        return;
    // The callback reports with the cell it was installed for.
    for (const int cell : {a, b}) {
        const auto record = m_context.records.Find(cell);
        if (record && record->nPlayState != PlayState::Idle && record->nPort > Play_Wnd_Info::kNoPort)
            m_context.draw->SetCrowdCallBack(record->nPort, m_context.callbacks.crowd, cell, m_context.callbackUser);
    }
}

bool CrowdMaps::IsSupportCrowd(int port) const
{
    return m_context.draw && m_context.draw->IsSupportCrowdMap(port);
}

void CrowdMaps::SetCrowdDistriMapPaintEnabled(int port, bool on)
{
    if (m_context.draw)
        m_context.draw->EnableCrowdMapPaint(port, on);
}

void CrowdMaps::SetCrowdDistriMapTextPaintEnabled(int port, bool on)
{
    if (m_context.draw)
        m_context.draw->EnableCrowdTextPaint(port, on);
}

void CrowdMaps::SetCrowdDistriMapPaintTextInfo(int port, const QString& text)
{
    if (!m_context.draw)
        return;
    // The number need not be a cell, so the text is placed by the first cell's size.
    QRect rect;
    if (m_context.grid)
        m_context.grid->GetVideoPlayRect(0, rect);
    KWX::Text_Info info;
    // In a cell of 640 x 360 the text starts at x = 240 and y = 177. Without a grid the rectangle
    // is empty, which gives -80 and -2.
    info.x = (rect.width() - kTextHalfWidth) / 2;
    info.y = (rect.height() - kTextHalfHeight) / 2;
    info.margin = kTextMargin;
    info.fontSize = 0;
    info.text = text.toStdWString();
    info.colour = kTextColour;
    info.bold = false;
    info.backdrop = true;
    m_context.draw->SetCrowdTextInfo(port, &info);
}

char* CrowdMaps::CopyGrid(const KWX::tagCrowdDistriMap& map)
{
    // Multiplied in 64 bits, so that large sides cannot overflow before the check. The limit
    // applies to the product, not to each side: 10000 x 6000 passes.
    const qint64 size = qint64(map.width) * map.height;
    if (!map.data || map.width <= 0 || map.height <= 0 || size > kLargestGrid)
        return nullptr;
    auto* copy = new char[size_t(size)];
    std::memcpy(copy, map.data, size_t(size));
    return copy;
}

void CrowdMaps::ShowPicture(int cell, unsigned char* buffer, int width, int height)
{
    // Takes ownership before the checks, so that every early return frees the buffer too.
    const std::unique_ptr<unsigned char[]> owned(buffer);
    if (!buffer || width < 1 || height <= 0 || !m_context.grid || !IsGridCell(cell))
        return;
    // The image only refers to the buffer, which is freed on return; the grid therefore gets a
    // deep copy.
    const QImage picture(buffer, width, height, QImage::Format_ARGB32);
    m_context.grid->SetCrowdPixmap(cell, picture.copy());
}

} // namespace LiveEngine
