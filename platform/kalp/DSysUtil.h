#pragma once

namespace kalp {

class DSysUtil
{
public:
    /// The calling thread's id, as the system's tools show it.
    static unsigned long GetCurrentThreadID();
};

} // namespace kalp
