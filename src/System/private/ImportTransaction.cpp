/*
 * Makes file changes undoable with copies set aside and a journal on disk. Write, Copy, Remove and
 * Protect all pass through Track, which saves the old state and rewrites the journal before the
 * file is touched. Commit ends the transaction by deleting the journal, Rollback by undoing the
 * changes from last to first. Recover rebuilds a transaction from a journal left on disk and rolls
 * that back.
 */
#include "System/private/ImportTransaction.h"

#include "Common/FileUtil.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

constexpr char kAsideSuffix[] = ".dbtmp";

bool ReplaceByRename(const QString& from, const QString& to)
{
    // Unlike QFile::rename, this replaces a file that exists at the target, which the changed file
    // usually does during a rollback.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    if (error)
        KALP_LOG(Error, "Cannot rename %s to %s: %s", qUtf8Printable(from), qUtf8Printable(to),
                 error.message().c_str());
    return !error;
}

constexpr char kSeparator = '\t';

} // namespace

ImportTransaction::ImportTransaction(QString journal)
    : m_journal(std::move(journal))
{}

// Writes the whole list each time, one line per change: the path, a tab, and the copy's path,
// which is empty for a new file.
bool ImportTransaction::WriteJournal() const
{
    QByteArray lines;
    for (const Change& change : m_changes)
        lines += change.path.toUtf8() + kSeparator + change.aside.toUtf8() + '\n';
    return Common::SaveAtomically(m_journal, lines, Common::FileAccess::OwnerOnly);
}

bool ImportTransaction::Recover(const QString& journal)
{
    const std::optional<QByteArray> lines = Common::ReadWholeFile(journal);
    if (!lines)
        return true;
    KALP_LOG(Warning, "An import was interrupted; putting back the files that it changed.");
    ImportTransaction unfinished(journal);
    for (const QByteArray& line : lines->split('\n')) {
        const QList<QByteArray> fields = line.split(kSeparator);
        // The piece after the last newline has one field and is dropped. A new file's line still
        // splits into two, the second empty, which tells Rollback to remove that file.
        if (fields.size() == 2 && !fields[0].isEmpty())
            unfinished.m_changes.append({QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1])});
    }
    return unfinished.Rollback();
}

ImportTransaction::~ImportTransaction()
{
    if (!m_changes.isEmpty())
        Rollback();
}

bool ImportTransaction::Track(const QString& path)
{
    // Only the first change of a path makes a copy; a second copy would save content that was
    // already changed.
    for (const Change& change : qAsConst(m_changes)) {
        if (change.path == path)
            return true;
    }

    Change change{path, {}};
    if (QFileInfo::exists(path)) {
        change.aside = Common::FreeFilePath(path, kAsideSuffix);
        if (!QFile::copy(path, change.aside)) {
            KALP_LOG(Error, "Rename current file(%s) failed.", qUtf8Printable(path));
            QFile::remove(change.aside);
            return false;
        }
    }
    m_changes.append(change);
    // Listed before the change, so that a process killed during it is rolled back.
    if (!WriteJournal()) {
        // Takes the entry back so that the list matches the journal again; the file itself has not
        // been changed yet.
        m_changes.removeLast();
        QFile::remove(change.aside);
        return false;
    }
    return true;
}

bool ImportTransaction::Write(const QString& path, const QByteArray& content)
{
    // If Track fails, the file is not touched. If the save fails, the entry stays listed and a
    // rollback puts the same content back.
    return Track(path) && Common::SaveAtomically(path, content);
}

bool ImportTransaction::Copy(const QString& path, const QString& source)
{
    return Track(path) && Common::CopyAtomically(source, path);
}

bool ImportTransaction::Remove(const QString& path)
{
    return Track(path) && Common::RemoveFile(path);
}

bool ImportTransaction::Protect(const QString& path)
{
    return Track(path);
}

bool ImportTransaction::Commit()
{
    // The journal first: once it is gone, nothing will roll the changes back.
    if (!Common::RemoveFile(m_journal))
        return false;
    for (const Change& change : qAsConst(m_changes)) {
        if (!change.aside.isEmpty())
            QFile::remove(change.aside);
    }
    // An empty list keeps the destructor from rolling back what was just committed.
    m_changes.clear();
    return true;
}

bool ImportTransaction::Rollback()
{
    bool restored = true;
    for (auto change = m_changes.crbegin(); change != m_changes.crend(); ++change) {
        // The call stands before "&& restored", so the remaining files are still put back after
        // one has failed.
        if (change->aside.isEmpty())
            restored = Common::RemoveFile(change->path) && restored;
        else
            restored = ReplaceByRename(change->aside, change->path) && restored;
    }
    // Cleared even after a failure, so the destructor does not try again; the journal on disk is
    // what a later Recover works from.
    m_changes.clear();
    // A journal that could not be carried out whole is kept for the next try.
    if (restored)
        QFile::remove(m_journal);
    return restored;
}
