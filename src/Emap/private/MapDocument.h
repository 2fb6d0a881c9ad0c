#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

#include <optional>

class QIODevice;

namespace Ambrel::EmapFiles {

/// One "Channel" element: a point of the map.
struct PointRecord
{
    int type = 0;
    qint64 deviceId = 0;
    int channel = 0;
    int channelType = 0;
    /// Present only for a name that the map keeps; a point without one is named after its device or channel.
    std::optional<QString> name;
    QPointF pos;
    double start = 0;
    double span = 0;
    double len = 0;
};

/// One "Marker" element: a hot area that leads to a sub-map.
struct MarkerRecord
{
    qint64 mapId = -1;
    QPointF pos;
};

/// The content of a map document, "EMAP" with its points and markers. A plain value.
struct MapDocument
{
    static constexpr int kDefaultOpacity = 70;

    QString background;            ///< A bare file name in the map folder, as the document has it.
    int opacity = kDefaultOpacity; ///< Percent, 0 to 100.
    QVector<PointRecord> points;
    QVector<MarkerRecord> markers;
};

/// Reads what the device holds. Only a top-level "EMAP" element counts; any other is skipped whole. An XML error
/// ends the reading with what was read so far.
MapDocument ReadMapDocument(QIODevice& device);
/// The document as the map file holds it; markers without a map id are left out.
QByteArray WriteMapDocument(const MapDocument& document);

/// The opacity attribute's rule: absent or out of 0 to 100 is 70, a text that is no number is 0.
int OpacityFromText(const std::optional<QString>& text);

} // namespace Ambrel::EmapFiles
