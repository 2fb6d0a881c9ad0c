#include "System/private/SafeArchive.h"

#include "Common/Archiver.h"
#include "kalp/Log.h"

#include <QDirIterator>
#include <QFileInfo>

#include <optional>

namespace {

/// Every entry of the archiver's technical listing: its path, and whether it is a link or a folder.
struct ArchiveEntry
{
    QString path;
    bool link = false;
    bool folder = false;
};

std::optional<QList<ArchiveEntry>> ListArchive(const Archiver& archiver, const QString& archive)
{
    const Archiver::Result listing = archiver.List(archive);
    if (!listing) {
        KALP_LOG(Error, "Cannot read the archive %s: %s", qUtf8Printable(archive), qUtf8Printable(listing.error));
        return std::nullopt;
    }
    QList<ArchiveEntry> entries;
    for (const QString& line : listing.output.split('\n')) {
        const QString key = line.section(" = ", 0, 0).trimmed();
        const QString value = line.section(" = ", 1);
        if (key == "Path")
            entries.append({value, false, false});
        else if (entries.isEmpty())
            continue;
        else if (key == "Folder")
            entries.last().folder = value.trimmed() == "+";
        // The second word is the Unix mode, as ls shows it.
        else if (key == "Attributes")
            entries.last().link = value.section(' ', 1, 1).startsWith('l');
    }
    return entries;
}

bool IsSafeEntry(const ArchiveEntry& entry, bool flat)
{
    const QString path = QString(entry.path).replace('\\', '/');
    const QStringList parts = path.split('/');
    return !entry.link && !path.isEmpty() && !path.startsWith('/') && !path.contains(':') && !parts.contains("..") &&
           !(flat && (parts.size() > 1 || entry.folder));
}

} // namespace

bool ExtractSafely(const Archiver& archiver, const QString& archive, const QString& folder, bool flat)
{
    const std::optional<QList<ArchiveEntry>> entries = ListArchive(archiver, archive);
    if (!entries)
        return false;
    for (const ArchiveEntry& entry : *entries) {
        if (!IsSafeEntry(entry, flat)) {
            KALP_LOG(Error, "The archive %s holds an entry outside its folder: %s", qUtf8Printable(archive),
                     qUtf8Printable(entry.path));
            return false;
        }
    }
    const Archiver::Result extracted = archiver.Extract(archive, folder);
    if (!extracted) {
        KALP_LOG(Error, "Cannot unpack %s: %s", qUtf8Printable(archive), qUtf8Printable(extracted.error));
        return false;
    }
    for (QDirIterator found(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
         found.hasNext();) {
        if (QFileInfo(found.next()).isSymLink())
            return false;
    }
    return true;
}
