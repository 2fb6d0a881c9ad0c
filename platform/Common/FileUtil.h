#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

/// File routines for any thread. Those that change files log why they failed.
namespace Common {

bool FileExists(const QString& path);
/// True if the file is gone afterwards.
bool RemoveFile(const QString& path);

/// The whole file; nothing if it is missing or cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& path);

/// Who may use a saved file. A file replaced keeps its owner and group where the process may set them.
enum class FileAccess
{
    Usual,    ///< The mode of the file replaced, or the user's default.
    OwnerOnly ///< The owner's bits of the file replaced, or read and write for the owner.
};

/// Replaces the file in one step, creating its folders: after a failure or a crash the old content is intact.
[[nodiscard]] bool SaveAtomically(const QString& path, const QByteArray& content,
                                  FileAccess access = FileAccess::Usual);
/// The same for content that `write` puts into the file as it is made; false from it fails the save.
[[nodiscard]] bool WriteAtomically(const QString& path, const std::function<bool(QIODevice&)>& write,
                                   FileAccess access = FileAccess::Usual);
[[nodiscard]] bool CopyAtomically(const QString& source, const QString& target);
/// Copies a file to a target (a "\\" in it taken as "/") unless the target is the source, the source is missing or the
/// target exists already. A failed copy is logged as a trace: its callers go on without the copy.
void CopyFileUnlessPresent(const QString& source, const QString& target);

/// Renames a file that could not be understood to "<name>.damaged" (numbered if that is taken), so that the next save
/// does not destroy it. True if the path is free afterwards; otherwise do not write to it.
[[nodiscard]] bool SetDamagedFileAside(const QString& path);

/// stem + extension if nothing has that path, else the first free of stem + "_1" + extension, "_2" and so on.
QString FreeFilePath(const QString& stem, const QString& extension);

/// The bytes this user may still write where the path is or would be; 0 if unknown.
qint64 FreeSpace(const QString& path);
/// The mount point of the disk on which the path is or would be.
QString MountPoint(const QString& path);

/// Replaces each of / : * ? " \ < > | by an underscore, in place.
void ReplaceForbiddenCharacters(QByteArray& name);
/// Outside text as one step of a path that stays in its folder: as above, and also without control characters and
/// never "." or "..".
QString CleanFileName(const QString& name);

/// The most bytes of UTF-8 that a file or folder name may have.
constexpr int kMostFileNameBytes = 255;
/// A composed name cut to fit: what follows its last "_" (a date or an id, and the extension) stays whole where it
/// can, and what goes before it is shortened.
QString FitFileName(const QString& name, int maxBytes = kMostFileNameBytes);
/// "<first>_<second><ending>" from two outside names, each cleaned as above and cut at a character boundary so that
/// the whole takes at most `maxBytes`: the shorter keeps up to half of the room, the longer gets the rest, and
/// `ending` (a date, an id, the extension) stays whole.
QString JoinNamesToFit(const QString& first, const QString& second, const QString& ending,
                       int maxBytes = kMostFileNameBytes);

} // namespace Common
