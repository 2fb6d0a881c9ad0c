/*
 * Draws one port's overlays with the caller's painter in a fixed order: lines, markers, then the
 * two captions, so that later ones cover earlier ones. Lines and markers are sorted in copies,
 * which leaves the stored overlays as they were set.
 */
#include "host/media/Overlays.h"

#include <QPainter>

namespace host::media {

namespace {

constexpr int kLinkedCameras = 3;
// A point with this value breaks a line in two: neither segment that touches it is drawn.
constexpr QPoint kNoPoint{-1, -1};
constexpr QRgb kBackdrop = qRgba(0, 0, 0, 140);

// Red sits in the lowest byte, where QRgb has blue: 0x0000FF gives (255, 0, 0), which is red.
QColor FromBgr(quint32 colour)
{
    return {qBlue(colour), qGreen(colour), qRed(colour)};
}

void PaintLines(QPainter& painter, std::vector<OverlayLineItem> lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.layer < b.layer; });

    painter.save();
    // Undoes the device's pixel ratio, so points and widths count real pixels: at a ratio of 2 the
    // scale is 0.5.
    const qreal scale = 1 / painter.device()->devicePixelRatioF();
    painter.scale(scale, scale);
    for (const OverlayLineItem& line : lines) {
        painter.setPen(QPen(FromBgr(line.colour), line.width));
        for (int i = 1; i < line.points.size(); ++i) {
            const QLine segment(line.points[i - 1], line.points[i]);
            if (!segment.isNull() && segment.p1() != kNoPoint && segment.p2() != kNoPoint)
                painter.drawLine(segment);
        }
    }
    painter.restore();
}

void PaintMarkers(QPainter& painter, std::vector<FishLinkMarker> markers, const std::vector<QImage>& pictures)
{
    // Descending, so the marker with the lowest order is painted last and lies on top.
    std::stable_sort(markers.begin(), markers.end(), [](const auto& a, const auto& b) { return a.order > b.order; });
    for (const FishLinkMarker& marker : markers) {
        if (!marker.valid || marker.index < 0 || marker.index >= kLinkedCameras)
            continue;
        // Plain pictures come first, then the selected ones: camera 1 uses picture 1, or 4 when
        // selected.
        if (const size_t index = marker.index + (marker.selected ? kLinkedCameras : 0); index < pictures.size())
            painter.drawImage(QPoint(marker.x, marker.y) - pictures[index].rect().center(), pictures[index]);
    }
}

void PaintText(QPainter& painter, const KWX::Text_Info& info)
{
    painter.save();
    QFont font = painter.font();
    font.setBold(info.bold);
    if (info.fontSize > 0)
        font.setPixelSize(info.fontSize);
    painter.setFont(font);

    const QString text = QString::fromStdWString(info.text);
    const QRect box(QPoint(info.x, info.y), painter.fontMetrics().size(0, text));
    if (info.backdrop)
        painter.fillRect(box.marginsAdded(QMargins() + info.margin), QColor::fromRgba(kBackdrop));
    painter.setPen(FromBgr(info.colour));
    painter.drawText(box, Qt::TextDontClip, text);
    painter.restore();
}

} // namespace

void Overlays::Paint(QPainter& painter) const
{
    if (linesShown)
        PaintLines(painter, lines);
    if (markersShown)
        PaintMarkers(painter, markers, markerPictures);
    for (const Caption* each : {&caption, &crowdCaption}) {
        if (each->shown && !each->text.text.empty())
            PaintText(painter, each->text);
    }
}

} // namespace host::media
