#include "support/RandomDays.h"

#include <QtGlobal>

quint32 TestSeed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("AMBREL_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::system()->generate();
}

std::vector<Take> RandomDay(QRandomGenerator& random, int span)
{
    constexpr int kFramesPerSecond = 25;
    constexpr int kMostTakes = 6;
    constexpr int kLongest = 8 * kFramesPerSecond;
    std::vector<Take> day(size_t(random.bounded(1, kMostTakes + 1)));
    for (Take& take : day) {
        // Now and then one begins with the one before, and one lasts a few pictures only.
        take.second = &take != day.data() && random.bounded(4) == 0 ? (&take - 1)->second : random.bounded(span);
        take.frames = random.bounded(5) == 0 ? random.bounded(1, kFramesPerSecond) : random.bounded(1, kLongest + 1);
    }
    return day;
}
