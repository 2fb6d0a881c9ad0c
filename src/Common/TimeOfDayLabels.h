#pragma once

#include <QString>

#include <array>

inline constexpr int kMinutesPerDay = 24 * 60;

/// "00:00" to "23:59" by minute of the day, so that drawing a time line formats no text. Readable from any thread.
extern const std::array<QString, kMinutesPerDay> TimeOfDayLabels;
