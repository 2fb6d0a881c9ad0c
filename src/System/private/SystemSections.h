#pragma once

#include "System/SystemSetting.h"
#include "System/private/SettingsTable.h"

/// The keys of "SystemConfig.ini", grouped by the writer that stores them. The rows point into the record given.
namespace Settings {

inline constexpr char kAlarmConfig[] = "AlarmConfig";

Section General(tagSystemSetting& s);
Section Shortcuts(tagSystemSetting& s);
Section EventCenter(tagSystemSetting& s);
Section P2PTestSwitch(tagSystemSetting& s);

Section Folders(tagSystemSetting& s);
Section PathCheckFlag(tagSystemSetting& s);
Section GeneralSavedWithFolders(tagSystemSetting& s);

Section Alarms(tagSystemSetting& s);
Section FavouriteSplits(tagSystemSetting& s);
Section Attendance(tagSystemSetting& s);

} // namespace Settings
