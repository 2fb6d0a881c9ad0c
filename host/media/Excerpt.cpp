#include "host/media/Excerpt.h"

#include "host/media/Feed.h"
#include "kalp/Log.h"

namespace host::media {

Excerpt::Excerpt(std::vector<Recording> recordings, qint64 start, qint64 end)
    : m_recordings(std::move(recordings))
    , m_start(start)
    , m_end(end)
{
    qint64 from = m_start;
    for (const Recording& recording : m_recordings) {
        m_from.push_back(from);
        from = std::max(from, recording.end);
    }
}

int Excerpt::Read(Packet& packet)
{
    for (; m_current < m_recordings.size(); ++m_current, m_input.reset()) {
        const Recording& recording = m_recordings[m_current];
        const qint64 from = m_from[m_current];
        if (recording.end <= from)
            continue;
        int error = m_input ? 0 : OpenCurrent();
        if (error == 0 && (error = m_input->Read(packet)) == AVERROR_EOF)
            continue;
        if (error < 0) {
            KALP_LOG(Warning, "Cannot read %s: %s", qUtf8Printable(recording.path), ErrorText(error).c_str());
            return error == AVERROR_EOF ? AVERROR_INVALIDDATA : error;
        }

        packet.Shift(recording.start);
        if (packet.IsVideo() && packet.data->dts >= m_end)
            continue;
        if (packet.data->pts < from || packet.data->pts >= m_end)
            packet.data->flags |= AV_PKT_FLAG_DISCARD;
        return 0;
    }
    return AVERROR_EOF;
}

int Excerpt::OpenCurrent()
{
    const Recording& recording = m_recordings[m_current];
    const int error = m_input.emplace().OpenFile(recording.path);
    if (const qint64 from = m_from[m_current]; error == 0 && from > recording.start)
        m_input->Seek(from - recording.start);
    return error;
}

int Excerpt::PlayInto(Feed& feed)
{
    for (Packet packet; feed.WaitUntilWanted();) {
        const int error = Read(packet);
        if (error < 0 && error != AVERROR_EOF)
            return error;
        feed.Publish(error == 0 ? packet : Packet{Packet::Kind::End});
        if (error == AVERROR_EOF)
            return 0;
    }
    return AVERROR_EXIT;
}

} // namespace host::media
