#pragma once

#include "Common/Export.h"

#include <QByteArray>

/// A source of random bytes, for one thread at a time.
class AMBREL_EXPORT IRander
{
public:
    virtual ~IRander() = default;

    /// Always 0.
    virtual int Seed(unsigned int seed) = 0;
    /// Exactly this many bytes.
    virtual QByteArray Rand(int count) = 0;
};
