#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

/// Changes files so that all of them can be put back: each file is copied aside before its first change, and the
/// copies are kept until Commit. A file that is new is removed again by Rollback. Not thread-safe.
class ImportTransaction
{
public:
    ImportTransaction() = default;
    Q_DISABLE_COPY(ImportTransaction)
    /// Rolls back what was not committed.
    ~ImportTransaction();

    /// Replaces the file in one step. False if it could not be written; then it is as before.
    bool Write(const QString& path, const QByteArray& content);
    /// Replaces the file by a copy of `source`.
    bool Copy(const QString& path, const QString& source);
    bool Remove(const QString& path);
    /// Keeps a copy of the file, for changes that others make to it.
    bool Protect(const QString& path);

    /// Deletes the copies aside.
    void Commit();
    /// Puts every file back as it was. False if one of them could not be.
    bool Rollback();

private:
    struct Change
    {
        QString path;
        QString aside; ///< Empty when there was no file.
    };

    bool Track(const QString& path);

    QVector<Change> m_changes;
};
