#include "host/media/Excerpt.h"

#include "host/media/Feed.h"
#include "kalp/Log.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace host::media {

namespace {

/// A file that does not state its length and changed this recently is taken to be still written: its writer adds to
/// it every few hundred milliseconds.
constexpr qint64 kQuietMs = 2000;
/// How often the end of a file still written is looked at again.
constexpr std::chrono::milliseconds kWriterPace{100};

std::tuple<QString, qint64, qint64> Stamp(const QString& path)
{
    const QFileInfo file(path);
    return {path, file.size(), file.lastModified().toMSecsSinceEpoch()};
}

} // namespace

Excerpt::Excerpt(std::vector<Recording> recordings, qint64 start, qint64 end)
    : m_recordings(std::move(recordings))
    , m_start(start)
    , m_end(end)
    , m_reached(start)
{}

Excerpt::Excerpt(Finder finder, std::vector<Recording> found, qint64 start, qint64 end)
    : m_finder(std::move(finder))
    , m_recordings(std::move(found))
    , m_start(start)
    , m_end(end)
    , m_reached(start)
{}

int Excerpt::Read(Packet& packet)
{
    for (;;) {
        if (!m_input) {
            m_current = Next();
            if (!m_current)
                return AVERROR_EOF;
            const int error = m_input.emplace().OpenFile(m_current->path);
            if (error < 0) {
                KALP_LOG(Warning, "Cannot read %s: %s", qUtf8Printable(m_current->path), ErrorText(error).c_str());
                m_input.reset();
                if (!m_finder)
                    return error;
                PassOver(*m_current);
                continue;
            }
            // A file still written has no index to seek by: it is gone on with from where it was left.
            if (const auto mark = m_marks.find(m_current->path);
                m_reached > m_current->start &&
                (mark == m_marks.end() || m_input->StatesDuration() || !m_input->SeekTo(mark->second)))
                m_input->Seek(m_reached - m_current->start);
            m_reachedAtOpen = m_reached;
        }

        const int error = m_input->Read(packet);
        if (error < 0) {
            if (error != AVERROR_EOF) {
                KALP_LOG(Warning, "Cannot read %s: %s", qUtf8Printable(m_current->path), ErrorText(error).c_str());
                if (!m_finder)
                    return error;
            }
            // One that gave nothing more is not tried again until it changes.
            if (m_reached == m_reachedAtOpen || error != AVERROR_EOF)
                PassOver(*m_current);
            else
                m_marks.insert_or_assign(m_current->path, m_input->Reached(m_reached));
            m_input.reset();
            continue;
        }

        packet.Shift(m_current->start);
        if (packet.IsVideo() && packet.data->dts >= m_end) {
            // The rest of the range is given: nothing later is read.
            m_reached = m_end;
            m_input.reset();
            continue;
        }
        // Measured against where this recording's part began: pictures come in decoding order, not presentation order.
        if (packet.data->pts < m_reachedAtOpen || packet.data->pts >= m_end)
            packet.data->flags |= AV_PKT_FLAG_DISCARD;
        else if (packet.IsVideo())
            m_reached = std::max<qint64>(m_reached, packet.data->pts + packet.data->duration);
        return 0;
    }
}

std::optional<Recording> Excerpt::FirstAfterReached(const std::vector<Recording>& recordings) const
{
    // Ordered by start: the first that reaches beyond what was given either holds that moment, the earliest begun
    // where several do, or begins after it, the earliest of those.
    for (const Recording& recording : recordings) {
        if (m_reached < m_end && recording.end > m_reached && recording.start < m_end &&
            !m_passedOver.count(Stamp(recording.path)))
            return recording;
    }
    return std::nullopt;
}

std::optional<Recording> Excerpt::Next()
{
    if (!m_finder) {
        while (m_next < m_recordings.size()) {
            if (const Recording& recording = m_recordings[m_next++]; recording.end > m_reached)
                return recording;
        }
        return std::nullopt;
    }
    // The first comes from what was found for the whole range; each later one from the files as they are once the
    // playback has got to the end of what was given.
    const bool first = !m_current;
    if (!first && m_feed && !m_feed->WaitUntilDrained())
        return std::nullopt;
    for (bool again = false;; again = true) {
        // What was found for the whole range may be older than the files: with none of it to go on with, they are
        // looked at again.
        const bool looksAgain = first && !again;
        std::optional<Recording> next;
        bool waits = false;
        Decide([&](Reading& reading) {
            // From the excerpt's start, costing no more: a file still written may be one that holds less than was
            // given.
            if (!first || again) {
                Found found = m_finder(m_start, m_end);
                m_recordings = std::move(found.recordings);
                m_coming = found.coming;
            }
            next = FirstAfterReached(m_recordings);
            if (next) {
                reading.opened.insert(next->path);
                reading.current = next->path;
                reading.from = std::max(m_reached, next->start);
            } else if (!looksAgain) {
                // The end of a recording still written is no end: the playback waits for what its writer adds.
                waits = StillWritten();
                if (!waits) {
                    reading.current.clear();
                    reading.ended = true;
                }
            }
        });
        if (next)
            return next;
        if (looksAgain)
            continue;
        if (!waits || !m_feed || !m_feed->SleepUntil(Clock::now() + kWriterPace))
            return std::nullopt;
    }
}

void Excerpt::Decide(const std::function<void(Reading&)>& decision)
{
    if (m_feed) {
        m_feed->WithReading(decision);
    } else {
        Reading unseen;
        decision(unseen);
    }
}

bool Excerpt::StillWritten() const
{
    if (!m_current || m_reached >= m_end)
        return false;
    // Not only the one read last: another recording of the camera, begun before it and still written, goes on past
    // where that one ended, as a continuous one does past an alarm's that it holds.
    // A writer other than the host's recorder is known by its file alone: one that does not state its length yet and
    // that changed a moment ago.
    const auto changing = [](const Recording& recording) {
        const QFileInfo file(recording.path);
        return !recording.finished && file.isFile() &&
               file.lastModified().msecsTo(QDateTime::currentDateTime()) < kQuietMs;
    };
    const auto written = [&](const Recording& recording) { return recording.written || changing(recording); };
    // What was found last tells of the one read last too, as it is now: finished by its writer meanwhile, or not.
    const bool currentFound = std::any_of(m_recordings.begin(), m_recordings.end(), [&](const Recording& recording) {
        return recording.path == m_current->path;
    });
    return m_coming || std::any_of(m_recordings.begin(), m_recordings.end(), written) ||
           (!currentFound && changing(*m_current));
}

void Excerpt::PassOver(const Recording& recording)
{
    m_passedOver.insert(Stamp(recording.path));
}

int Excerpt::PlayInto(Feed& feed)
{
    m_feed = &feed;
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
