#pragma once

#include <QString>
#include <QStringList>

/// Runs the archiver program, 7z, and waits for it: not for the GUI thread. The program is looked up in the absolute
/// folders of the search path, gets an argument list, and reads the password, if any, from its standard input.
class Archiver
{
public:
    struct Result
    {
        bool ok = false;
        QString output;
        QString error; ///< Why it failed, in the archiver's words where it gave any.

        explicit operator bool() const { return ok; }
    };

    explicit Archiver(QString password = {});

    /// Adds files and folders, each under its own name, taken literally. The format follows the archive's extension,
    /// and is 7z for one that the archiver does not know.
    Result Add(const QString& archive, const QStringList& paths) const;
    /// The technical listing: a block of "Key = value" lines for each entry.
    Result List(const QString& archive) const;
    /// Unpacks everything into the folder, replacing what is there.
    Result Extract(const QString& archive, const QString& folder) const;

private:
    Result Run(const QStringList& switches, const QStringList& paths) const;

    QString m_password;
};
