#include "Common/ChannelId.h"

#include <QVector>

#include <climits>
#include <cstdio>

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

std::optional<ChannelId> ChannelId::ParseFourFields(QStringView text)
{
    if (Fields(text).size() != kFieldCount)
        return std::nullopt;
    return ParseLenient(text);
}

std::optional<ChannelId> ChannelId::ReadFourFields(QStringView text)
{
    if (FieldCount(text) != kFieldCount)
        return std::nullopt;
    return ReadFourOrMoreFields(text);
}

std::optional<ChannelId> ChannelId::ReadFourOrMoreFields(QStringView text)
{
    const auto fields = Fields(text);
    if (fields.size() < kFieldCount)
        return std::nullopt;
    const auto read = [&](int field) { return Number(fields[field]).value_or(0); };
    return ChannelId{read(kDeviceField), static_cast<int>(read(kUnitTypeField)),
                     static_cast<int>(read(kUnitIndexField)), read(kChannelField)};
}

std::optional<ChannelId> ChannelId::ScanSdkText(const char* text)
{
    long long device = 0;
    int unitType = 0;
    int unitIndex = 0;
    int channel = 0;
    if (!text || std::sscanf(text, "%lld$%d$%d$%d", &device, &unitType, &unitIndex, &channel) != kFieldCount)
        return std::nullopt;
    return ChannelId{device, unitType, unitIndex, channel};
}

std::optional<qint64> ChannelId::ScanSdkDevice(const char* text)
{
    long long device = 0;
    if (!text || std::sscanf(text, "%lld", &device) != 1)
        return std::nullopt;
    return device;
}

QStringView ChannelId::DeviceText(QStringView text)
{
    const qsizetype at = text.indexOf(kFieldSeparator);
    return at < 0 ? text : text.left(at);
}

QStringView ChannelId::ChannelText(QStringView text)
{
    return Field(text, kChannelField);
}

std::optional<qint64> ChannelId::DeviceOf(QStringView text)
{
    return Number(DeviceText(text));
}

int ChannelId::FieldCount(QStringView text)
{
    return static_cast<int>(text.count(kFieldSeparator)) + 1;
}

QStringView ChannelId::Field(QStringView text, int index)
{
    const auto fields = Fields(text);
    return index >= 0 && index < fields.size() ? fields[index] : QStringView();
}

std::optional<int> ChannelId::ChannelNumber() const
{
    if (channel < INT_MIN || channel > INT_MAX)
        return std::nullopt;
    return static_cast<int>(channel);
}

QString ChannelId::ToText() const
{
    return QString::asprintf("%lld$%d$%d$%lld", static_cast<long long>(deviceId), unitType, unitIndex,
                             static_cast<long long>(channel));
}

QString ChannelId::ToPlaybackText() const
{
    return PlaybackText(ToText(), deviceId, channel);
}

QString ChannelId::PlaybackText(const QString& idText, qint64 deviceId, qint64 channel)
{
    return idText + QString::asprintf("#%lld#%lld", static_cast<long long>(deviceId), static_cast<long long>(channel));
}

QString ChannelId::PlaybackText(const QString& idText)
{
    const QStringView text(idText);
    const QStringView last = text.mid(text.lastIndexOf(kFieldSeparator) + 1);
    return idText + kPlaybackSeparator + DeviceText(text).toString() + kPlaybackSeparator + last.toString();
}

ChannelId ChannelId::Video(qint64 deviceId, qint64 channel)
{
    return ChannelId{deviceId, kVideoUnit, 0, channel};
}

} // namespace Ambrel
