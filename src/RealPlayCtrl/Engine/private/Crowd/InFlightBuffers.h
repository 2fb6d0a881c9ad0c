#pragma once

#include <mutex>
#include <unordered_set>

namespace LiveEngine {

/// Buffers on their way to the GUI thread in queued signals. Qt drops a queued call whose receiver has gone, and with
/// it the buffer, so whatever is still listed when this is destroyed is freed here. Callable from any thread.
template <typename Byte>
class InFlightBuffers
{
public:
    InFlightBuffers() = default;
    InFlightBuffers(const InFlightBuffers&) = delete;
    InFlightBuffers& operator=(const InFlightBuffers&) = delete;
    ~InFlightBuffers()
    {
        for (Byte* buffer : m_buffers)
            delete[] buffer;
    }

    /// Lists a buffer, allocated with new[], that is about to be sent.
    void Add(Byte* buffer)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_buffers.insert(buffer);
    }

    /// True if the buffer was listed: the caller owns it again.
    bool Take(Byte* buffer)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_buffers.erase(buffer) > 0;
    }

private:
    std::mutex m_mutex;
    std::unordered_set<Byte*> m_buffers;
};

} // namespace LiveEngine
