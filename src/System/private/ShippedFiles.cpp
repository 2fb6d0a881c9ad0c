#include "System/private/ShippedFiles.h"

#include "Common/FileUtil.h"
#include "Common/GlobalDataCenter.h"
#include "Common/Paths.h"
#include "kalp/Log.h"

#include <QDir>
#include <QDirIterator>

namespace ShippedFiles {
namespace {

bool Install(const QString& source, const QString& target)
{
    if (Common::CopyAtomically(source, target))
        return true;
    KALP_LOG(Error, "Copy failed from %s to %s", qUtf8Printable(source), qUtf8Printable(target));
    return false;
}

void InstallMissingFrom(const QDir& shipped, const QDir& user)
{
    for (QDirIterator files(shipped.path(), QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString source = files.next();
        const QString target = user.filePath(shipped.relativeFilePath(source));
        if (!QFile::exists(target))
            Install(source, target);
    }
}

} // namespace

QString Folder()
{
    return QDir::cleanPath(QString::fromStdString(Common::CGlobalDataCenter::GetAssetDirPath()));
}

QString DefaultsFolder()
{
    return Folder() + "/SystemFiles/Default";
}

void InstallMissing()
{
    InstallMissingFrom(Folder() + "/Sounds", QGetSoundDirPath());
    InstallMissingFrom(Folder() + "/SystemFiles/ConfSystem", QGetSystemConfDirPath());
    InstallMissingFrom(Folder() + "/SystemFiles/ConfUser", QGetUserConfDirPath());
}

void InstallRoles()
{
    if (!QDir(DefaultsFolder()).exists())
        return;

    const QString source = DefaultsFolder() + "/role.xml";
    const QString target = QGetUserConfDirPath() + "role.xml";
    // The shipped file may be read-only, and the next start has to replace the copy.
    if (Install(source, target))
        QFile::setPermissions(target, QFile::permissions(source) | QFile::WriteOwner);
}

void InstallRecorderLanguage(const QString& templates, const QString& programFolder, bool chinese)
{
    const QString source = templates + (chinese ? "/Chn" : "/Eng") + "/Lang.ini";
    const QString target = programFolder + "/../Dorvex/Config/Lang.ini";
    if (QFile::exists(source) && QFile::exists(target))
        Install(source, target);
}

} // namespace ShippedFiles
