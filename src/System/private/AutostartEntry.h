#pragma once

#include <QString>

/// The programs that the desktop starts when this user logs in: one XDG autostart file each.
namespace AutostartEntry {

/// `command` is the path of a program, or a command line with double quotes around parts that hold spaces.
/// False for a name that is no plain file name, for an empty command, and when the file cannot be written.
bool Add(const QString& name, const QString& command);

/// True also when there was no such entry.
bool Remove(const QString& name);

} // namespace AutostartEntry
