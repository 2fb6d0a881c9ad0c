#include "System/private/PathRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace PathRules {
namespace {

bool IsOnSystemDrive(const QString& path)
{
    return path.startsWith("C:", Qt::CaseInsensitive);
}

QString AsFolderText(QString path)
{
    return QDir::cleanPath(path.replace('\\', '/')) + '/';
}

} // namespace

QString RelativeToApplication(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return path;

    const QString relative = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(path);
    if (QDir::isAbsolutePath(relative))
        return relative;
    if (relative.startsWith("../"))
        return path;
    return "./" + relative;
}

bool IsOnSystemDriveOutside(const QString& path, const QString& allowedFolder)
{
    if (!IsOnSystemDrive(path))
        return false;
    if (!IsOnSystemDrive(allowedFolder))
        return QDir::isAbsolutePath(allowedFolder);
    return !AsFolderText(path).startsWith(AsFolderText(allowedFolder), Qt::CaseInsensitive);
}

bool IsWritableFolder(const QString& path)
{
    QFileInfo nearest(QDir::cleanPath(path));
    while (!nearest.exists() && nearest.path() != nearest.filePath())
        nearest.setFile(nearest.path());
    return nearest.isDir() && nearest.isWritable() && nearest.isExecutable();
}

} // namespace PathRules
