#pragma once

#include <QColor>
#include <QPixmap>
#include <QStringList>

/// The pictures, colours and style sheets of the current skin; assets/skins/README.md says how to add some.
/// A skin picture is decoded once per process. One that the skin lacks is logged and comes back null.
/// GUI thread only, except where stated.
namespace UICommonMdl::Skin {

inline constexpr char kLibraryModule[] = "Ambrel";

/// Selects the skin (see VeskGUI::SetSkinVersion) and gives the application its palette and style sheet.
/// Widgets keep the pictures they already took, so call it before building any.
void Apply(const QString& name);

/// Any thread.
bool IsLight();

/// A colour of assets/skins/palette.tsv, such as "accent"; invalid for an unknown name.
QColor Color(const QString& name);

/// A module's picture in the current skin: Picture("RealPlayCtrl/btn_bar.png").
QPixmap Picture(const QString& file, const QString& module = kLibraryModule);

/// The picture at a full path or resource path. A file outside the skins is simply loaded.
QPixmap PictureAt(const QString& path, const char* format = nullptr);

/// Frame `index` of a strip of `count` equally wide frames; null for a null strip.
QPixmap Frame(const QPixmap& strip, int index, int count);

/// ":/<application>/<module>/<skin>/<module>/<file>", in the current skin unless one is named. Any thread.
QString ResourcePath(const QString& file, const QString& module = kLibraryModule, const QString& skin = {});

/// The skin pictures that were asked for and not found since the last call.
QStringList TakeMissingPictures();

} // namespace UICommonMdl::Skin
