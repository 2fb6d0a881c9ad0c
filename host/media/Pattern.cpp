/*
 * Generates a video by drawing pictures and encoding them as H.264. Open() must succeed before
 * Read(), which takes a finished packet from the encoder and feeds it new pictures as long as it
 * asks for them. The count of pictures serves as the timestamp and also sets the block's place.
 */
#include "host/media/Pattern.h"

#include <QRect>

extern "C" {
#include <libavutil/opt.h>
}

#include <cstring>

namespace host::media {

namespace {

constexpr int kBlocksPerSide = 8;
// Counted in pictures: 2 * 25 = 50, so the block crosses in two seconds and then starts again at
// the left.
constexpr int kStepsPerCrossing = 2 * Pattern::kFrameRate;

void Fill(AVFrame& frame, const QRect& area, const QColor& colour)
{
    // BT.601, limited range.
    const double r = colour.redF(), g = colour.greenF(), b = colour.blueF();
    const double values[] = {16 + 65.481 * r + 128.553 * g + 24.966 * b, 128 - 37.797 * r - 74.203 * g + 112 * b,
                             128 + 112 * r - 93.786 * g - 18.214 * b};
    for (int plane = 0; plane < 3; ++plane) {
        // The two colour planes have half the width and height: a block 80 pixels wide takes 40
        // bytes in each of their rows.
        const int shift = plane == 0 ? 0 : 1;
        for (int y = area.top() >> shift; y <= area.bottom() >> shift; ++y) {
            std::memset(frame.data[plane] + y * frame.linesize[plane] + (area.left() >> shift), qRound(values[plane]),
                        area.width() >> shift);
        }
    }
}

} // namespace

int Pattern::Open(const QSize& size, const QColor& colour)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec)
        return AVERROR_ENCODER_NOT_FOUND;

    m_colour = colour;
    m_encoder = Own(avcodec_alloc_context3(codec));
    m_encoder->width = size.width();
    m_encoder->height = size.height();
    m_encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    m_encoder->time_base = {1, kFrameRate};
    m_encoder->gop_size = kFrameRate;
    // One thread and the settings below keep the encoder from holding pictures back, at the price
    // of larger packets.
    m_encoder->thread_count = 1;
    av_opt_set(m_encoder->priv_data, "preset", "ultrafast", 0);
    av_opt_set(m_encoder->priv_data, "tune", "zerolatency", 0);

    const auto parameters = Own(avcodec_parameters_alloc());
    int result = avcodec_open2(m_encoder.get(), codec, nullptr);
    if (result < 0 || (result = avcodec_parameters_from_context(parameters.get(), m_encoder.get())) < 0)
        return result;
    m_format = std::make_shared<StreamFormat>();
    m_format->frameRate = kFrameRate;
    m_format->AddTrack(*parameters);
    return 0;
}

int Pattern::Read(Packet& packet)
{
    packet = {Packet::Kind::Data, Own(av_packet_alloc()), m_format};
    int result = 0;
    while ((result = avcodec_receive_packet(m_encoder.get(), packet.data.get())) == AVERROR(EAGAIN)) {
        if ((result = EncodeNextPicture()) < 0)
            return result;
    }
    // One tick of the time base, which the next line turns into 1000000 / 25 = 40000 microseconds.
    packet.data->duration = 1;
    av_packet_rescale_ts(packet.data.get(), m_encoder->time_base, kMicroseconds);
    return result;
}

int Pattern::EncodeNextPicture()
{
    const auto frame = Own(av_frame_alloc());
    frame->width = m_encoder->width;
    frame->height = m_encoder->height;
    frame->format = m_encoder->pix_fmt;
    frame->pts = m_pictureCount++;
    if (const int result = av_frame_get_buffer(frame.get(), 0); result < 0)
        return result;

    const QSize block(frame->width / kBlocksPerSide, frame->height / kBlocksPerSide);
    const int step = static_cast<int>(frame->pts % kStepsPerCrossing);
    // In a width of 640 the block is 80 wide, so step 25 puts it at 560 * 25 / 50 = 280.
    const QPoint place((frame->width - block.width()) * step / kStepsPerCrossing, frame->height - block.height());
    Fill(*frame, {0, 0, frame->width, frame->height}, m_colour);
    Fill(*frame, {place, block}, Qt::white);
    return avcodec_send_frame(m_encoder.get(), frame.get());
}

} // namespace host::media
