#pragma once

#include "KWX/Render.h"
#include "host/media/Av.h"

#include <QImage>

#include <vector>

namespace host::media {

constexpr int kCaptureQuality = 85;

struct Colour
{
    bool IsValid() const;
    bool IsNeutral() const;

    int brightness = KWX::kNeutralColour;
    int contrast = KWX::kNeutralColour;
    int saturation = KWX::kNeutralColour;
    int hue = KWX::kNeutralColour;
};

/// How a port's picture is to be shown.
struct View
{
    /// How many regions a split mode has; negative for an unknown mode.
    static int RegionCount(int splitMode);

    QRect zoom; ///< In picture pixels; empty for all of it.
    int splitMode = 0;
    std::vector<KWX::DISPLAYRECT_RENDER> regions;
    Colour colour;
};

/// Turns decoded frames into images. It keeps its scalers from frame to frame. For one thread at a time.
class Composer
{
public:
    /// Null if the frame cannot be converted.
    QImage Compose(const AVFrame& frame, const View& view, const QSize& size);

private:
    /// A scaler that is made again only when what it converts changes.
    class Scaler
    {
    public:
        /// Null if FFmpeg cannot convert between the two.
        SwsContext* For(const QSize& from, int fromFormat, const QSize& to, int toFormat);

    private:
        AvPtr<SwsContext> m_context;
        QSize m_from;
        QSize m_to;
        int m_fromFormat = -1;
        int m_toFormat = -1;
    };

    QImage Scale(size_t pane, const AVFrame& frame, const QRect& region, const QSize& size);

    std::vector<Scaler> m_scalers; ///< One for each pane.
};

/// A whole picture file; empty on failure.
QByteArray Encode(const QImage& image, int format, int quality = kCaptureQuality);
/// With its dot. An unknown format is named like BMP.
QString ExtensionOf(int format);

} // namespace host::media
