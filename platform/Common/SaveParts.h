#pragma once

#include <QtGlobal>

class QFileDevice;
class QString;

/// What a save asks of the operating system beyond Qt: the calls behind Common::SaveAtomically. Any thread.
namespace Common::SaveParts {

/// Whether a process with this id runs now; true where that cannot be told, so that its files are left alone.
bool ProcessRuns(qint64 pid);

/// Writes the open file's data through to the disk; true also where its file system cannot.
bool SyncToDisk(QFileDevice& file);

/// Puts the file in the target's place in one step, replacing the target if there is one.
bool RenameOver(const QString& from, const QString& to);

} // namespace Common::SaveParts
