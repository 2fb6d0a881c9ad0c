#include "Emap/private/MapDocument.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Ambrel::EmapFiles {
namespace {

constexpr char kRoot[] = "EMAP";
constexpr char kPoint[] = "Channel";
constexpr char kMarker[] = "Marker";
constexpr int kMaxOpacity = 100;
constexpr int kAngleDigits = 6;
constexpr int kPositionDecimals = 2;

std::optional<QString> Attribute(const QXmlStreamAttributes& attributes, const char* name)
{
    if (!attributes.hasAttribute(QLatin1String(name)))
        return std::nullopt;
    return attributes.value(QLatin1String(name)).toString();
}

double Real(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toDouble();
}

int Integer(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toInt();
}

qint64 Long(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toLongLong();
}

PointRecord ReadPoint(const QXmlStreamAttributes& a)
{
    PointRecord point;
    point.type = Integer(a, "type");
    point.deviceId = Long(a, "dev");
    point.channel = Integer(a, "channel");
    point.channelType = Integer(a, "chtype");
    point.name = Attribute(a, "name");
    point.pos = {Real(a, "x"), Real(a, "y")};
    point.start = Real(a, "start");
    point.span = Real(a, "span");
    point.len = Real(a, "len");
    return point;
}

void ReadRoot(QXmlStreamReader& reader, MapDocument& document)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    document.background = attributes.value(QLatin1String("background")).toString();
    document.opacity = OpacityFromText(Attribute(attributes, "opacity"));
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == QLatin1String(kPoint))
            document.points.append(ReadPoint(a));
        else if (reader.name() == QLatin1String(kMarker))
            document.markers.append({Long(a, "uid"), {Real(a, "x"), Real(a, "y")}});
        reader.skipCurrentElement();
    }
}

QString Fixed(double value)
{
    return QString::number(value, 'f', kPositionDecimals);
}

} // namespace

int OpacityFromText(const std::optional<QString>& text)
{
    if (!text)
        return MapDocument::kDefaultOpacity;
    const int value = text->toInt();
    return value < 0 || value > kMaxOpacity ? MapDocument::kDefaultOpacity : value;
}

MapDocument ReadMapDocument(QIODevice& device)
{
    MapDocument document;
    QXmlStreamReader reader(&device);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String(kRoot))
            ReadRoot(reader, document);
        else
            reader.skipCurrentElement();
    }
    return document;
}

QByteArray WriteMapDocument(const MapDocument& document)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(kRoot);
    writer.writeAttribute("background", document.background);
    writer.writeAttribute("opacity", QString::number(document.opacity));
    for (const PointRecord& point : document.points) {
        writer.writeStartElement(kPoint);
        writer.writeAttribute("type", QString::number(point.type));
        writer.writeAttribute("dev", QString::number(point.deviceId));
        writer.writeAttribute("channel", QString::number(point.channel));
        writer.writeAttribute("chtype", QString::number(point.channelType));
        if (point.name)
            writer.writeAttribute("name", *point.name);
        writer.writeAttribute("x", Fixed(point.pos.x()));
        writer.writeAttribute("y", Fixed(point.pos.y()));
        writer.writeAttribute("start", QString::number(point.start, 'g', kAngleDigits));
        writer.writeAttribute("span", QString::number(point.span, 'g', kAngleDigits));
        writer.writeAttribute("len", QString::number(point.len, 'g', kAngleDigits));
        writer.writeEndElement();
    }
    for (const MarkerRecord& marker : document.markers) {
        if (marker.mapId == -1)
            continue;
        writer.writeStartElement(kMarker);
        writer.writeAttribute("uid", QString::number(marker.mapId));
        writer.writeAttribute("x", Fixed(marker.pos.x()));
        writer.writeAttribute("y", Fixed(marker.pos.y()));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

} // namespace Ambrel::EmapFiles
