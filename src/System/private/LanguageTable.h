#pragma once

#include "System/private/SettingsTable.h"

namespace Settings {

/// The languages of this edition with their style sheets and documents, as rows that are only written.
Section EditionLanguages();

} // namespace Settings
