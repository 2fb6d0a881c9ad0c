#include "System/private/SettingsRecords.h"

#include "Common/ByteReader.h"

#include <QBuffer>
#include <QtEndian>

#include <limits>

namespace SettingsRecords {
namespace {

constexpr int kLengthSize = 8;

} // namespace

void AppendRecord(QByteArray& out, const QByteArray& record)
{
    char length[kLengthSize];
    qToLittleEndian<quint64>(static_cast<quint64>(record.size()), length);
    out.append(length, kLengthSize).append(record);
}

std::optional<QByteArray> ReadRecord(QIODevice& device)
{
    const qint64 remaining = device.size() - device.pos();
    if (remaining < kLengthSize)
        return std::nullopt;

    const QByteArray lengthBytes = device.read(kLengthSize);
    const std::optional<qint64> length = Common::ByteReader(lengthBytes).Read<qint64>();
    // A length read from outside may be negative or larger than anything the file holds.
    if (!length || *length < 0 || *length > remaining - kLengthSize || *length > std::numeric_limits<int>::max())
        return std::nullopt;

    QByteArray record = device.read(*length);
    if (record.size() != *length)
        return std::nullopt;
    return record;
}

QByteArray Encode(const QList<Entry>& entries)
{
    QByteArray out;
    AppendRecord(out, kVersion);
    for (const Entry& entry : entries) {
        AppendRecord(out, entry.name.toUtf8());
        AppendRecord(out, entry.content);
    }
    return out;
}

std::optional<Contents> Decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);

    const std::optional<QByteArray> first = ReadRecord(buffer);
    if (!first)
        return std::nullopt;

    Contents contents;
    if (*first == kOldFormFirstName) {
        contents.oldForm = true;
        buffer.seek(0);
    } else if (*first != kVersion) {
        return std::nullopt;
    }

    while (!buffer.atEnd()) {
        const std::optional<QByteArray> name = ReadRecord(buffer);
        const std::optional<QByteArray> content = name ? ReadRecord(buffer) : std::nullopt;
        if (!content)
            return std::nullopt;
        contents.entries.append({QString::fromUtf8(*name).replace('\\', '/'), *content});
    }
    return contents;
}

} // namespace SettingsRecords
