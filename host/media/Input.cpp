#include "host/media/Input.h"

#include <QFileInfo>

#include <algorithm>

namespace host::media {

namespace {

// No playlists or descriptions: they would make FFmpeg open whatever they name.
constexpr char kFileFormats[] = "asf,avi,flv,h264,hevc,m4v,matroska,mjpeg,mov,mpeg,mpegts";
constexpr double kUsualFrameRate = 25;
constexpr std::chrono::milliseconds kFarewellTime{200};

/// These filters put the parameter sets into the stream itself, so that it survives being cut and joined.
const char* VideoFilterName(AVCodecID codec)
{
    return codec == AV_CODEC_ID_H264 ? "h264_mp4toannexb" : codec == AV_CODEC_ID_HEVC ? "hevc_mp4toannexb" : "null";
}

} // namespace

Input::Input(std::function<bool()> cancelled)
    : m_cancelled(std::move(cancelled))
{}

Input::~Input()
{
    // Even a cancelled stream says goodbye, or its camera would go on sending.
    m_cancelled = {};
    m_deadline.setRemainingTime(kFarewellTime);
    avformat_close_input(&m_context);
}

int Input::OpenFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return AVERROR(ENOENT);
    m_path = path;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kFileFormats, 0);
    int result = Open("file:" + path.toUtf8(), nullptr, options);
    if (result >= 0)
        result = avformat_find_stream_info(m_context, nullptr);
    return result < 0 ? result : ChooseTracks();
}

int Input::OpenRtsp(const QByteArray& url, bool overUdp, std::chrono::milliseconds timeout)
{
    m_timeout = timeout;
    m_deadline.setRemainingTime(timeout);

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "rtp,tcp,udp", 0);
    av_dict_set(&options, "rtsp_transport", overUdp ? "udp" : "tcp", 0);
    av_dict_set(&options, "allowed_media_types", "video+audio", 0);
    // The description names the codecs; probing further would only delay the first picture.
    const int result = Open(url, av_find_input_format("rtsp"), options);
    m_deadline.setRemainingTime(result < 0 ? m_deadline.remainingTime() : timeout.count());
    return result < 0 ? Explain(result) : ChooseTracks();
}

int Input::Open(const QByteArray& url, const AVInputFormat* format, AVDictionary* options)
{
    const auto interrupt = [](void* opaque) -> int {
        const auto* self = static_cast<const Input*>(opaque);
        return self->m_deadline.hasExpired() || (self->m_cancelled && self->m_cancelled());
    };
    int result = AVERROR(ENOMEM);
    if ((m_context = avformat_alloc_context())) {
        m_context->interrupt_callback = {interrupt, this};
        result = avformat_open_input(&m_context, url.constData(), format, &options);
    }
    av_dict_free(&options);
    return result;
}

