#pragma once

#include "host/media/Packet.h"

class QIODevice;

namespace host::media {

/// Writes packets, as they are, into a Matroska file that begins with a key frame. Whenever writing stops, all but
/// the last second of it plays. For one thread at a time.
class Muxer
{
public:
    static constexpr char kExtension[] = ".mkv";

    /// `output` is open and outlives the muxer. Only a file that may be rewound gets its length and an index.
    Muxer(QIODevice& output, bool mayRewind);
    ~Muxer();
    Q_DISABLE_COPY(Muxer)

    /// False once the file cannot go on: it cannot be written, or the video's codec has changed.
    bool Write(const Packet& packet);
    /// False if the file is incomplete or empty.
    bool Finish();
    bool IsEmpty() const { return !m_format; }

private:
    struct Track
    {
        AVStream* stream = nullptr; ///< Null for a sound that Matroska cannot hold.
        qint64 lastDts = 0;
    };

    int Begin(const Packet& keyFrame, const AVCodecParameters& video);
    int Append(const Packet& packet);

    AVFormatContext* m_context = nullptr;
    AVIOContext* m_io = nullptr;
    std::vector<Track> m_tracks;
    std::shared_ptr<const StreamFormat> m_format; ///< Of the last picture written.
    qint64 m_origin = 0;
    int m_error = 0;
};

} // namespace host::media
