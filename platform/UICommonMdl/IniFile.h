#pragma once

#include <QStringList>
#include <QVariant>

namespace UICommonMdl {

/// One UTF-8 INI file in the syntax of QSettings. Every call works on what the file holds now, so other
/// writers and a replaced file are noticed. Callable from any thread.
///
/// QSettings shares what it has parsed between all objects on one file: whoever opens the same file
/// directly must call setIniCodec("UTF-8") as well.
class CIniFile
{
public:
    /// A relative path is resolved against the working folder now. The file need not exist.
    explicit CIniFile(const QString& path);

    /// A list, or a text with unquoted commas, comes back as one text joined by ",".
    QVariant ReadValue(const QString& section, const QString& key, const QVariant& defaultValue = {}) const;

    /// True when the value is in the file. Other keys and sections are kept.
    bool WriteValue(const QString& section, const QString& key, const QVariant& value);
    /// Like WriteValue for every entry, with one rewrite of the file.
    bool WriteValues(const QString& section, const QVariantMap& values);
    /// The same for several sections, given by name.
    bool WriteSections(const QMap<QString, QVariantMap>& sections);

    QStringList ReadAllSecName() const;

private:
    QString m_path;
};

} // namespace UICommonMdl
