#pragma once

#include "System/BackupFileInfo.h"

/// Puts the groups of the file into `groups`, over those of the same name. A file that cannot be read changes nothing.
void MergeBackupFileList(const QString& path, BackupFileGroups& groups);
