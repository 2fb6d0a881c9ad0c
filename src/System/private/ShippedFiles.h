#pragma once

#include <QString>

/// The read-only files that are installed with the program, and their copies in the user's folders.
namespace ShippedFiles {

/// Without a trailing separator, like DefaultsFolder.
QString Folder();
QString DefaultsFolder();

/// Copies those sounds, system configuration files and first user files that the user's folders lack.
void InstallMissing();

/// Replaces the user's "role.xml"; a failure leaves it as it was.
void InstallRoles();

/// Replaces the language file of the companion recorder, if that is installed beside `programFolder`, by the
/// one in the folder `templates`.
void InstallRecorderLanguage(const QString& templates, const QString& programFolder, bool chinese);

} // namespace ShippedFiles
