#pragma once

#include "System/BackupFileInfo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Archiver;

// The archive work of a backup. It shows nothing: what the user is to be told comes back with the result, for the
// front to show. Blocks while the archiver runs: not for the GUI thread.
namespace BackupWriter {

// The groups of the backup file list, and the extensions of what an archive holds.
constexpr char kSettingsGroup[] = "SystemSetting";
constexpr char kFolderGroup[] = "Folder";
constexpr char kSettingsExtension[] = "vqb";
constexpr char kArchiveExtension[] = "yrdata";
constexpr char kFolderArchiveExtension[] = ".zip";

struct Outcome
{
    /// 0 once the archive holds everything; -1 otherwise, and an archive that was there before is as it was.
    int result = -1;
    /// What the user is to be told, in order.
    QStringList notices;
};

/// What a backup packs, and how each part is reached.
struct Sources
{
    BackupFileGroups groups;
    std::function<QString(const tagFileInfo&)> pathOf;
    /// Writes the settings file: 0, or -1.
    std::function<int(const QString& path)> exportSettings;
};

/// Adds one file, or a folder's contents for a source ending in "/*", each under its own name so that they unpack
/// into the folder they came from. Nothing once done; the archiver's error otherwise.
std::optional<QString> Compress(const Archiver& archiver, const QString& archive, const QString& source);

/// The notice of an archiver error.
QString CompressFailedNotice(const QString& error);

/// Writes "<path>.yrdata" (the path's own name when it already has that extension) with the settings file,
/// "<path>.vqb", and the files and folders of the groups.
Outcome Write(const Archiver& archiver, const QString& path, const Sources& sources);

} // namespace BackupWriter
