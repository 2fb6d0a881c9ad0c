#include "Common/Paths.h"

#include "Common/GlobalDataCenter.h"

#include <QDir>

using Common::DataCenter;

QString QgetConfBasePath()
{
    return QString::fromStdString(DataCenter().GetConfigDirPath());
}

QString QGetValidPathUnderC()
{
    return QString::fromStdString(DataCenter().GetConfigDirPathUnderC());
}

QString QGetSystemConfDirPath()
{
    return QString::fromStdString(DataCenter().GetSystemConfDirPath());
}

QString QGetUserConfDirPath()
{
    return QString::fromStdString(DataCenter().GetUserConfDirPath());
}

QString QGetBackupConfUserDirPath()
{
    return QString::fromStdString(DataCenter().GetBackupConfUserDirPath());
}

QString QGetSystemDataDirPath()
{
    return QString::fromStdString(DataCenter().GetSystemDataDirPath());
}

QString QGetBackupDataUserDataDirPath()
{
    return QString::fromStdString(DataCenter().GetBackupDataUserDataDirPath());
}

QString QGetSoundDirPath()
{
    return QString::fromStdString(DataCenter().GetSoundDirPath());
}

QString QGetReportDirPath()
{
    return QString::fromStdString(DataCenter().GetReportDirPath());
}

QString QGetDatabaseDirPath()
{
    return QString::fromStdString(DataCenter().GetDatabaseDirPath());
}

QString QGetUserDataDirPath()
{
    return QString::fromStdString(DataCenter().GetUserDataDirPath());
}

QString QGetLogDirPath()
{
    return QString::fromStdString(DataCenter().GetLogDirPath());
}

QString QGetSolutionsDirPath()
{
    return QString::fromStdString(DataCenter().GetSolutionsDirPath());
}

QString QGetSkinDirPath()
{
    return QString::fromStdString(DataCenter().GetSkinDirPath());
}

QString QGetLanguageDirPath()
{
    return QString::fromStdString(DataCenter().GetLanguageDirPath());
}

QString QGetPictureDirPath()
{
    return QString::fromStdString(DataCenter().GetPictureDirPath());
}

QString QGetDefaultFileDirPath()
{
    return QString::fromStdString(DataCenter().GetDefaultFileDirPath());
}

QString QGetCurrentDirPath()
{
    return QString::fromStdString(DataCenter().GetCurrentDirPath());
}

QString QGetLangDatabaseDirPath()
{
    return QString::fromStdString(DataCenter().GetLanguageDbDirPath());
}

QString QgetConfPath(const QString& name)
{
    return QgetConfBasePath() + '/' + name;
}

QString QGetUserLibraryPath(QString name)
{
    return QgetConfPath(name);
}

namespace {

bool IsInside(const QString& cleanPath, const QString& folder)
{
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    return cleanPath == root || cleanPath.startsWith(root.endsWith('/') ? root : root + '/');
}

} // namespace

QString QGetAbsolutePath(const QString& path, const QString& baseFolder)
{
    const QDir base(baseFolder);
    const QString normalised = QString(path).replace('\\', '/');
    const int nameStart = normalised.lastIndexOf('/') + 1;
    const QString name = normalised.mid(nameStart);

    // Names from devices and files arrive with leading separators, so only a path that already lies in our own
    // folders counts as absolute; any other is walked from the base, never from the file system's root.
    const QString clean = QDir::cleanPath(normalised);
    const bool absolute =
        normalised.startsWith('/') && (IsInside(clean, base.absolutePath()) || IsInside(clean, QGetCurrentDirPath()));
    // Joined by hand: QDir would take a folder that starts with ":" for a resource.
    const QString start = absolute ? QString() : base.absolutePath() + '/';
    const QString folder = QDir::cleanPath(start + normalised.left(nameStart));
    if (nameStart > 0 && !QDir().mkpath(folder))
        return path;
    if (name.isEmpty())
        return folder;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString QGetAbsolutePath(const QString& path)
{
    return QGetAbsolutePath(path, QgetConfBasePath());
}

QString QReomveRedundantChar(const QString& text, char character)
{
    return QString(text).replace(QString(2, character), QString(1, character));
}
