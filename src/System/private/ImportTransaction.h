#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

/// Changes files so that all of them can be put back: each file is copied aside before its first change, and the
/// copies are kept until Commit. A file that is new is removed again by Rollback. A journal lists the changes, so that
/// those of a process that was killed meanwhile can be put back by the next one. Not thread-safe.
class ImportTransaction
{
public:
    /// The journal of settings imports, in the configuration base folder.
    static constexpr char kImportJournal[] = "SystemCfg.vqb.journal";

    explicit ImportTransaction(QString journal);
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

    /// Deletes the journal and the copies aside. False if the journal could not be deleted: then all is kept, and the
    /// destructor rolls the changes back unless the caller does.
    [[nodiscard]] bool Commit();
    /// Puts every file back as it was. False if one of them could not be.
    bool Rollback();

    /// Rolls back what the journal lists, if there is one. False if that failed.
    static bool Recover(const QString& journal);

private:
    struct Change
    {
        QString path;
        QString aside; ///< Empty when there was no file.
    };

    bool Track(const QString& path);
    bool WriteJournal() const;

    QString m_journal;
    QVector<Change> m_changes;
};
