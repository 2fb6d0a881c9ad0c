/*
 * Builds folder paths from a stored root, or from the user's data folder while none is set, and
 * creates a missing folder when asked for it. The mutex guards only the root's text: callers copy
 * it and touch the disk unlocked.
 */
#include "Common/GlobalDataCenter.h"

#include "Common/LibraryPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace Common {
namespace {

std::string FolderText(const QString& path)
{
    // Qt drops a trailing slash except from the top folder, so "/a/b/" comes back as "/a/b" and
    // regains one, while "/" stays single.
    const QString clean = QDir(path).absolutePath();
    return (clean.endsWith('/') ? clean : clean + '/').toStdString();
}

} // namespace

template <>
CGlobalDataCenter& CSingleton<CGlobalDataCenter>::GetInstance()
{
    static auto* const instance = new CGlobalDataCenter;
    return *instance;
}

bool CGlobalDataCenter::SetRootPath(const std::string& root)
{
    const std::string folder = FolderText(QString::fromStdString(root));
    {
        const std::lock_guard lock(m_mutex);
        m_root = folder;
    }
    const QString path = QString::fromStdString(folder);
    // An existing folder satisfies mkpath even if read-only, so a temporary file, removed at once,
    // tests writing. The new root stays set even if this fails.
    return QDir().mkpath(path) && QTemporaryFile(path + "probe").open();
}

std::string CGlobalDataCenter::GetAssetDirPath()
{
    if (QCoreApplication::instance() && QDir(QCoreApplication::applicationDirPath()).exists("Skin"))
        return FolderText(QCoreApplication::applicationDirPath());

    // The library folder is one or, with a multi-arch layout, two levels below the prefix.
    const QString libraries = LibraryFolder();
    return FolderText(libraries + (QDir(libraries).exists("../bin") ? "/../bin" : "/../../bin"));
}

std::string CGlobalDataCenter::Folder(const char* name) const
{
    std::unique_lock lock(m_mutex);
    std::string folder = m_root;
    lock.unlock();

    if (folder.empty())
        folder = FolderText(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Ambrel");
    folder += name;
    if (const QString path = QString::fromStdString(folder); !QFileInfo::exists(path))
        QDir().mkpath(path);
    return folder;
}

} // namespace Common
