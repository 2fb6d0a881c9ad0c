#pragma once

#include "RealPlayCtrl/Engine/private/Crowd/InFlightBuffers.h"

#include "RealPlayCtrl/Engine/private/EngineContext.h"

#include <QString>

namespace KWX {
struct tagCrowdDistriMap;
}

namespace LiveEngine {

/// The crowd-distribution map, which one cell at a time may have open, kept across a planned reopen of its video.
/// GUI thread, but for `CopyGrid`.
class CrowdMaps
{
public:
    explicit CrowdMaps(EngineContext& context);

    void OpenCrowdMap(int cell, bool open);
    bool IsOpenCrowdMap(int cell) const;
    bool IsCrowdMapOpened(int cell) const;
    int GetCrowdOpenedWndId() const;
    bool IsCrowdHWND(quint64 window) const;
    void SetCrowdVisible(bool visible);
    void RefreshCrowd();
    void SaveReOpenCrowdWndIndex(int cell);
    void ResetReOpenCrowdWndIndex(int cell);
    /// Opens the cell's map again if it was open before a planned reopen.
    void ReopenAfterFirstPicture(int cell);
    /// Follows two cells that have changed places.
    void ExchangeCells(int a, int b);

    bool IsSupportCrowd(int port) const;
    void SetCrowdDistriMapPaintEnabled(int port, bool on);
    void SetCrowdDistriMapTextPaintEnabled(int port, bool on);
    void SetCrowdDistriMapPaintTextInfo(int port, const QString& text);

    /// Any thread. A copy of the grid on the heap, to be freed with delete[]; null for a grid that cannot be read.
    static char* CopyGrid(const KWX::tagCrowdDistriMap& map);
    /// Any thread. Grids copied to be sent to the GUI thread: listed before sending, taken back on arrival, and
    /// freed with this object if they never arrive.
    InFlightBuffers<char>& GridsInFlight() { return m_gridsInFlight; }
    /// Shows a picture of width x height 32-bit ARGB pixels in the cell's crowd view, and frees it.
    void ShowPicture(int cell, unsigned char* buffer, int width, int height);

private:
    std::optional<int> OpenCell() const;

    EngineContext& m_context;
    int m_nReOpenCrowdWnd = -1;
    InFlightBuffers<char> m_gridsInFlight;
};

} // namespace LiveEngine
