#pragma once

#include "System/ProductSettings.h"

namespace UICommonMdl {
class CIniFile;
}

namespace Settings {

/// Loads the P2P server list of the user's file. If that has none, the list of the "Settings.ini" in `defaultFolder`
/// is loaded and copied into it.
void LoadP2PServers(UICommonMdl::CIniFile& userFile, const QString& defaultFolder, tagProductSettings& p);

} // namespace Settings
