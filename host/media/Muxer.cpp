/*
 * Turns packets into a Matroska file through FFmpeg, which reaches the QIODevice by way of two
 * callbacks. Write() drops packets until a key frame arrives that can be decoded; Begin() then
 * creates the streams and the header, and that packet and later ones go through Append(), which
 * counts their times from the file's start. The first error stays in m_error and ends the writing;
 * Finish() adds the trailer.
 */
#include "host/media/Muxer.h"

#include "host/media/Decoder.h"
#include "kalp/Log.h"

#include <QIODevice>

#include <cstring>

namespace host::media {

namespace {

constexpr int kBufferSize = 64 << 10;
// Bounds both the wait for a silent track and the length of a cluster, and so what is lost when
// writing stops abruptly.
constexpr int kLongestClusterMs = 500;

int WriteTo(void* output, uint8_t* data, int size)
{
    return static_cast<QIODevice*>(output)->write(reinterpret_cast<char*>(data), size) == size ? size : AVERROR(EIO);
}

int64_t SeekIn(void* output, int64_t position, int whence)
{
    return whence == SEEK_SET && static_cast<QIODevice*>(output)->seek(position) ? position : AVERROR(EIO);
}

// Lets FFmpeg's filter pull the parameter sets out of the key frame and stores them as extradata.
// If it finds none, the extradata stays as it was.
void AdoptParameterSets(AVCodecParameters& video, const Packet& keyFrame)
{
    AVBSFContext* filter = nullptr;
    av_bsf_alloc(av_bsf_get_by_name("extract_extradata"), &filter);
    const auto owner = Own(filter);
    const auto copy = Own(av_packet_clone(keyFrame.data.get()));
    filter->par_in->codec_id = video.codec_id;
    if (av_bsf_init(filter) < 0 || av_bsf_send_packet(filter, copy.get()) < 0 ||
        av_bsf_receive_packet(filter, copy.get()) < 0)
        return;

    size_t size = 0;
    const uint8_t* sets = av_packet_get_side_data(copy.get(), AV_PKT_DATA_NEW_EXTRADATA, &size);
    // FFmpeg's parsers may read past the end, so zeroed padding has to follow the sets.
    if (void* padded = sets ? av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE) : nullptr) {
        av_free(video.extradata);
        video.extradata = static_cast<uint8_t*>(std::memcpy(padded, sets, size));
        video.extradata_size = static_cast<int>(size);
    }
}

/// The file's header needs facts that a camera only gives in the picture itself. Null if that is damaged.
AvPtr<AVCodecParameters> DescribeVideo(const Packet& keyFrame)
{
    Packet shown = keyFrame;
    // Packets share their data, so the flag is cleared on a clone. With it set, the decoder would
    // not give the picture out.
    shown.data = Own(av_packet_clone(keyFrame.data.get()));
    shown.data->flags &= ~AV_PKT_FLAG_DISCARD;
    Decoder decoder;
    std::vector<Frame> frames = decoder.Decode(shown);
    // A decoder may hold a picture back until it is told that no more will come.
    if (frames.empty())
        frames = decoder.Drain();

    auto video = Own(avcodec_parameters_alloc());
    if (frames.empty() || avcodec_parameters_copy(video.get(), keyFrame.format->tracks.front().get()) < 0)
        return nullptr;
    video->width = frames.front()->width;
    video->height = frames.front()->height;
    AdoptParameterSets(*video, keyFrame);
    return video;
}

/// A copy of the packet that carries its stream's parameter sets in front.
AvPtr<AVPacket> WithParameterSets(const Packet& packet)
{
    const AVCodecParameters& video = *packet.format->tracks.front();
    auto joined = Own(av_packet_alloc());
    if (av_new_packet(joined.get(), video.extradata_size + packet.Size()) < 0 ||
        av_packet_copy_props(joined.get(), packet.data.get()) < 0)
        throw std::bad_alloc();
    std::copy_n(packet.data->data, packet.Size(), std::copy_n(video.extradata, video.extradata_size, joined->data));
    return joined;
}

} // namespace

Muxer::Muxer(QIODevice& output, bool mayRewind)
{
    if (auto* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize)))
        m_io = avio_alloc_context(buffer, kBufferSize, 1, &output, nullptr, WriteTo, mayRewind ? SeekIn : nullptr);
    m_error = m_io ? avformat_alloc_output_context2(&m_context, nullptr, "matroska", nullptr) : AVERROR(ENOMEM);
}

