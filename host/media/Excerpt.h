#pragma once

#include "host/media/Input.h"
#include "host/media/Recordings.h"

namespace host::media {

class Feed;

/// A range of time, read from consecutive recordings as one stream whose times count since 1970. It begins with the
/// key frame before the range; what lies before the range is marked to be decoded but not shown. Recordings that
/// overlap (two made of one camera at once) give each moment once: a later one goes on from where those before it
/// ended, and one that they cover is left out.
class Excerpt : public Source
{
public:
    Excerpt(std::vector<Recording> recordings, qint64 start, qint64 end);

    int Read(Packet& packet) override;

    /// Publishes all of it, and then its end, as fast as the feed wants it. Gives 0, AVERROR_EXIT if the feed was
    /// closed, or why reading failed.
    int PlayInto(Feed& feed);

private:
    int OpenCurrent();

    const std::vector<Recording> m_recordings;
    /// For each recording, where its part begins: the range's start, or the end of the recordings before it.
    std::vector<qint64> m_from;
    const qint64 m_start;
    const qint64 m_end;
    size_t m_current = 0;
    std::optional<Input> m_input;
};

} // namespace host::media
