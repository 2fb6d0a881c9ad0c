/*
 * Hands each published packet to the attached consumers under one mutex, and lets the source wait
 * for them. Publish remembers a packet before delivering it, and Attach replays what is remembered
 * under the same lock, so a new consumer misses nothing in between. Changes to the consumers, the
 * hold or the closing signal one condition variable, on which the waits check their conditions
 * again.
 */
#include "host/media/Feed.h"

#include <algorithm>

namespace host::media {

namespace {
constexpr qint64 kMaxRememberedBytes = 4 << 20;
constexpr size_t kMaxRememberedPackets = 500;
} // namespace

void Feed::Attach(Consumer& consumer)
{
    const std::lock_guard lock(m_mutex);
    m_consumers.push_back(&consumer);
    for (const Packet& packet : m_sinceKeyFrame)
        consumer.Take(packet);
    m_changed.notify_all();
}

void Feed::Detach(Consumer& consumer)
{
    const std::lock_guard lock(m_mutex);
    m_consumers.erase(std::remove(m_consumers.begin(), m_consumers.end(), &consumer), m_consumers.end());
    m_changed.notify_all();
}

void Feed::Wake()
{
    const std::lock_guard lock(m_mutex);
    m_changed.notify_all();
}

void Feed::SetHeld(bool held)
{
    const std::lock_guard lock(m_mutex);
    m_held = held;
    m_changed.notify_all();
}

void Feed::Close()
{
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    m_sinceKeyFrame.clear();
    m_changed.notify_all();
}

void Feed::Publish(const Packet& packet)
{
    const std::lock_guard lock(m_mutex);
    if (m_closed)
        return;
    Remember(packet);
    for (Consumer* consumer : m_consumers)
        consumer->Take(packet);
}

void Feed::Remember(const Packet& packet)
{
    // Tested before adding: with 501 packets held, the next one empties the store, and unless it
    // is a key frame nothing is remembered until one comes.
    const bool isFull = m_rememberedBytes > kMaxRememberedBytes || m_sinceKeyFrame.size() > kMaxRememberedPackets;
    if (packet.IsKeyFrame() || packet.kind == Packet::Kind::Break || isFull) {
        m_sinceKeyFrame.clear();
        m_rememberedBytes = 0;
    }
    if (packet.IsKeyFrame() || !m_sinceKeyFrame.empty()) {
        m_sinceKeyFrame.push_back(packet);
        m_rememberedBytes += packet.Size();
    }
}

bool Feed::WaitUntilWanted()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] {
        // One full consumer holds back the source for all; closing ends the wait even while held.
        return m_closed || (!m_held && !m_consumers.empty() &&
                            std::none_of(m_consumers.begin(), m_consumers.end(), std::mem_fn(&Consumer::IsFull)));
    });
    return !m_closed;
}

bool Feed::WaitUntilDrained()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_closed || AreDrained(); });
    return !m_closed;
}

bool Feed::AreDrained() const
{
    // Without the first test, all_of would call a feed without consumers drained.
    return !m_consumers.empty() &&
           std::all_of(m_consumers.begin(), m_consumers.end(), std::mem_fn(&Consumer::IsDrained));
}

bool Feed::SleepUntil(Clock::time_point time)
{
    std::unique_lock lock(m_mutex);
    // Gives true when the time came with the feed still open; other wake-ups resume the sleep.
    return !m_changed.wait_until(lock, time, [this] { return IsClosed(); });
}

} // namespace host::media