Muxer::~Muxer()
{
    avformat_free_context(m_context);
    // The buffer is freed through the context, as FFmpeg may have replaced the one allocated in
    // the constructor.
    if (m_io)
        av_free(m_io->buffer);
    avio_context_free(&m_io);
}

bool Muxer::Write(const Packet& packet)
{
    if (m_error < 0)
        return false;
    if (IsEmpty()) {
        const auto video = packet.IsKeyFrame() ? DescribeVideo(packet) : nullptr;
        if (!video)
            return true;
        m_error = Begin(packet, *video);
    }
    if (m_error >= 0)
        m_error = Append(packet);
    if (m_error < 0)
        KALP_LOG(Error, "Cannot write a recording: %s", ErrorText(m_error).c_str());
    return m_error >= 0;
}

int Muxer::Begin(const Packet& keyFrame, const AVCodecParameters& video)
{
    for (const auto& track : keyFrame.format->tracks) {
        // Read before the entry is added, so it holds for the first track alone. A sound that does
        // not fit gets an entry too, which keeps m_tracks in step with the source's track numbers:
        // with a video, an unfit sound and a fit one, track 2 becomes stream 1.
        const bool isVideo = m_tracks.empty();
        AVStream*& stream = m_tracks.emplace_back().stream;
        const bool fits = track->sample_rate > 0 &&
                          avformat_query_codec(m_context->oformat, track->codec_id, FF_COMPLIANCE_UNOFFICIAL) == 1;
        if (!isVideo && !fits)
            continue;
        stream = avformat_new_stream(m_context, nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, isVideo ? &video : track.get()) < 0)
            return AVERROR(ENOMEM);
        stream->codecpar->codec_tag = 0;
    }

    m_context->pb = m_io;
    m_context->flush_packets = 1;
    m_context->max_interleave_delta = kLongestClusterMs * (kSecond / 1000);
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "cluster_time_limit", kLongestClusterMs, 0);
    const int result = avformat_write_header(m_context, &options);
    av_dict_free(&options);
    // Set on success alone: after a failed header IsEmpty() stays true, and Finish() writes no
    // trailer.
    if (result >= 0) {
        m_format = keyFrame.format;
        m_origin = keyFrame.data->pts;
    }
    return result;
}

int Muxer::Append(const Packet& packet)
{
    Track* track = packet.Track() < static_cast<int>(m_tracks.size()) ? &m_tracks[packet.Track()] : nullptr;
    // A sound that has no stream or has changed its codec is left out, while for the picture this
    // ends the file.
    if (!track || !track->stream ||
        track->stream->codecpar->codec_id != packet.format->tracks[packet.Track()]->codec_id)
        return packet.IsVideo() ? AVERROR_INPUT_CHANGED : 0;

    // The exchange runs for pictures alone. Another format object may bring new parameter sets,
    // but the header is already written, so they travel in the packet.
    const bool isNewStream = packet.IsVideo() && std::exchange(m_format, packet.format) != packet.format;
    const auto data = isNewStream ? WithParameterSets(packet) : Own(av_packet_clone(packet.data.get()));
    data->stream_index = track->stream->index;
    data->flags &= ~AV_PKT_FLAG_DISCARD;
    // A camera's clock may step back, which a file's must not.
    data->dts = track->lastDts = std::max<qint64>(track->lastDts, std::min(data->dts, data->pts) - m_origin);
    // With an origin of 1000000 and a last time of 40000, a packet stamped 1020000 would land at
    // 20000; both of its times become 40000 instead.
    data->pts = std::max<qint64>(data->dts, data->pts - m_origin);
    av_packet_rescale_ts(data.get(), kMicroseconds, track->stream->time_base);
    const int result = av_interleaved_write_frame(m_context, data.get());
    return result < 0 ? result : m_io->error;
}

bool Muxer::Finish()
{
    // The trailer needs a written header, hence the first test. It is tried even after an earlier
    // error, which still makes the result false.
    return !IsEmpty() && av_write_trailer(m_context) >= 0 && m_io->error >= 0 && m_error >= 0;
}

} // namespace host::media
