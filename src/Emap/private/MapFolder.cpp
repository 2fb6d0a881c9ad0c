#include "Emap/private/MapFolder.h"

#include "Common/FileUtil.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Emap/private/MapDocument.h"
#include "ULVOLogic/IDeviceManager.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <set>

namespace Ambrel::EmapFiles {
namespace {

constexpr char kFolderName[] = "EmapImage";
constexpr char kDefaultExtension[] = ".png";
constexpr int kFound = 0;

ULVOLogic::IDeviceManager* Store()
{
    return g_ModuleManager.pDeviceManager;
}

void DeleteFiles(const ULVOLogic::EmapInfo& map)
{
    for (const std::string& name : {map.mapFile, map.imageFile}) {
        const QString path = PathOf(QString::fromStdString(name));
        if (!path.isEmpty() && QFileInfo::exists(path))
            Common::RemoveFile(path);
    }
}

void DeleteTree(qint64 mapId, std::set<qint64>& seen)
{
    if (!seen.insert(mapId).second)
        return;
    if (const auto map = FindMap(mapId)) {
        DeleteFiles(*map);
        for (qint64 child : map->children)
            DeleteTree(child, seen);
    }
    if (Store())
        Store()->DeleteEmap(mapId);
}

} // namespace

QString Folder()
{
    return QGetUserConfDirPath() + kFolderName + "/";
}

bool IsBareName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains(QChar(0)) && Common::CleanFileName(name) == name;
}

QString PathOf(const QString& name)
{
    return IsBareName(name) ? Folder() + name : QString();
}

QString PictureExtension(const QString& path)
{
    const QString file = QFileInfo(path).fileName();
    const int dot = file.lastIndexOf('.');
    return dot < 0 ? QString(kDefaultExtension) : file.mid(dot);
}

QString FirstFreeName(const QString& folder, const QString& stem, const QString& extension)
{
    const QDir dir(folder);
    for (int number = 1;; ++number) {
        const QString name = stem + QString::number(number) + extension;
        if (!dir.exists(name))
            return name;
    }
}

bool StorePicture(const QString& source, const QString& name)
{
    const QString target = PathOf(name);
    if (target.isEmpty())
        return false;
    const QImage picture(source);
    if (!picture.isNull()) {
        const QByteArray format = QFileInfo(name).suffix().toLower().toLatin1();
        // Written beside its place and then moved there, so that a cut-short write never leaves half a picture.
        if (QImageWriter::supportedImageFormats().contains(format) &&
            Common::WriteAtomically(target, [&](QIODevice& file) { return picture.save(&file, format.constData()); }))
            return true;
    }
    // A format that Qt reads but cannot write keeps its own bytes, so the map still has its picture.
    if (Common::CopyAtomically(source, target))
        return true;
    KALP_LOG(Warning, "The map picture %s cannot be stored as %s", qUtf8Printable(source), qUtf8Printable(target));
    return false;
}

std::optional<ULVOLogic::EmapInfo> FindMap(qint64 mapId)
{
    ULVOLogic::EmapInfo map;
    if (!Store() || Store()->GetEmapInfo(mapId, map) != kFound)
        return std::nullopt;
    return map;
}

qint64 CreateMap(const QString& name, const QString& picture, qint64 parentId, int kind, int level)
{
    const QString folder = Folder();
    if (!Store() || !QDir().mkpath(folder))
        return -1;
    const QString mapFile = FirstFreeName(folder, "Emap_", ".xml");
    const QString imageFile = FirstFreeName(folder, "Image_", PictureExtension(picture));

    MapDocument document;
    document.background = imageFile;
    if (!Common::SaveAtomically(folder + mapFile, WriteMapDocument(document)))
        return -1;
    if (!StorePicture(picture, imageFile))
        KALP_LOG(Warning, "The new map %s has no picture", qUtf8Printable(name));
    const qint64 request =
        Store()->AddEmap(parentId, kind, level, name.toStdString(), mapFile.toStdString(), imageFile.toStdString(), 0);
    if (request < 0) {
        Common::RemoveFile(folder + mapFile);
        Common::RemoveFile(folder + imageFile);
    }
    return request;
}

void DeleteMap(qint64 mapId)
{
    std::set<qint64> seen;
    DeleteTree(mapId, seen);
}

QList<QPair<qint64, QString>> Ancestors(qint64 mapId)
{
    QList<QPair<qint64, QString>> ancestors;
    std::set<qint64> seen{mapId};
    auto map = FindMap(mapId);
    while (map && map->parentId != ULVOLogic::EmapInfo::kNoParent && seen.insert(map->parentId).second) {
        map = FindMap(map->parentId);
        if (!map)
            break;
        ancestors.prepend({map->id, PathOf(QString::fromStdString(map->imageFile))});
    }
    return ancestors;
}

} // namespace Ambrel::EmapFiles
