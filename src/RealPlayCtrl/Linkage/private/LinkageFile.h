#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

class QXmlStreamWriter;

/// The storage that the camera linkage configurations share: one XML file, read tolerantly and replaced whole.
/// Caller's thread; no lock.
namespace CameraLinkage {

class LinkageFile
{
public:
    explicit LinkageFile(QString rootName);

    /// Hands the reader, standing on the root element, to `readRoot`; a file with another root gives nothing. A
    /// malformed or foreign file keeps what was read before the fault, and is set aside before the next write.
    /// False only when the file cannot be opened.
    bool Load(const QString& path, const std::function<void(QXmlStreamReader&)>& readRoot);

    /// Writes the declaration and the root, lets `writeChildren` fill it, and replaces the file in one step. False
    /// when nothing was written, the old file then intact.
    bool Save(const QString& path, const std::function<void(QXmlStreamWriter&)>& writeChildren);

private:
    QString m_root;
    bool m_damaged = false;
};

/// Walks the children of the current element: `read` for each one named `name`, which must consume it; every
/// other child is skipped with its content.
template <typename Read>
void ForEachChild(QXmlStreamReader& reader, QLatin1String name, Read read)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == name)
            read();
        else
            reader.skipCurrentElement();
    }
}

/// Base-10 attribute values; 0 when missing, empty, not a number or out of range.
qint32 ReadInt(const QXmlStreamAttributes& attributes, QLatin1String name);
quint32 ReadUInt(const QXmlStreamAttributes& attributes, QLatin1String name);

/// The first "$" field of a channel id text, read as a decimal number; 0 when it is not one.
qint64 DeviceOf(const QString& channelId);

/// Whether the host's device manager knows the device; nothing when there is no device manager to ask.
std::optional<bool> DeviceKnown(qint64 deviceId);

inline qint64 DeviceOf(const std::string& channelId)
{
    return DeviceOf(QString::fromStdString(channelId));
}

/// Drops every entry of the device, and every child of the device from the other entries; whether anything went.
template <typename Entry, typename Children>
bool RemoveDevice(QList<Entry>& entries, qint64 deviceId, Children Entry::*children)
{
    const auto onDevice = [deviceId](const auto& item) { return DeviceOf(item.id) == deviceId; };
    bool removed = false;
    for (int i = entries.size() - 1; i >= 0; --i) {
        if (onDevice(entries[i])) {
            entries.removeAt(i);
            removed = true;
            continue;
        }
        Children& list = entries[i].*children;
        const auto before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(), onDevice), list.end());
        removed = removed || list.size() != before;
    }
    return removed;
}

} // namespace CameraLinkage
