/*
 * Turns compressed packets into frames, and sound frames on into mono samples. A packet whose
 * format or track differs from the last one's makes Decode drain the old codec and open another,
 * so one call can return frames of both, the old ones first. SoundDecoder passes what its Decoder
 * gives through one resampler kept between calls.
 */
#include "host/media/Decoder.h"

namespace host::media {

namespace {
/// A damaged header must not make us allocate gigabytes.
constexpr qint64 kMaxPixels = 8192 * 8192;
} // namespace

std::vector<Frame> Decoder::Decode(const Packet& packet)
{
    std::vector<Frame> frames;
    // Formats are compared by pointer. The share held in m_format keeps the old one's address from
    // being reused for another format.
    if (packet.format != m_format || packet.Track() != m_track) {
        frames = Drain();
        Open(packet);
    }
    // FFmpeg takes an empty packet for the end of the stream and would refuse the packets after
    // it.
    if (m_codec && packet.Size() > 0) {
        avcodec_send_packet(m_codec.get(), packet.data.get());
        Receive(frames);
    }
    return frames;
}

std::vector<Frame> Decoder::Drain()
{
    std::vector<Frame> frames;
    if (m_codec && avcodec_send_packet(m_codec.get(), nullptr) == 0)
        Receive(frames);
    m_codec.reset();
    m_format.reset();
    return frames;
}

void Decoder::Open(const Packet& packet)
{
    // Noted before the codec is opened: if opening fails, m_codec stays empty and later packets of
    // this format give no frames, without another attempt for each.
    m_format = packet.format;
    m_track = packet.Track();

    const AVCodecParameters& parameters = *m_format->tracks[m_track];
    const AVCodec* decoder = avcodec_find_decoder(parameters.codec_id);
    auto codec = Own(avcodec_alloc_context3(decoder));
    // Streams are many, and threads within one would cost each of them memory and delay.
    codec->thread_count = 1;
    codec->max_pixels = kMaxPixels;
    codec->pkt_timebase = kMicroseconds;
    if (decoder && avcodec_parameters_to_context(codec.get(), &parameters) >= 0 &&
        avcodec_open2(codec.get(), decoder, nullptr) == 0)
        m_codec = std::move(codec);
}

void Decoder::Receive(std::vector<Frame>& frames)
{
    for (;;) {
        auto frame = Own(av_frame_alloc());
        if (avcodec_receive_frame(m_codec.get(), frame.get()) < 0)
            return;
        frames.push_back(std::move(frame));
    }
}

QByteArray SoundDecoder::Decode(const Packet& packet)
{
    QByteArray samples;
    for (const Frame& decoded : m_decoder.Decode(packet)) {
        // The decoded frame is const; the clone shares its samples but can have a missing channel
        // layout filled in.
        const auto input = Own(av_frame_clone(decoded.get()));
        if (input->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&input->ch_layout, decoded->ch_layout.nb_channels);

        const auto output = Own(av_frame_alloc());
        av_channel_layout_default(&output->ch_layout, 1);
        output->format = AV_SAMPLE_FMT_S16;
        output->sample_rate = kSampleRate;
        // Mono samples all lie in data[0]: 960 of them, 20 ms, append 960 * 2 = 1920 bytes.
        if (swr_convert_frame(m_resampler.get(), output.get(), input.get()) == 0)
            samples.append(reinterpret_cast<const char*>(output->data[0]), output->nb_samples * int{sizeof(qint16)});
        else
            swr_close(m_resampler.get()); // It adopts the format of the next frame.
    }
    return samples;
}

} // namespace host::media
