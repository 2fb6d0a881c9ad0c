/*
 * Keeps nothing between calls but the absolute path: each read or write opens its own QSettings
 * and lets it go. WriteValue wraps its entry as one section and WriteValues its map as one file
 * part, so both end in WriteSections, where Store does the writing and the status decides the
 * result.
 */
#include "UICommonMdl/IniFile.h"

#include "kalp/Log.h"

#include <QFileInfo>
#include <QSettings>

namespace UICommonMdl {
namespace {

/// Short-lived: opening checks the file on disk, and the status of a QSettings never resets.
struct Utf8Settings : QSettings
{
    explicit Utf8Settings(const QString& path)
        : QSettings(path, IniFormat)
    {
        // Without a codec QSettings writes non-ASCII characters as escapes instead of UTF-8 text.
        setIniCodec("UTF-8");
    }
};

// QSettings parses an unquoted a,b as a list of two texts; the join gives "a,b" back.
QVariant Flattened(const QVariant& value)
{
    return value.type() == QVariant::StringList ? value.toStringList().join(',') : value;
}

QSettings::Status Store(const QString& path, const QMap<QString, QVariantMap>& sections)
{
    Utf8Settings settings(path);
    for (auto section = sections.begin(); section != sections.end(); ++section) {
        for (auto entry = section->begin(); entry != section->end(); ++entry) {
            // QSettings would spell an empty list "@Invalid()".
            const bool emptyList = entry->type() == QVariant::StringList && entry->toStringList().isEmpty();
            settings.setValue(section.key() + '/' + entry.key(), emptyList ? QVariant("") : *entry);
        }
    }
    // Writes now, so that the status returned below covers the write itself and not only the
    // parsing.
    settings.sync();
    return settings.status();
}

} // namespace

CIniFile::CIniFile(const QString& path)
    : m_path(QFileInfo(path).absoluteFilePath())
{}

QVariant CIniFile::ReadValue(const QString& section, const QString& key, const QVariant& defaultValue) const
{
    // An absent key gives an invalid value and so the default; a key with an empty text is valid
    // and wins over it.
    const QVariant value = Utf8Settings(m_path).value(section + '/' + key);
    return value.isValid() ? Flattened(value) : defaultValue;
}

bool CIniFile::WriteValue(const QString& section, const QString& key, const QVariant& value)
{
    return WriteValues(section, {{key, value}});
}

bool CIniFile::WriteValues(const QString& section, const QVariantMap& values)
{
    return WriteSections({{section, values}});
}

bool CIniFile::WriteSections(const QMap<QString, QVariantMap>& sections)
{
    QSettings::Status status = Store(m_path, sections);
    // A malformed line hides the outcome of the write, but is reported only once.
    if (status == QSettings::FormatError)
        status = Store(m_path, sections);
    if (status != QSettings::NoError)
        KALP_LOG(Error, "Cannot write %s", qUtf8Printable(m_path));
    return status == QSettings::NoError;
}

QStringList CIniFile::ReadAllSecName() const
{
    return Utf8Settings(m_path).childGroups();
}

} // namespace UICommonMdl
