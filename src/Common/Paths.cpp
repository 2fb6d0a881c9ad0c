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

QString QGetAbsolutePath(const QString& path, const QString& baseFolder)
{
    const QDir base(baseFolder);
    const QString normalised = QString(path).replace('\\', '/');
    const int nameStart = normalised.lastIndexOf('/') + 1;
    const QString name = normalised.mid(nameStart);

    // Joined by hand: QDir would take a folder that starts with ":" for a resource.
    const QString start = normalised.startsWith('/') ? QString() : base.absolutePath() + '/';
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
