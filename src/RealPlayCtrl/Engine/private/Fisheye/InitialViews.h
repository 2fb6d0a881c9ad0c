#pragma once

#include "RealPlayCtrl/Engine/FisheyeTypes.h"

#include <array>
#include <map>
#include <set>
#include <string>

namespace LiveEngine::Fisheye {

/// Where the sub-views of each fisheye camera were last pointed, with one file for each install mode.
///
/// Every engine has a store of its own over the same files, so a write only brings in what this one has changed.
class InitialViews
{
public:
    using Modes = std::map<int, FisheyeInitModeInfo>;
    using Cameras = std::map<std::string, Modes>;

    /// All zero if nothing is stored.
    FisheyeInitModeInfo Find(int installMode, const std::string& cameraId, int displayMode) const;
    /// Notes a sub-view's view, in memory only. Ignores an unknown install mode.
    void Record(int installMode, const std::string& cameraId, int displayMode, int position,
                const KWX::FisheyeView& view);

    /// A camera that a file names gets exactly what the file holds; the others keep what they have.
    void ReadFisheyeInitInfoFromXML();
    /// False if there is nothing to store, or if a file could not be saved; its changes then wait for the next write.
    bool WriteFisheyeInitInfoToXML();

    /// False for a file that is missing, empty or damaged; the cameras before the damage are read all the same.
    bool ReadFisheyeModeInfo(int installMode);
    bool WriteFisheyeModeInfo(int installMode);

private:
    struct Store
    {
        Cameras cameras;
        /// The positions that the file does not have yet, by camera and display mode.
        std::map<std::string, std::map<int, std::set<int>>> unsaved;

        /// The file's content with this store's changes, and with whatever else of the store it lacks.
        Cameras MergedInto(Cameras file) const;
    };

    std::array<Store, FishFit_Terra + 1> m_stores; ///< By install mode.
};

} // namespace LiveEngine::Fisheye
