#pragma once

#include "Common/Export.h"

#include <QString>

/// The play speeds of the play tool bar's speed button: their rates, labels and tool tips. Plain values; any thread.
namespace PlaySpeed {

struct Rate
{
    double speed;
    const char* label;
    /// In the translation context "PlayCtrlToolBar".
    const char* tip;
};

/// Slowest first.
AMBREL_EXPORT const Rate* begin();
AMBREL_EXPORT const Rate* end();

/// Nothing for a label or a speed that is not one of the rates.
AMBREL_EXPORT const Rate* FindLabel(const QString& label);
AMBREL_EXPORT const Rate* FindSpeed(double speed);
/// The rate that the button goes to from `speed`: the next faster one, and after the fastest the slowest. From a speed
/// that is not one of the rates, normal speed.
AMBREL_EXPORT const Rate& Next(double speed);

} // namespace PlaySpeed
