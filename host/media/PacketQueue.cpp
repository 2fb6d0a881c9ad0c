/*
 * Buffers packets for a decoder and limits them by count and by bytes. With Push() the source is
 * to watch IsFull() and wait; with PushOrSkip() waiting packets are thrown away instead. Pop()
 * needs a queue that is not empty.
 */
#include "host/media/PacketQueue.h"

namespace host::media {

namespace {
constexpr size_t kUpperMark = 200;
constexpr size_t kLowerMark = 100;
constexpr size_t kMaxPackets = 1000;
constexpr qint64 kMaxBytes = 8 << 20;
constexpr std::chrono::milliseconds kLongestLiveDelay{400};
} // namespace

void PacketQueue::Push(const Packet& packet)
{
    m_entries.push_back({packet, {}});
    m_bytes += packet.Size();
    if (m_entries.size() >= kUpperMark || m_bytes >= kMaxBytes)
        m_isFull = true;
}

void PacketQueue::PushOrSkip(const Packet& packet, Clock::time_point now)
{
    const bool overflows = m_entries.size() >= kMaxPackets || m_bytes >= kMaxBytes;
    // A fresh queue awaits a key frame again, so data is dropped until one comes; a break or an
    // end passes and replaces what was waiting.
    if (overflows || !packet.IsData() || (packet.IsKeyFrame() && Delay(now) > kLongestLiveDelay))
        *this = {};
    if (packet.IsKeyFrame())
        m_awaitsKeyFrame = false;
    if (m_awaitsKeyFrame && packet.IsData())
        return;
    m_entries.push_back({packet, now});
    m_bytes += packet.Size();
}

Packet PacketQueue::Pop()
{
    Packet packet = std::move(m_entries.front().packet);
    m_entries.pop_front();
    m_bytes -= packet.Size();
    // 200 packets make the queue full, and at 101 it still is; 100 or fewer, with at most 4 MiB,
    // reopen it.
    if (m_entries.size() <= kLowerMark && m_bytes <= kMaxBytes / 2)
        m_isFull = false;
    return packet;
}

Clock::duration PacketQueue::Delay(Clock::time_point now) const
{
    return IsEmpty() ? Clock::duration() : now - m_entries.front().arrival;
}

} // namespace host::media
