#pragma once

#include <QRandomGenerator>

#include <vector>

/// One recording of a made-up day: where it begins, in seconds after the day's first moment looked at, and how many
/// pictures it holds at 25 a second; none is a file just begun, empty yet.
struct Take
{
    int second = 0;
    int frames = 0;
};

/// The seed of a test's random cases: AMBREL_SEED when it is set, so that a failure can be run again, or a new one.
quint32 TestSeed();

/// A day of a few short recordings in random order: they overlap, nest, begin in one second, and some last under a
/// second. All begin in the first `span` seconds.
std::vector<Take> RandomDay(QRandomGenerator& random, int span = 16);
