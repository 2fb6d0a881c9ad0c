#pragma once

#include "host/media/Packet.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace host::media {

using Clock = std::chrono::steady_clock;

/// How far a source that reads recordings has got in them.
struct Reading
{
    std::set<QString> opened; ///< Every file that it has opened, or tried to.
    QString current;          ///< The one it reads, or waits for more of; empty before the first and after the end.
    /// Where it began to read `current`, in its times: every moment before has been given or passed by.
    qint64 from = 0;
    bool ended = false; ///< It has given all there was.
};

/// Takes the packets of a feed. It is called under the feed's lock, so it neither waits nor calls the feed.
class Consumer
{
public:
    virtual ~Consumer() = default;

    virtual void Take(const Packet& packet) = 0;
    /// A source that can wait does so while this is true, until Feed::Wake.
    virtual bool IsFull() const { return false; }
    /// Whether it has taken to its use all the data that it was given; it calls Feed::Wake when it comes to be.
    virtual bool IsDrained() const { return true; }
};

/// One session: where its source meets the ports and recordings that use it. Callable from any thread.
class Feed
{
public:
    enum class Kind
    {
        Live,     ///< Comes at its own pace.
        Recorded, ///< Comes as fast as it is wanted; its times are those of the recording, since 1970.
        Talk
    };

    explicit Feed(Kind kind)
        : m_kind(kind)
    {}

    Kind GetKind() const { return m_kind; }

    /// The consumer first gets what came since the last key frame, so that it can start at once.
    void Attach(Consumer& consumer);
    /// Afterwards the consumer is not being called.
    void Detach(Consumer& consumer);
    void Wake();
    void SetHeld(bool held);

    /// Tells the source to end; nothing is delivered any more.
    void Close();
    bool IsClosed() const { return m_closed; }

    // For the source. The waits return false once the feed is closed.
    void Publish(const Packet& packet);
    bool WaitUntilWanted();
    /// Until there are consumers and each has taken all it was given.
    bool WaitUntilDrained();
    bool SleepUntil(Clock::time_point time);

    /// Runs `use` with how far the source has read, while it cannot go on to another file: the source changes it
    /// there as it decides, and whoever else looks finds it between those decisions.
    template <typename Use>
    decltype(auto) WithReading(Use&& use)
    {
        const std::lock_guard lock(m_readingMutex);
        return use(m_reading);
    }

private:
    void Remember(const Packet& packet);
    bool AreDrained() const;

    const Kind m_kind;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Consumer*> m_consumers;
    std::vector<Packet> m_sinceKeyFrame;
    qint64 m_rememberedBytes = 0;
    bool m_held = false;
    std::atomic<bool> m_closed = false;
    std::mutex m_readingMutex;
    Reading m_reading;
};

} // namespace host::media
