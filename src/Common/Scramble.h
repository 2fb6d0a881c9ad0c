#pragma once

#include "Common/Export.h"

#include <QString>

/// Hides an ASCII text among filler characters, as Base64. It is a mask, not a cipher: there is no key.
AMBREL_EXPORT QString QScrambleString(const QString& text);
/// The text that QScrambleString hid.
AMBREL_EXPORT QString QUnscrambleString(const QString& scrambled);
