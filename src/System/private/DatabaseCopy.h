#pragma once

#include <QString>

/// Copies files that may be open elsewhere in this process. A database is read through SQLite, which takes its locks
/// and sees only committed data; opening and closing it as a plain file would drop the locks of its connections.
namespace DatabaseCopy {

bool IsDatabase(const QString& path);

/// Copies `source` to a new file `target`. False, with nothing at `target`, if it could not be copied whole.
bool CopyFile(const QString& source, const QString& target);

} // namespace DatabaseCopy
