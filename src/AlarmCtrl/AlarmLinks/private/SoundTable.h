#pragma once

#include <optional>

namespace Ambrel::Links {

/// The per-kind alarm sound setting that an alarm type plays; nothing for a type without one.
std::optional<int> SoundIndexOfType(int alarmType);

/// How many alarm types have a sound of their own.
int SoundTableSize();

} // namespace Ambrel::Links
