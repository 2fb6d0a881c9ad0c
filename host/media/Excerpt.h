#pragma once

#include "host/media/Input.h"
#include "host/media/Recordings.h"

#include <functional>
#include <map>
#include <set>

namespace host::media {

class Feed;
struct Reading;

/// A range of time, read from consecutive recordings as one stream whose times count since 1970. It begins with the
/// key frame before the range; what lies before the range is marked to be decoded but not shown. Recordings that
/// overlap (two made of one camera at once) give each moment once: a later one goes on from where those before it
/// ended, and one that they cover is left out.
class Excerpt : public Source
{
public:
    /// The recordings that reach into a range of times since 1970, ordered by their start, and whether a file begun
    /// before its end that holds no picture yet is being written: its pictures are still to come.
    struct Found
    {
        std::vector<Recording> recordings;
        bool coming = false;
    };
    using Finder = std::function<Found(qint64 from, qint64 to)>;

    /// Of these recordings, as they were found; one that cannot be read fails the excerpt.
    Excerpt(std::vector<Recording> recordings, qint64 start, qint64 end);
    /// Of the recordings as they stand whenever it goes on from one to the next: each time it comes to the end of
    /// one, it asks again where to go on, so that a recording that grew, appeared or vanished meanwhile is played as
    /// it is then. One that cannot be read is passed over. `found` is the finder's answer for the whole range.
    Excerpt(Finder finder, std::vector<Recording> found, qint64 start, qint64 end);

    int Read(Packet& packet) override;

    /// Publishes all of it, and then its end, as fast as the feed wants it. Following the recordings as they stand,
    /// it goes on from one to the next only once the feed's consumers have taken all it gave, so that the next is
    /// chosen when the playback gets there; the feed's reading tells how far it has got. Gives 0, AVERROR_EXIT if the
    /// feed was closed, or why reading failed.
    int PlayInto(Feed& feed);

private:
    /// The recording to go on with after the moments given so far; none at the end.
    std::optional<Recording> Next();
    std::optional<Recording> FirstAfterReached(const std::vector<Recording>& recordings) const;
    /// Whether the recording last read is still being written, so that more of it is to come.
    bool StillWritten() const;
    void PassOver(const Recording& recording);
    /// Runs the decision of where to go on, and tells the feed, if there is one, how far reading has got.
    void Decide(const std::function<void(Reading&)>& decision);

    const Finder m_finder;
    std::vector<Recording> m_recordings; ///< The last found; for a fixed excerpt, all of them.
    bool m_coming = false;               ///< The last search found a recording begun that holds no picture yet.
    size_t m_next = 0;                   ///< For a fixed excerpt, the next of them to read.
    const qint64 m_start;
    const qint64 m_end;
    qint64 m_reached;           ///< Every moment before this has been given.
    qint64 m_reachedAtOpen = 0; ///< Where the part of the recording being read begins.
    std::optional<Recording> m_current;
    std::optional<Input> m_input;
    Feed* m_feed = nullptr;
    /// Recordings that gave nothing more, by path and the size and modification time they had then.
    std::set<std::tuple<QString, qint64, qint64>> m_passedOver;
    /// Where reading each recording got to, so that one still written is gone on with without reading it again.
    std::map<QString, Input::Mark> m_marks;
};

} // namespace host::media
