#include "Common/ChannelId.h"

#include <QVector>

namespace Ambrel {

namespace {

constexpr QChar kFieldSeparator = QLatin1Char('$');
constexpr QChar kPlaybackSeparator = QLatin1Char('#');
constexpr int kFieldCount = 4;
constexpr int kDeviceField = 0;
constexpr int kUnitTypeField = 1;
constexpr int kUnitIndexField = 2;
constexpr int kChannelField = 3;
constexpr int kVideoUnit = 1;

std::optional<qint64> Number(QStringView field)
{
    bool isNumber = false;
    const qint64 value = field.toLongLong(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

QVector<QStringView> Fields(QStringView text)
{
    QVector<QStringView> fields;
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(kFieldSeparator); at >= 0; at = text.indexOf(kFieldSeparator, start)) {
        fields.append(text.mid(start, at - start));
        start = at + 1;
    }
    fields.append(text.mid(start));
    return fields;
}

} // namespace

std::optional<ChannelId> ChannelId::ParseStrict(QStringView text)
{
    const auto fields = Fields(text);
    if (fields.size() != kFieldCount)
        return std::nullopt;
    const auto device = Number(fields[kDeviceField]);
    const auto unitType = Number(fields[kUnitTypeField]);
    const auto unitIndex = Number(fields[kUnitIndexField]);
    const auto channel = Number(fields[kChannelField]);
    if (!device || !unitType || !unitIndex || !channel)
        return std::nullopt;
    return ChannelId{*device, static_cast<int>(*unitType), static_cast<int>(*unitIndex), *channel};
}

std::optional<ChannelId> ChannelId::ParseLenient(QStringView text)
{
    const auto fields = Fields(text);
    if (fields.size() < kFieldCount)
        return std::nullopt;
    const auto device = Number(fields[kDeviceField]);
    const auto channel = Number(fields[kChannelField]);
    if (!device || !channel)
        return std::nullopt;
    return ChannelId{*device, static_cast<int>(Number(fields[kUnitTypeField]).value_or(0)),
                     static_cast<int>(Number(fields[kUnitIndexField]).value_or(0)), *channel};
}

std::optional<ChannelId> ChannelId::ParsePlayback(QStringView text)
{
    const qsizetype channelAt = text.lastIndexOf(kPlaybackSeparator);
    if (channelAt <= 0)
        return std::nullopt;
    const qsizetype deviceAt = text.left(channelAt).lastIndexOf(kPlaybackSeparator);
    if (deviceAt < 0)
        return std::nullopt;
    auto id = ParseStrict(text.left(deviceAt));
    const auto device = Number(text.mid(deviceAt + 1, channelAt - deviceAt - 1));
    const auto channel = Number(text.mid(channelAt + 1));
    if (!id || !device || !channel || *device != id->deviceId)
        return std::nullopt;
    return id;
}

QString ChannelId::ToText() const
{
    return QString::asprintf("%lld$%d$%d$%lld", static_cast<long long>(deviceId), unitType, unitIndex,
                             static_cast<long long>(channel));
}

QString ChannelId::ToPlaybackText() const
{
    return ToText() +
           QString::asprintf("#%lld#%lld", static_cast<long long>(deviceId), static_cast<long long>(channel));
}

ChannelId ChannelId::Video(qint64 deviceId, qint64 channel)
{
    return ChannelId{deviceId, kVideoUnit, 0, channel};
}

} // namespace Ambrel
