#pragma once

#include <QPixmap>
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

/// Where this folder's widgets take their pictures from: the skin's picture cache, which lives in a higher folder and
/// registers itself when it is loaded.
using PictureSource = QPixmap (*)(const QString& file, const QString& module);
void SetPictureSource(PictureSource source);
/// A module's picture in the current skin; an empty one while no source is set.
QPixmap Picture(const QString& file, const QString& module);

} // namespace VeskGUI
