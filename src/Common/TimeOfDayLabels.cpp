#include "Common/TimeOfDayLabels.h"

const std::array<QString, kMinutesPerDay> TimeOfDayLabels = [] {
    std::array<QString, kMinutesPerDay> labels;
    for (int minute = 0; minute < kMinutesPerDay; ++minute)
        labels[minute] = QString::asprintf("%02d:%02d", minute / 60, minute % 60);
    return labels;
}();