int Input::ChooseTracks()
{
    const AVCodec* decoder = nullptr;
    const int videoStream = av_find_best_stream(m_context, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (videoStream < 0)
        return AVERROR_DECODER_NOT_FOUND;
    const AVStream& video = *m_context->streams[videoStream];

    AVBSFContext* filter = nullptr;
    int result = av_bsf_alloc(av_bsf_get_by_name(VideoFilterName(video.codecpar->codec_id)), &filter);
    m_videoFilter.reset(filter);
    if (result < 0 || (result = avcodec_parameters_copy(filter->par_in, video.codecpar)) < 0 ||
        (result = av_bsf_init(filter)) < 0)
        return result;

    m_format = std::make_shared<StreamFormat>();
    m_format->frameRate = video.avg_frame_rate.den ? av_q2d(video.avg_frame_rate) : 0;
    m_format->AddTrack(*filter->par_out);
    m_tracks = {{videoStream}};
    for (int stream = 0; stream < static_cast<int>(m_context->nb_streams); ++stream) {
        const AVCodecParameters& parameters = *m_context->streams[stream]->codecpar;
        if (parameters.codec_type == AVMEDIA_TYPE_AUDIO) {
            m_format->AddTrack(parameters);
            m_tracks.push_back({stream});
        }
    }
    if (m_context->start_time != AV_NOPTS_VALUE)
        m_origin = m_context->start_time;
    return 0;
}

int Input::Read(Packet& packet)
{
    if (!m_context)
        return AVERROR(EIO);
    for (;;) {
        packet = {Packet::Kind::Data, Own(av_packet_alloc()), m_format};
        AVPacket& data = *packet.data;
        if (const int result = ReadFiltered(data); result < 0)
            return Explain(result);

        const auto track = std::find_if(m_tracks.begin(), m_tracks.end(),
                                        [&](const Track& known) { return known.stream == data.stream_index; });
        if (track == m_tracks.end())
            continue;
        data.stream_index = static_cast<int>(track - m_tracks.begin());
        // What the demuxer still held when the wait ran out is no sign that the camera is sending again.
        if (m_timeout && packet.IsVideo() && !m_deadline.hasExpired())
            m_deadline.setRemainingTime(*m_timeout);
        if (m_awaitsKeyFrame && !packet.IsKeyFrame())
            continue;
        m_awaitsKeyFrame = false;
        MendTimes(data, *track);
        return 0;
    }
}

int Input::ReadFiltered(AVPacket& data)
{
    for (;;) {
        if (const int result = av_read_frame(m_context, &data); result < 0)
            return result;
        if (data.stream_index != m_tracks.front().stream)
            return 0;
        // A packet that the filter turns down is damaged; the next may be sound.
        if (data.size > 0 && av_bsf_send_packet(m_videoFilter.get(), &data) == 0 &&
            av_bsf_receive_packet(m_videoFilter.get(), &data) == 0)
            return 0;
        av_packet_unref(&data);
    }
}

void Input::MendTimes(AVPacket& data, Track& track) const
{
    // Damaged times are cut to a range in which no sum of them overflows.
    static constexpr qint64 kFarthest = std::numeric_limits<qint64>::max() / 16;
    const auto bounded = [](qint64 time) { return qBound(-kFarthest, time, kFarthest); };

    av_packet_rescale_ts(&data, m_context->streams[track.stream]->time_base, kMicroseconds);
    for (int64_t* time : {&data.pts, &data.dts}) {
        if (*time != AV_NOPTS_VALUE)
            *time = bounded(*time) - bounded(m_origin);
    }
    if (data.stream_index == StreamFormat::kVideoTrack && data.duration <= 0)
        data.duration = qRound64(kSecond / (m_format->frameRate >= 1 ? m_format->frameRate : kUsualFrameRate));
    data.duration = qBound<qint64>(0, data.duration, kSecond);

    const bool isFirst = track.lastDts == AV_NOPTS_VALUE;
    if (data.dts == AV_NOPTS_VALUE && data.pts == AV_NOPTS_VALUE)
        data.dts = isFirst ? 0 : track.lastDts + data.duration;
    else if (data.dts == AV_NOPTS_VALUE)
        // RTP carries presentation times only. The estimate advances a frame at a time, never past the frame's own
        // presentation time, and never back, so that rates and muxers see times that move as the frames come. It
        // keeps up with the presentation times of the frames before it, as frames may come further apart than the
        // frame rate the stream states.
        data.dts =
            isFirst ? data.pts
                    : qBound<qint64>(track.lastDts, data.pts, std::max(track.lastDts + data.duration, track.lastPts));
    if (data.pts == AV_NOPTS_VALUE)
        data.pts = data.dts;
    track.lastDts = data.dts;
    track.lastPts = data.pts;
}

int Input::Explain(int error) const
{
    return m_deadline.hasExpired() ? AVERROR(ETIMEDOUT) : error;
}

void Input::Seek(qint64 time)
{
    if (m_context && av_seek_frame(m_context, -1, m_origin + time, AVSEEK_FLAG_BACKWARD) >= 0)
        Reposition();
}

void Input::Reposition()
{
    av_bsf_flush(m_videoFilter.get());
    m_awaitsKeyFrame = true;
    for (Track& track : m_tracks)
        track.lastDts = track.lastPts = AV_NOPTS_VALUE;
}

bool Input::StatesDuration() const
{
    return m_context && m_context->duration > 0 && m_context->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
}

qint64 Input::MeasureDuration(Mark* mark)
{
    if (StatesDuration())
        return m_context->duration;

    qint64 end = mark && SeekTo(*mark) ? mark->end : 0;
    for (Packet packet; Read(packet) == 0;)
        end = std::max<qint64>(end, packet.data->pts + packet.data->duration);
    if (mark)
        *mark = Reached(end);
    return end;
}

Input::Mark Input::Reached(qint64 end) const
{
    if (!m_context)
        return {-1, 0, end};
    AVStream* video = m_context->streams[m_tracks.front().stream];
    const int count = avformat_index_get_entries_count(video);
    const AVIndexEntry* last = count > 0 ? avformat_index_get_entry(video, count - 1) : nullptr;
    return last ? Mark{last->pos, last->timestamp, end} : Mark{-1, 0, end};
}

bool Input::SeekTo(const Mark& mark)
{
    // A demuxer seeks by the key frames it knows of: told of the one marked, it goes there without reading up to it.
    if (!m_context)
        return false;
    AVStream* video = m_context->streams[m_tracks.front().stream];
    const auto seek = [&] { return av_seek_frame(m_context, video->index, mark.timestamp, AVSEEK_FLAG_BACKWARD) >= 0; };
    if (mark.position < 0 || av_add_index_entry(video, mark.position, mark.timestamp, 0, 0, AVINDEX_KEYFRAME) < 0 ||
        !seek())
        return false;
    // A file replaced under the same name holds other pictures there: the mark holds only where its key frame is.
    bool marked = false;
    const AvPtr<AVPacket> data = Own(av_packet_alloc());
    while (data && av_read_frame(m_context, data.get()) >= 0) {
        const bool isVideo = data->stream_index == video->index;
        marked =
            isVideo && (data->flags & AV_PKT_FLAG_KEY) && (data->pts == mark.timestamp || data->dts == mark.timestamp);
        av_packet_unref(data.get());
        if (isVideo)
            break;
    }
    if (marked && seek()) {
        Reposition();
        return true;
    }
    // Read from its start again, as a file never marked.
    avformat_close_input(&m_context);
    m_tracks.clear();
    m_origin = 0;
    m_awaitsKeyFrame = true;
    if (OpenFile(m_path) < 0)
        avformat_close_input(&m_context);
    return false;
}

} // namespace host::media
