#pragma once

#include "Common/Export.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace Ambrel {

/// A channel as the client names it: the text "device$unitType$unitIndex$channel" ("%lld$1$0$%d" for a video
/// channel), and the playback component's form "idText#device#channel". Every part of the client reads and writes
/// these texts through this one type. A plain value; any thread.
struct AMBREL_EXPORT ChannelId
{
    qint64 deviceId = -1;
    int unitType = 0;
    int unitIndex = 0;
    /// A channel number or, depending on where the text comes from, the device manager's lookup id.
    qint64 channel = -1;

    /// Exactly four fields, each a whole number.
    static std::optional<ChannelId> ParseStrict(QStringView text);
    /// Four fields or more; only the device (first) and channel (fourth) fields need be numbers, the others read as 0
    /// when they are not.
    static std::optional<ChannelId> ParseLenient(QStringView text);
    /// "idText#device#channel": the device and channel after the last two "#", the id text before them read strictly.
    static std::optional<ChannelId> ParsePlayback(QStringView text);
    /// Exactly four fields; the device and channel must be whole numbers, the others read as 0 when they are not.
    static std::optional<ChannelId> ParseFourFields(QStringView text);
    /// Exactly four fields, whatever they hold: a field that is not a whole number reads as 0. How the alarm log and
    /// the schemes read the texts they stored themselves.
    static std::optional<ChannelId> ReadFourFields(QStringView text);
    /// Four fields or more, whatever they hold: a field that is not a whole number reads as 0, and those after the
    /// fourth are not read. How the map and the default alarm list read the ids they are handed.
    static std::optional<ChannelId> ReadFourOrMoreFields(QStringView text);
    /// As the SDK's texts are scanned, "%lld$%d$%d$%d": C number rules (leading blanks and a sign allowed), and
    /// anything may follow the channel's digits.
    static std::optional<ChannelId> ScanSdkText(const char* text);
    /// The device field alone, scanned by the same rules, whatever follows it; nothing when it does not start with a
    /// number.
    static std::optional<qint64> ScanSdkDevice(const char* text);

    /// The first field, whatever follows it (the whole text when it has no "$").
    static QStringView DeviceText(QStringView text);
    /// The fourth field as it stands; empty when the text has fewer.
    static QStringView ChannelText(QStringView text);
    /// The first field read as a whole number; nothing when it is not one.
    static std::optional<qint64> DeviceOf(QStringView text);
    /// How many "$" fields the text has; 1 for a text without "$", the empty one included.
    static int FieldCount(QStringView text);
    /// The field at `index` (from 0) as it stands; empty past the last. A record that carries an id in its first four
    /// fields keeps its own values after them.
    static QStringView Field(QStringView text, int index);

    /// The channel as an int, as most callers keep it; nothing when it does not fit.
    std::optional<int> ChannelNumber() const;

    /// "device$unitType$unitIndex$channel".
    QString ToText() const;
    /// "device$unitType$unitIndex$channel#device#channel", what the playback component is given.
    QString ToPlaybackText() const;
    /// The playback form of an id text kept as it was written: "idText#device#channel".
    static QString PlaybackText(const QString& idText, qint64 deviceId, qint64 channel);
    /// The same with the first and last "$" fields copied as they stand (the whole text for one without "$").
    static QString PlaybackText(const QString& idText);

    /// The video channel `channel` of a device: "device$1$0$channel".
    static ChannelId Video(qint64 deviceId, qint64 channel);

    friend bool operator==(const ChannelId& a, const ChannelId& b)
    {
        return a.deviceId == b.deviceId && a.unitType == b.unitType && a.unitIndex == b.unitIndex &&
               a.channel == b.channel;
    }
    friend bool operator!=(const ChannelId& a, const ChannelId& b) { return !(a == b); }
};

} // namespace Ambrel
