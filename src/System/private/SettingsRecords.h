#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QIODevice;

/// The settings file of a backup: records of an 8-byte little-endian length and that many bytes. The version record
/// comes first, then a name and a content record for each file; the older form has no version record.
namespace SettingsRecords {

constexpr char kVersion[] = "2.00.1";
/// The first name of a file of the older form.
constexpr char kOldFormFirstName[] = "SystemConfig.ini";

struct Entry
{
    QString name; ///< Relative to the configuration base folder, with "/".
    QByteArray content;
};

struct Contents
{
    bool oldForm = false;
    QList<Entry> entries;
};

void AppendRecord(QByteArray& out, const QByteArray& record);

/// Reads the next record, and nothing if the rest of the device cannot hold it.
std::optional<QByteArray> ReadRecord(QIODevice& device);

/// The version record followed by the entries.
QByteArray Encode(const QList<Entry>& entries);

/// Nothing for an unknown version, a damaged record or a name without content.
std::optional<Contents> Decode(const QByteArray& bytes);

} // namespace SettingsRecords
