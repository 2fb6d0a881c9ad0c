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
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    if (error)
        KALP_LOG(Error, "Cannot rename %s to %s: %s", qUtf8Printable(from), qUtf8Printable(to),
                 error.message().c_str());
    return !error;
}

} // namespace

ImportTransaction::~ImportTransaction()
{
    if (!m_changes.isEmpty())
        Rollback();
}

bool ImportTransaction::Track(const QString& path)
{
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
    return true;
}

bool ImportTransaction::Write(const QString& path, const QByteArray& content)
{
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

void ImportTransaction::Commit()
{
    for (const Change& change : qAsConst(m_changes)) {
        if (!change.aside.isEmpty())
            QFile::remove(change.aside);
    }
    m_changes.clear();
}

bool ImportTransaction::Rollback()
{
    bool restored = true;
    for (auto change = m_changes.crbegin(); change != m_changes.crend(); ++change) {
        if (change->aside.isEmpty())
            restored = Common::RemoveFile(change->path) && restored;
        else
            restored = ReplaceByRename(change->aside, change->path) && restored;
    }
    m_changes.clear();
    return restored;
}
