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

/// Gives the open file the mode bits of the file at `replaced` (of them only the owner's where `ownerOnly`), and its
/// owner and group where this process may set them. True also where there is no file at `replaced`.
bool TakeAccessOf(const QString& replaced, QFileDevice& file, bool ownerOnly);

/// Puts the file in the target's place in one step, replacing the target if there is one.
bool RenameOver(const QString& from, const QString& to);

} // namespace Common::SaveParts
