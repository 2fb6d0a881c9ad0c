#pragma once

#include "RealPlayCtrl/Engine/private/SplitTrack/SplitGeometry.h"

#include <QString>

#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace LiveEngine::Split {

/// Regions of every camera in one mode, by camera id.
using CameraRegions = std::map<QString, Regions>;
/// One `CameraRegions` for each mode with regions, by `ModeInfo::slot`.
using ModeRegions = std::array<CameraRegions, kModeCount>;

/// The split-track state of one engine, and the file "SplitInfo.xml" that keeps part of it between runs. GUI thread.
///
/// Several engines keep their own state over the one file, so a write brings in only what this one has changed and
/// keeps the rest of the file as it is.
class SplitStore
{
public:
    /// Merges the file into the state: what the file names replaces what is in memory, the rest stays. Then the
    /// working regions become the stored ones, but for the regions in `tracked` (camera, region), which keep their
    /// working place as stored one. False, changing nothing, for a missing or damaged file or one without cameras.
    bool ReadSplitInfoFromXML(const std::vector<std::pair<QString, int>>& tracked);
    /// False when there is nothing to store, or when the file could not be saved; the changes then wait for the next
    /// write. A write that would not change the file leaves it alone.
    bool WriteSplitInfoToXML();

    /// Stores one region; a mode without regions is ignored.
    void WriteOrgWinDrawRectSplitData(const QString& cameraId, int mode, int region, const Region& rect);

    /// 0 for a camera never started in a mode with regions.
    int GetAutoOpenSplitMode(const QString& cameraId) const;
    void SetAutoOpenSplitMode(const QString& cameraId, int mode);
    /// The mode last started for the camera in the cell; 0 if none.
    int GetWindowSplitMode(int cell, const QString& cameraId) const;
    void SetWindowSplitMode(int cell, const QString& cameraId, int mode);
    /// Follows two cells that have changed places.
    void ExchangeCells(int a, int b);

    /// False for a camera without stored switch.
    bool EPTZLinkStatus(const QString& cameraId) const;
    void SetEPTZLinkStatus(const QString& cameraId, bool on);

    /// The camera's working regions in the mode; null if it has none, or for a mode without regions.
    Regions* WorkingRegions(int mode, const QString& cameraId);
    void SetWorkingRegions(int mode, const QString& cameraId, const Regions& regions);
    /// The camera's stored regions in the mode; empty if it has none.
    Regions StoredRegions(int mode, const QString& cameraId) const;

    static QString FilePath();

private:
    struct FileState
    {
        ModeRegions stored;
        std::map<QString, int> autoOpen;
        std::map<QString, bool> eptz;
        std::set<QString> cameras; ///< Those named anywhere in the file.
    };

    ModeRegions m_mapOrgWinDrawRect; ///< As stored, and as the file has them.
    ModeRegions m_mapSplitWndRect;   ///< Where the regions are now.
    std::map<QString, int> m_mapAutoOpenSplitMode;
    std::map<QString, bool> m_mapEPTZLinkStatus;
    std::map<int, std::map<QString, int>> m_mapWndSplitMode;

    // What this engine has changed since its last write: (slot, camera), and cameras.
    std::set<std::pair<int, QString>> m_changedRegions;
    std::set<QString> m_changedAutoOpen;
    std::set<QString> m_changedEPTZ;

    FileState MergedIntoFile(FileState file);
};

} // namespace LiveEngine::Split
