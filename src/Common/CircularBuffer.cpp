#include "Common/CircularBuffer.h"

#include "kalp/Log.h"

#include <cstring>
#include <memory_resource>

namespace {

/// Hands out blocks by size class, so that neither a frame's length nor the number of frames makes it slower.
class FramePool
{
public:
    /// Never destroyed: a static buffer of the host may give its frames back during exit.
    static FramePool& Instance()
    {
        static auto* const pool = new FramePool;
        return *pool;
    }

    char* Take(std::size_t size)
    {
        const std::lock_guard lock(m_mutex);
        return static_cast<char*>(m_blocks.allocate(size));
    }

    void GiveBack(char* bytes, std::size_t size)
    {
        const std::lock_guard lock(m_mutex);
        m_blocks.deallocate(bytes, size);
    }

private:
    static constexpr std::size_t kLargestPooledFrame = 1024 * 1024;

    std::mutex m_mutex;
    std::pmr::unsynchronized_pool_resource m_blocks{{0, kLargestPooledFrame}};
};

} // namespace

CircularBuffer::data_cach::data_cach(quint64 size)
    : bytes(FramePool::Instance().Take(size))
    , length(size)
{}

CircularBuffer::data_cach::~data_cach()
{
    KALP_LOG(Trace, "In");
    FramePool::Instance().GiveBack(bytes, length);
    KALP_LOG(Trace, "Out");
}

CircularBuffer::CircularBuffer(int frameLimit)
    : m_frameLimit(quint64(frameLimit))
{
    KALP_LOG(Trace, "create circular buffer[size:%d]", frameLimit);
}

CircularBuffer::~CircularBuffer()
{
    KALP_LOG(Info, "In");
    m_frames.clear();
    KALP_LOG(Info, "Out");
}

quint64 CircularBuffer::write(const char* bytes, quint64 length)
{
    if (!bytes || length == 0 || m_frameLimit == 0)
        return 0;

    const std::lock_guard lock(m_mutex);
    // Copied before anything is removed: `bytes` may be the frame that was handed out.
    try {
        std::memcpy(m_frames.emplace_back(length).bytes, bytes, length);
    } catch (const std::bad_alloc&) {
        KALP_LOG(Error, "No memory for a frame of %llu bytes", length);
        return 0;
    }
    m_byteTotal += length;
    if (m_frames.size() > m_frameLimit || m_handedOut)
        RemoveOldest();
    return length;
}

char* CircularBuffer::readOneFrame(quint64& length)
{
    const std::lock_guard lock(m_mutex);
    m_handedOut = !m_frames.empty();
    length = m_handedOut ? m_frames.front().length : 0;
    return m_handedOut ? m_frames.front().bytes : nullptr;
}

bool CircularBuffer::popOneFrame()
{
    const std::lock_guard lock(m_mutex);
    if (m_frames.empty())
        return false;
    RemoveOldest();
    return true;
}

quint64 CircularBuffer::size() const
{
    const std::lock_guard lock(m_mutex);
    return m_byteTotal;
}

void CircularBuffer::RemoveOldest()
{
    m_byteTotal -= m_frames.front().length;
    m_frames.pop_front();
    m_handedOut = false;
}
