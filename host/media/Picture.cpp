/*
 * Turns a decoded frame into an image: the whole or a zoomed part of it, or a panorama with panes
 * for several regions, and then adjusts the colours. Compose() has Scale() produce each pane;
 * Scale() crops without copying and keeps a scaler per pane, to be reused from frame to frame. A
 * pane that cannot be scaled comes back as a null image. Encode() and ExtensionOf() share one
 * table of file formats.
 */
#include "host/media/Picture.h"

#include <QBuffer>
#include <QMatrix4x4>
#include <QPainter>
#include <QtMath>

#include <map>

namespace host::media {

namespace {

/// The panes of a split mode, on a grid of `cells` by `cells`.
struct SplitLayout
{
    int cells;
    QRect panorama;
    std::vector<QRect> regions; ///< An empty one has no pane.
};

// By split mode. Mode 1 has the panorama at the top left of a 2 by 2 grid and a region in each
// other cell. In mode 7 the first region has no pane, and the second lies below the middle of the
// panorama.
const std::map<int, SplitLayout> kSplitLayouts = {
    {0, {1, {0, 0, 1, 1}, {}}},
    {1, {2, {0, 0, 1, 1}, {{1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}}}},
    {2, {3, {0, 0, 2, 2}, {{2, 0, 1, 1}, {2, 1, 1, 1}, {0, 2, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}}}},
    {7, {3, {0, 0, 3, 2}, {{}, {1, 2, 1, 1}}}},
    {8, {3, {0, 0, 3, 2}, {{}, {0, 2, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}}}},
};

struct FileFormat
{
    const char* name;
    const char* extension;
};
/// By pic_format_e.
constexpr FileFormat kFileFormats[] = {{"bmp", ".bmp"}, {"jpeg", ".jpg"}, {"tiff", ".tiff"}};

bool IsFileFormat(int format)
{
    return format >= 0 && format < static_cast<int>(std::size(kFileFormats));
}

QRect PaneIn(const QSize& size, const QRect& place, int cells)
{
    // Corners come from the grid rather than from a rounded pane size, so neighbours meet without
    // a gap: 100 pixels in 3 cells split at 33 and 66, giving widths of 33, 33 and 34.
    const auto corner = [&](int x, int y) { return QPoint(size.width() * x / cells, size.height() * y / cells); };
    return {corner(place.x(), place.y()), corner(place.x() + place.width(), place.y() + place.height()) - QPoint(1, 1)};
}

/// The region in pixels of this frame, which may have another size than the one it was given for.
QRect RegionIn(const AVFrame& frame, const KWX::DISPLAYRECT_RENDER& region)
{
    // Position 960 in a width of 1920 becomes 640 in one of 1280. Without a given width the value
    // counts as pixels already; either way the result stays within the frame.
    const auto scaled = [](qint64 value, int from, int to) {
        return static_cast<int>(qBound<qint64>(0, from > 0 ? value * to / from : value, to));
    };
    return {
        QPoint(scaled(region.left, region.picWidth, frame.width), scaled(region.top, region.picHeight, frame.height)),
        QPoint(scaled(region.right, region.picWidth, frame.width) - 1,
               scaled(region.bottom, region.picHeight, frame.height) - 1)};
}

/// The scaler writes in whole vectors, so its rows are aligned and have room to spare.
QImage PaddedImage(const QSize& size)
{
    constexpr int kVectorBytes = 64;
    // For a width of 101 the row takes 404 bytes, rounded up to 448, plus 64 to spare, which makes
    // 512.
    const int stride = FFALIGN(size.width() * int{sizeof(QRgb)}, kVectorBytes) + kVectorBytes;
    auto* bits = static_cast<uchar*>(av_malloc_array(size.height() + 1, stride));
    // The image takes over the buffer and has av_free called on it when its last copy goes.
    return bits ? QImage(bits, size.width(), size.height(), stride, QImage::Format_RGB32, av_free, bits) : QImage();
}

// Folds the four settings into one matrix, so that a pixel needs a single pass. Factors are 1 at
// the neutral value, where the matrix comes to identity but for rounding.
void Adjust(QImage& image, const Colour& colour)
{
    constexpr float kMidGrey = 128;
    const auto factor = [](int value) { return static_cast<float>(value) / KWX::kNeutralColour; };
    const QMatrix4x4 toYuv(0.299f, 0.587f, 0.114f, 0, -0.169f, -0.331f, 0.5f, 0, 0.5f, -0.419f, -0.081f, 0, 0, 0, 0, 1);

    // Pixels pass through the product from its last factor to its first: to YUV, mid grey moved to
    // zero, hue turned around the luma axis, contrast and saturation scaled, grey moved back
    // according to the brightness, then to RGB.
    QMatrix4x4 matrix = toYuv.inverted();
    matrix.translate(kMidGrey * factor(colour.brightness), 0);
    // Contrast works around mid grey: at a factor of 2, luma 192 becomes 64 * 2 + 128 = 256, while
    // 128 stays.
    matrix.scale(factor(colour.contrast), factor(colour.saturation), factor(colour.saturation));
    matrix.rotate(180 * (factor(colour.hue) - 1), 1, 0, 0);
    matrix.translate(-kMidGrey, 0);
    matrix *= toYuv;

    const float* m = matrix.constData();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::transform(row, row + image.width(), row, [m](QRgb pixel) {
            const auto channel = [&](int i) {
                const float value = m[i] * qRed(pixel) + m[4 + i] * qGreen(pixel) + m[8 + i] * qBlue(pixel) + m[12 + i];
                return std::clamp(static_cast<int>(value), 0, 255);
            };
            return qRgb(channel(0), channel(1), channel(2));
        });
    }
}

} // namespace

