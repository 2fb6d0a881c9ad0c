#pragma once

#include <QString>

#include <map>

namespace ULVOModel {
class ACSUserDataManager;
struct _PERSON;
} // namespace ULVOModel

/// The pictures of the persons whose face a device refused, gathered after a run for the user to look at.
namespace Ambrel::ErrorPersonPictures {

/// "ErrorPersonPic/" of the configuration base folder.
QString Folder();
/// Empties the folder, then copies into it the picture of every person with a refused face (code 5) on some device.
/// Returns how many persons were copied.
int Collect(const std::map<quint32, std::map<qint64, int>>& results, const ULVOModel::ACSUserDataManager* persons,
            const QString& folder);
/// Copies the person's picture as "<id>_<name>_<reason>.jpg", fitted to 255 bytes; a picture name that leads out of
/// its folder is skipped.
void CopyPersonPicToTargetDir(const ULVOModel::_PERSON& person, const QString& targetDir);
/// Copies unless the target exists.
void CopyFileW(const QString& source, const QString& target);

} // namespace Ambrel::ErrorPersonPictures
