#pragma once

#include "System/ProductSettings.h"
#include "System/SystemSetting.h"
#include "System/private/SettingsTable.h"

namespace Settings {

/// The global sound and the sound of every slot, with defaults in the product's language.
Section AlarmSounds(tagSystemSetting& s, const tagProductSettings& product);

/// Gives slots that still name a file of an earlier version its present name, in the same folder.
void RenameOldAlarmSounds(tagSystemSetting& s);

} // namespace Settings
