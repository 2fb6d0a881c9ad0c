#pragma once

#include "host/media/Packet.h"

#include <QByteArray>

namespace host::media {

using Frame = std::shared_ptr<const AVFrame>;

/// Decodes one track on the calling thread, following its changes of format. Damaged data gives no frames.
class Decoder
{
public:
    std::vector<Frame> Decode(const Packet& packet);
    /// The frames that were still held back. The next packet starts afresh.
    std::vector<Frame> Drain();

private:
    void Open(const Packet& packet);
    void Receive(std::vector<Frame>& frames);

    AvPtr<AVCodecContext> m_codec;
    std::shared_ptr<const StreamFormat> m_format;
    int m_track = 0;
};

/// Decodes a sound track to 16-bit mono samples.
class SoundDecoder
{
public:
    static constexpr int kSampleRate = 48000;

    QByteArray Decode(const Packet& packet);

private:
    Decoder m_decoder;
    AvPtr<SwrContext> m_resampler = Own(swr_alloc());
};

} // namespace host::media
