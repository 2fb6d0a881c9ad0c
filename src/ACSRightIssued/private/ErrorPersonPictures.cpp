#include "ACSRightIssued/private/ErrorPersonPictures.h"

#include "ACSRightIssued/private/FailureReasons.h"
#include "Common/FileUtil.h"
#include "Common/Paths.h"
#include "Common/qcommon.h"
#include "JorvSdk/IJORVSDKAccessControl.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFile>

namespace Ambrel::ErrorPersonPictures {

QString Folder()
{
    return QGetAbsolutePath(QString()) + QStringLiteral("/ErrorPersonPic/");
}

int Collect(const std::map<quint32, std::map<qint64, int>>& results, const ULVOModel::ACSUserDataManager* persons,
            const QString& folder)
{
    QDir errors(folder);
    if (errors.exists()) {
        for (const QFileInfo& entry : errors.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(entry.absoluteFilePath());
        QDir().rmdir(folder);
    }
    int copied = 0;
    for (const auto& [code, devices] : results) {
        const bool faceFailed = std::any_of(devices.begin(), devices.end(), [](const auto& device) {
            return device.second == JorvSdk::IJORVSDKAccessControl::kFaceFailed;
        });
        ULVOModel::_PERSON person;
        if (!faceFailed || !persons || !persons->GetPersonByID(code, person, true) || person.strPicture.isEmpty())
            continue;
        person.nFailureCode = JorvSdk::IJORVSDKAccessControl::kFaceFailed;
        CopyPersonPicToTargetDir(person, folder);
        ++copied;
    }
    return copied;
}

void CopyPersonPicToTargetDir(const ULVOModel::_PERSON& person, const QString& targetDir)
{
    const QString picture = person.strPicture.section(QLatin1Char('|'), 0, 0);
    // The picture is a name in the person folder, never a path that leads out of it.
    if (picture.isEmpty() || QDir::isAbsolutePath(picture) || picture.contains(QStringLiteral("..")))
        return;
    // The folder where person photos are saved first, then the configuration folder's.
    QString source = QCommon::PatchPath(QGetPictureDirPath() + QStringLiteral("/PersonPic/"), picture);
    if (!QFile::exists(source))
        source = QCommon::PatchPath(QGetAbsolutePath(QString()) + QStringLiteral("/PersonPic/"), picture);
    if (!QFile::exists(source))
        return;
    // The folder itself, also when it is given without a closing separator.
    if (QCommon::MakeSureDirectoryExist(QCommon::PatchPath(targetDir, {}).toUtf8().constData()) != 0)
        return;
    // "<id>_<name>_<reason>.jpg", the person's texts shortened so that a long name cannot make the copy fail.
    const QString ending = QStringLiteral("_%1.jpg").arg(
        Common::CleanFileName(FailureReason(person.nFailureCode, ReasonUse::PictureName)));
    CopyFileW(source, QCommon::PatchPath(targetDir, Common::JoinNamesToFit(person.strUserId, person.strName, ending)));
}

void CopyFileW(const QString& source, const QString& target)
{
    Common::CopyFileUnlessPresent(source, target);
}

} // namespace Ambrel::ErrorPersonPictures
