#pragma once

#include "Common/Export.h"

#include <QString>

// The client's folders, as the host has laid them out. Each ends in "/". Callable from any thread.
AMBREL_EXPORT QString QgetConfBasePath();
AMBREL_EXPORT QString QGetValidPathUnderC();
AMBREL_EXPORT QString QGetSystemConfDirPath();
AMBREL_EXPORT QString QGetUserConfDirPath();
AMBREL_EXPORT QString QGetBackupConfUserDirPath();
AMBREL_EXPORT QString QGetSystemDataDirPath();
AMBREL_EXPORT QString QGetBackupDataUserDataDirPath();
AMBREL_EXPORT QString QGetSoundDirPath();
AMBREL_EXPORT QString QGetReportDirPath();
AMBREL_EXPORT QString QGetDatabaseDirPath();
AMBREL_EXPORT QString QGetUserDataDirPath();
AMBREL_EXPORT QString QGetLogDirPath();
AMBREL_EXPORT QString QGetSolutionsDirPath();
AMBREL_EXPORT QString QGetSkinDirPath();
AMBREL_EXPORT QString QGetLanguageDirPath();
AMBREL_EXPORT QString QGetPictureDirPath();
AMBREL_EXPORT QString QGetDefaultFileDirPath();
AMBREL_EXPORT QString QGetCurrentDirPath();
AMBREL_EXPORT QString QGetLangDatabaseDirPath();

/// The configuration folder, "/" and the name.
AMBREL_EXPORT QString QgetConfPath(const QString& name);
AMBREL_EXPORT QString QGetUserLibraryPath(QString name);

/// The path made absolute against the base folder (a leading "/" is absolute already), with every folder along it
/// created. The last step is not created, unless a separator follows it; the result has no trailing separator.
/// If a folder cannot be created, the path comes back as it was given.
AMBREL_EXPORT QString QGetAbsolutePath(const QString& path, const QString& baseFolder);
/// The same against the configuration folder.
AMBREL_EXPORT QString QGetAbsolutePath(const QString& path);

/// The text with each pair of this character reduced to one.
AMBREL_EXPORT QString QReomveRedundantChar(const QString& text, char character);
