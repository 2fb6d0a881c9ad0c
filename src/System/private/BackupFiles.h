#pragma once

#include "System/BackupFileInfo.h"
#include "System/private/SettingsRecords.h"

#include <QStringList>

#include <optional>

/// Where the files of the backup file list lie, and how they are read for a backup. Callable from any thread.
namespace BackupFiles {

/// The companion recorder, whose folder lies beside the configuration base folder.
constexpr char kSibling[] = "Dorvex";

/// The configuration base folder, without a trailing separator; the names in backups are relative to it.
QString Base();
QString InBase(const QString& name);
/// The file name of an entry's name, which may hold folders.
QString LastComponent(const QString& name);

/// The absolute path of a stored name, if it lies inside the configuration base folder or the sibling's folder,
/// also after following the links of the folders on its way. Empty otherwise.
QString ContainedTarget(const QString& name);

bool IsWildcard(const tagFileInfo& entry);
/// The files that a wildcard entry stands for, relative to the configuration base folder. Links are not followed.
QStringList WildcardFiles(const tagFileInfo& entry);

/// A file's content for a backup; a database is read through SQLite.
std::optional<QByteArray> ReadForBackup(const QString& path);
/// The files of the settings group that exist. Nothing if one of them cannot be read.
std::optional<QList<SettingsRecords::Entry>> CollectSettings(const QList<tagFileInfo>& group);

} // namespace BackupFiles
