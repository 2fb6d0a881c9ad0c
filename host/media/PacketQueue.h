#pragma once

#include "host/media/Feed.h"

#include <algorithm>
#include <deque>

namespace host::media {

/// The packets that wait for a port's decoder. Not thread-safe.
class PacketQueue
{
public:
    /// For a source that waits while the queue is full.
    void Push(const Packet& packet);
    /// For a source that cannot wait: when the decoder falls behind, it skips to a key frame.
    void PushOrSkip(const Packet& packet, Clock::time_point now);
    Packet Pop();

    bool IsEmpty() const { return m_entries.empty(); }
    /// Whether a packet of the stream's data waits; an end or a break may follow it.
    bool HoldsData() const
    {
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [](const Entry& entry) { return entry.packet.IsData(); });
    }
    /// It is full from reaching its upper mark until it is down to its lower one.
    bool IsFull() const { return m_isFull; }
    /// How long the next packet has been waiting.
    Clock::duration Delay(Clock::time_point now) const;

private:
    struct Entry
    {
        Packet packet;
        Clock::time_point arrival;
    };

    std::deque<Entry> m_entries;
    qint64 m_bytes = 0;
    bool m_isFull = false;
    bool m_awaitsKeyFrame = true;
};

} // namespace host::media
