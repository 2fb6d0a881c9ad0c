#pragma once

#include "host/media/Av.h"

#include <QDateTime>

#include <vector>

namespace host::media {

/// Media time is in microseconds.
constexpr qint64 kSecond = AV_TIME_BASE;

inline qint64 WallClock()
{
    return QDateTime::currentMSecsSinceEpoch() * (kSecond / 1000);
}

/// The tracks of a stream: the picture, then the sounds.
struct StreamFormat
{
    static constexpr int kVideoTrack = 0;
    static constexpr int kFirstAudioTrack = 1;

    void AddTrack(const AVCodecParameters& parameters)
    {
        tracks.push_back(Own(avcodec_parameters_alloc()));
        if (avcodec_parameters_copy(tracks.back().get(), &parameters) < 0)
            throw std::bad_alloc();
    }

    std::vector<AvPtr<AVCodecParameters>> tracks;
    double frameRate = 0; ///< 0 if the source does not tell.
};

/// One piece of a stream, or an event in it. Copies share the data, which nobody changes once it is published.
struct Packet
{
    enum class Kind
    {
        Data,
        Break, ///< The source is lost for now.
        End
    };

    bool IsData() const { return kind == Kind::Data; }
    int Track() const { return data->stream_index; }
    bool IsVideo() const { return IsData() && Track() == StreamFormat::kVideoTrack; }
    bool IsKeyFrame() const { return IsVideo() && (data->flags & AV_PKT_FLAG_KEY); }
    int Size() const { return IsData() ? data->size : 0; }

    void Shift(qint64 time)
    {
        data->pts += time;
        data->dts += time;
    }

    Kind kind = Kind::Data;
    std::shared_ptr<AVPacket> data = {};             ///< Both of its times are always set.
    std::shared_ptr<const StreamFormat> format = {}; ///< Another object means that decoding starts afresh.
};

/// Where packets come from.
class Source
{
public:
    virtual ~Source() = default;

    /// 0, AVERROR_EOF or another error of FFmpeg. The first packet is a key frame.
    virtual int Read(Packet& packet) = 0;
};

} // namespace host::media
