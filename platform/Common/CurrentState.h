#pragma once

#include <atomic>

/// The alarm host's current state as a set of bits (1 armed, 2 disarmed, 4 bypassed, 16 normal, 32 isolated).
/// Callable from any thread.
class CCurrentState
{
public:
    enum Bit : int
    {
        Arming = 1,
        Disarm = 2,
        Bypass = 4,
        Normal = 16,
        Isolate = 32,
    };

    static CCurrentState* Instance();

    int GetType() const { return m_bits.load(); }
    void SetType(int bits) { m_bits.store(bits); }

private:
    CCurrentState() = default;

    std::atomic<int> m_bits{0};
};
