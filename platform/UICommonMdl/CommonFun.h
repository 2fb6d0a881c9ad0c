#pragma once

#include <QString>

class QWidget;

namespace UICommonMdl::CommonFun {

/// The path on disk of a module's file in the current skin; for an empty file the module's folder, ending in "/".
/// Callable from any thread.
QString GetSkinPath(const QString& module, const QString& file);

/// Applies the sheet `<module>/<subFolder>/<file>` of the current skin; a missing sheet changes nothing.
/// An empty file stands for the module's own sheet: "BottomGuide.css" in the module "BottomGuide".
void SetStyleSheet(QWidget* widget, const QString& subFolder, const QString& file, const QString& module);

/// False, with `text` untouched, when the file cannot be read.
bool loadStyleSheet(const QString& path, QString& text);

} // namespace UICommonMdl::CommonFun

namespace UICommonMdl::CommonFun {

/// The file to use for a configuration file that may have a backup copy. This kit keeps no such copies, so it is
/// the path itself.
inline QString GetHasBackupConfigFileName(const QString& path)
{
    return path;
}

} // namespace UICommonMdl::CommonFun
