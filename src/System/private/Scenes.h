#pragma once

#include "System/SceneInfo.h"

#include <QVector>

namespace UICommonMdl {
class CIniFile;
}

namespace Settings {

/// One scene per section, sorted by position.
QVector<tagSceneInfo> ReadScenes(UICommonMdl::CIniFile& file);

void WriteScenes(UICommonMdl::CIniFile& file, QVector<tagSceneInfo> scenes);

} // namespace Settings
