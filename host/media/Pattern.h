#pragma once

#include "host/media/Packet.h"

#include <QColor>
#include <QSize>

namespace host::media {

/// An endless generated video: a plain colour, with a white block that travels along its lowest eighth.
/// It has a key frame every second and is made as fast as it is read.
class Pattern : public Source
{
public:
    static constexpr int kFrameRate = 25;

    /// 0 or an error of FFmpeg. Width and height must be even.
    int Open(const QSize& size, const QColor& colour);
    int Read(Packet& packet) override;

private:
    int EncodeNextPicture();

    AvPtr<AVCodecContext> m_encoder;
    std::shared_ptr<StreamFormat> m_format;
    QColor m_colour;
    qint64 m_pictureCount = 0;
};

} // namespace host::media
