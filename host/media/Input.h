#pragma once

#include "host/media/Packet.h"

#include <QDeadlineTimer>
#include <QString>

#include <functional>
#include <optional>

namespace host::media {

/// Reads a video file or an RTSP stream, and nothing that either of them refers to. For one thread at a time.
/// Results are 0 or an error of FFmpeg.
class Input : public Source
{
public:
    /// `cancelled` is asked while the input waits; true ends the wait.
    explicit Input(std::function<bool()> cancelled = {});
    ~Input() override;
    Q_DISABLE_COPY(Input)

    int OpenFile(const QString& path);
    /// Opening, and every later wait for a picture, ends with AVERROR(ETIMEDOUT) after `timeout`.
    int OpenRtsp(const QByteArray& url, bool overUdp, std::chrono::milliseconds timeout);

    /// Times count from the start of the file or stream.
    int Read(Packet& packet) override;

    /// Goes to the last key frame at or before the time. A file that cannot do so stays where it is.
    void Seek(qint64 time);
    /// Where reading a file that does not state its length got to: its last key frame read, in the file's own terms,
    /// and the end of what was read; empty before any.
    struct Mark
    {
        qint64 position = -1;
        qint64 timestamp = 0;
        qint64 end = 0;
    };

    /// Reads through a file that does not state its length, as one whose writer was killed. Given where an earlier
    /// reading of the same file got to, it goes on from there, so that a file still written is not read again from
    /// its start each time it has grown; the mark then tells where this reading got to.
    qint64 MeasureDuration(Mark* mark = nullptr);
    /// Where this reading has got to, with the end of what it read.
    Mark Reached(qint64 end) const;
    /// Goes to the key frame that an earlier reading of the same file marked, at once however far into the file; false
    /// if it cannot, or if the file holds no such key frame there, as one replaced under the same name does: it then
    /// reads from its start again.
    bool SeekTo(const Mark& mark);
    /// Whether the file states its length, as one does once its writer has finished it.
    bool StatesDuration() const;

private:
    struct Track
    {
        int stream = 0;
        qint64 lastDts = AV_NOPTS_VALUE;
        /// The presentation time of the packet before: a frame that lacks a decoding time is decoded by then at the
        /// latest.
        qint64 lastPts = AV_NOPTS_VALUE;
    };

    int Open(const QByteArray& url, const AVInputFormat* format, AVDictionary* options);
    int ChooseTracks();
    int ReadFiltered(AVPacket& data);
    void MendTimes(AVPacket& data, Track& track) const;
    int Explain(int error) const;
    /// After a seek: what was read before says nothing of what comes.
    void Reposition();

    std::function<bool()> m_cancelled;
    QString m_path; ///< Of the file opened.
    std::optional<std::chrono::milliseconds> m_timeout;
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
    AVFormatContext* m_context = nullptr;
    AvPtr<AVBSFContext> m_videoFilter;
    std::vector<Track> m_tracks;
    std::shared_ptr<StreamFormat> m_format;
    qint64 m_origin = 0;
    bool m_awaitsKeyFrame = true;
};

} // namespace host::media