bool Colour::IsValid() const
{
    const auto [lowest, highest] = std::minmax({brightness, contrast, saturation, hue});
    return lowest >= 0 && highest <= KWX::kMaxColour;
}

bool Colour::IsNeutral() const
{
    const auto [lowest, highest] = std::minmax({brightness, contrast, saturation, hue});
    return lowest == KWX::kNeutralColour && highest == KWX::kNeutralColour;
}

// Counts regions without a pane as well, so mode 7 gives 2. A mode that gives -1 must not reach
// Compose(), whose lookup would throw.
int View::RegionCount(int splitMode)
{
    const auto layout = kSplitLayouts.find(splitMode);
    return layout == kSplitLayouts.end() ? -1 : static_cast<int>(layout->second.regions.size());
}

QImage Composer::Compose(const AVFrame& frame, const View& view, const QSize& size)
{
    QImage image;
    if (view.splitMode == 0) {
        image = Scale(0, frame, view.zoom, size);
    } else if (image = QImage(size, QImage::Format_RGB32); !image.isNull()) {
        const SplitLayout& layout = kSplitLayouts.at(view.splitMode);
        image.fill(Qt::black);
        QPainter painter(&image);
        const auto draw = [&](size_t index, const QRect& place, const QRect& region) {
            const QRect pane = PaneIn(size, place, layout.cells);
            painter.drawImage(pane.topLeft(), Scale(index, frame, region, pane.size()));
        };
        draw(0, layout.panorama, {});
        // Panes without a region stay black. A region without a pane gets an empty size, for which
        // Scale() returns a null image that draws nothing.
        for (size_t i = 0; i < std::min(layout.regions.size(), view.regions.size()); ++i)
            draw(i + 1, layout.regions[i], RegionIn(frame, view.regions[i]));
    }
    if (!view.colour.IsNeutral())
        Adjust(image, view.colour);
    return image;
}

QImage Composer::Scale(size_t pane, const AVFrame& frame, const QRect& region, const QSize& size)
{
    if (size.isEmpty())
        return {};

    // The clone shares the pixels; cropping moves its pointers and leaves the caller's frame
    // alone.
    const auto part = Own(av_frame_clone(&frame));
    if (const QRect crop = region & QRect(0, 0, frame.width, frame.height); !region.isEmpty() && !crop.isEmpty()) {
        // Colour is stored for pairs of pixels.
        part->crop_left = crop.left() & ~1;
        part->crop_top = crop.top() & ~1;
        part->crop_right = frame.width - 1 - crop.right();
        part->crop_bottom = frame.height - 1 - crop.bottom();
        av_frame_apply_cropping(part.get(), AV_FRAME_CROP_UNALIGNED);
    }

    m_scalers.resize(std::max(m_scalers.size(), pane + 1));
    // For an odd width the scaler falls back to its slowest colour path, at five times the cost, so a resized
    // picture fills one column more, which the image's padding holds, and the image keeps its width.
    const bool isResized = size != QSize(part->width, part->height);
    const QSize scaled(size.width() + (isResized ? size.width() & 1 : 0), size.height());
    SwsContext* scaler = m_scalers[pane].For({part->width, part->height}, part->format, scaled, AV_PIX_FMT_RGB32);
    QImage image = PaddedImage(size);
    if (!scaler || image.isNull())
        return {};

    uint8_t* const planes[4] = {image.bits()};
    const int strides[4] = {image.bytesPerLine()};
    return sws_scale(scaler, part->data, part->linesize, 0, part->height, planes, strides) > 0 ? image : QImage();
}

SwsContext* Composer::Scaler::For(const QSize& from, int fromFormat, const QSize& to, int toFormat)
{
    // FFmpeg's own cache compares against flags that it may have changed itself, and would then build a new scaler
    // for every frame.
    if (m_context && from == m_from && to == m_to && fromFormat == m_fromFormat && toFormat == m_toFormat)
        return m_context.get();
    // If this fails, the empty context makes the next call try again.
    m_context.reset(sws_getContext(from.width(), from.height(), static_cast<AVPixelFormat>(fromFormat), to.width(),
                                   to.height(), static_cast<AVPixelFormat>(toFormat), SWS_BILINEAR, nullptr, nullptr,
                                   nullptr));
    m_from = from;
    m_to = to;
    m_fromFormat = fromFormat;
    m_toFormat = toFormat;
    return m_context.get();
}

QByteArray Encode(const QImage& image, int format, int quality)
{
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    const bool saved = IsFileFormat(format) && image.save(&file, kFileFormats[format].name, quality);
    return saved ? file.data() : QByteArray();
}

// Falls back to the bitmap's entry for an unknown format, for which Encode() returns an empty
// array.
QString ExtensionOf(int format)
{
    return kFileFormats[IsFileFormat(format) ? format : KWX::PicFormatBmp].extension;
}

} // namespace host::media
