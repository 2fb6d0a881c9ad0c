/*
 * Packs a backup in a temporary work folder and copies the finished archive to its place as the
 * last step. Write derives the names of the settings file and the archive from one path, starts
 * from a copy of an archive that is already there, gathers the files of the groups beside it and
 * hands them to the archiver in one call. Compress turns a folder entry into an archive of its
 * own, which then goes into the outer one. A failure returns early with the notices gathered so
 * far, and the work folder goes with its QTemporaryDir.
 */
#include "System/private/BackupWriter.h"

#include "Common/Archiver.h"
#include "Common/FileUtil.h"
#include "System/private/BackupFiles.h"
#include "System/private/DatabaseCopy.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>

namespace BackupWriter {
namespace {

/// The extension of the file name alone, without its dot; empty if it has none.
QString Extension(const QString& path)
{
    // Taking the file name first keeps the dot of a folder from counting: "/a.b/c" has no
    // extension, while "/a/c.tar.gz" gives "gz".
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString WithExtension(const QString& path, const char* extension)
{
    const QString suffix = Extension(path);
    // The extra 1 drops the dot. "x." has an empty extension but still ends in a dot, so it is cut
    // too and becomes "x.vqb" rather than "x..vqb".
    const QString stem = suffix.isEmpty() && !path.endsWith('.') ? path : path.left(path.size() - suffix.size() - 1);
    return stem + '.' + QLatin1String(extension);
}

Outcome Failed(QStringList notices = {})
{
    return {-1, std::move(notices)};
}

} // namespace

std::optional<QString> Compress(const Archiver& archiver, const QString& archive, const QString& source)
{
    QStringList sources{source};
    if (source.endsWith("/*")) {
        const QDir folder(source.chopped(2));
        sources.clear();
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            sources << folder.filePath(name);
    }
    const Archiver::Result added = archiver.Add(archive, sources);
    if (added)
        return std::nullopt;
    KALP_LOG(Error, "Compress file failed:%s.", qUtf8Printable(added.error));
    return added.error;
}

QString CompressFailedNotice(const QString& error)
{
    return QObject::tr("Compress file failed: %1 .").arg(error);
}

Outcome Write(const Archiver& archiver, const QString& path, const Sources& sources)
{
    const QString settingsPath = WithExtension(path, kSettingsExtension);
    // Both "/b/x" and "/b/x.yrdata" give "/b/x.yrdata" and "/b/x.vqb". Another extension is
    // replaced: "/b/x.old" gives the same two names.
    const QString archivePath = Extension(path) == kArchiveExtension ? path : WithExtension(path, kArchiveExtension);
    KALP_LOG(Info, "finish strFilePath = %s", qUtf8Printable(settingsPath));

    // Work files stay private, and the archive is replaced only once it is complete.
    const QTemporaryDir work;
    if (!work.isValid())
        return Failed();
    const QString workArchive = work.filePath(QFileInfo(archivePath).fileName());
    // New entries are added to a copy of the earlier archive, so what it held stays in and the
    // original is not touched if a later step fails.
    if (QFile::exists(archivePath) && !QFile::copy(archivePath, workArchive)) {
        KALP_LOG(Error, "Cannot copy %s to add to it.", qUtf8Printable(archivePath));
        return Failed();
    }
    const QString settingsFile = work.filePath(QFileInfo(settingsPath).fileName());
    // Exported before the groups are copied, so that a failure here ends the backup before the
    // longer work begins.
    if (sources.exportSettings(settingsFile) != 0)
        return Failed();
    KALP_LOG(Info, "strZipDir = %s", qUtf8Printable(work.path()));

    QStringList notices;
    QStringList added;
    for (auto group = sources.groups.cbegin(); group != sources.groups.cend(); ++group) {
        // This group is not copied file by file; the settings file exported above goes in instead.
        if (group.key() == kSettingsGroup)
            continue;
        for (const tagFileInfo& entry : group.value()) {
            const QString source = sources.pathOf(entry);
            // The folders of the name are dropped, so all copies lie side by side: "a/x.db" and
            // "b/x.db" both map to "x.db", and the second one meets the check for an existing copy
            // below.
            const QString copy = work.filePath(Common::CleanFileName(BackupFiles::LastComponent(entry.name)));
            if (group.key() == kFolderGroup) {
                // A folder that is missing or empty is left out without a notice and does not fail
                // the backup.
                if (!QFileInfo(source).isDir() || QDir(source).isEmpty())
                    continue;
                const QString folderArchive = copy + kFolderArchiveExtension;
                KALP_LOG(Info, "strFolderZipFile = %s", qUtf8Printable(folderArchive));
                if (const auto error = Compress(archiver, folderArchive, source + "/*"))
                    return Failed(notices << CompressFailedNotice(*error));
                added << folderArchive;
                continue;
            }
            if (!QFileInfo(source).isFile())
                continue;
            KALP_LOG(Info, "Ready to backup file [%s].", qUtf8Printable(source));
            KALP_LOG(Info, "Ready strFolderZipFile = %s", qUtf8Printable(copy));
            // This also catches an entry named like the settings file, which is already in the
            // work folder. The entry is skipped with a notice and the backup goes on, whereas a
            // failed copy ends it.
            if (QFileInfo::exists(copy)) {
                notices << QObject::tr("File %1 already exists,copy failed!").arg(copy);
                continue;
            }
            if (!DatabaseCopy::CopyFile(source, copy))
                return Failed(notices);
            added << copy;
        }
    }

    KALP_LOG(Info, "sda file = %s", qUtf8Printable(settingsPath));
    added << settingsFile;
    const Archiver::Result archived = archiver.Add(workArchive, added);
    if (!archived) {
        KALP_LOG(Error, "Compress file failed:%s.", qUtf8Printable(archived.error));
        return Failed(notices << CompressFailedNotice(archived.error));
    }
    KALP_LOG(Info, "exit file = %s", qUtf8Printable(archivePath));
    // The first and only write to the archive's final path; each earlier return leaves that path
    // as it was.
    return {Common::CopyAtomically(workArchive, archivePath) ? 0 : -1, notices};
}

} // namespace BackupWriter
