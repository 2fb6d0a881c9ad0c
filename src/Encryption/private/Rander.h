#pragma once

#include "Encryption/IRander.h"

#include <memory>
#include <random>

/// A pseudo-random generator of its own, seeded from the time and the computer's identity.
class RanderSimple final : public IRander
{
public:
    RanderSimple();

    int Seed(unsigned int seed) override;
    QByteArray Rand(int count) override;

private:
    std::mt19937 m_generator;
};

/// The operating system's cryptographic source, with a RanderSimple for when that fails.
class RanderForWin final : public IRander
{
public:
    /// Seeds only the fall-back.
    int Seed(unsigned int seed) override;
    QByteArray Rand(int count) override;

private:
    IRander& Fallback();

    std::unique_ptr<IRander> m_fallback;
};

/// Fills the bytes from the operating system; false if it cannot.
bool FillFromSystemRandom(QByteArray& bytes);
