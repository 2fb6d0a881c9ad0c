#pragma once

namespace kalp {

class DBaseLib
{
public:
    /// Prepares the base library for a host of this name: from here on Qt's own warnings reach the log too. Always 0.
    static int Init(const char* name);
};

} // namespace kalp
