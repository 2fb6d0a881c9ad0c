#pragma once

#include <QString>

/// Which skin is in effect. Callable from any thread.
namespace VeskGUI {

inline constexpr char kLightSkin[] = "White";
inline constexpr char kDarkSkin[] = "Dark";

/// The first folder of every skin resource path: ":/<application>/<module>/<skin>/<module>/<file>".
/// Such paths can be opened once this has been called.
QString GetAppName();

/// kLightSkin (the default) or kDarkSkin.
QString GetSkinVersion();

/// A name that contains "White" in any case selects the light skin, any other the dark one.
/// This only redirects look-ups; UICommonMdl::Skin::Apply also restyles the application.
void SetSkinVersion(const QString& name);

/// The folder that holds one sub-folder per skin; ends in "/".
QString GetSkinRoot();

} // namespace VeskGUI
