#pragma once

#include <QString>

namespace PathRules {

/// "./" and the rest of the path for a file inside the application folder; any other path as it is.
QString RelativeToApplication(const QString& path);

/// Whether `path` is on drive C: but not within `allowedFolder`. Judged by the text alone; never true if
/// `allowedFolder` is relative.
bool IsOnSystemDriveOutside(const QString& path, const QString& allowedFolder);

/// Whether this user can write to the folder, or create it if it is missing. `path` is absolute.
bool IsWritableFolder(const QString& path);

} // namespace PathRules
