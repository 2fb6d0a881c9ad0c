#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace ULVOLogic {
class IDeviceManager;
struct EmapInfo;
} // namespace ULVOLogic

/// The map folder "EmapImage" of the user configuration folder, and the map records of the device manager's map
/// store. Files are named by bare names everywhere else; these functions refuse any other. Any thread.
namespace Ambrel::EmapFiles {

QString Folder(); ///< Ends in "/".
/// True for a plain file name that stays in its folder: no separator, not "." or "..", not empty.
bool IsBareName(const QString& name);
/// The path of a bare name in the map folder; empty for any other name.
QString PathOf(const QString& name);

/// The extension of a picture path's file name, dot included and case kept; ".png" when the name has no dot.
QString PictureExtension(const QString& path);
/// stem + n + extension for the smallest n >= 1 that names nothing in the folder.
QString FirstFreeName(const QString& folder, const QString& stem, const QString& extension);

/// Copies the picture into the map folder under `name`, converted to the format that the name's extension gives;
/// the source bytes themselves when Qt cannot write that format. False when nothing was written.
bool StorePicture(const QString& source, const QString& name);

/// The map's record; nothing without a store or for an unknown id.
std::optional<ULVOLogic::EmapInfo> FindMap(qint64 mapId);

/// Makes the document and picture of a new map and asks the store for it. The request number, or -1 when the files
/// cannot be made or the store refuses.
qint64 CreateMap(const QString& name, const QString& picture, qint64 parentId, int kind, int level);
/// Deletes the map's files, then its sub-maps the same way, then its record; a map met twice is passed over.
void DeleteMap(qint64 mapId);

/// (map id, picture path) of every ancestor, the top-level map first; the walk stops at a map met before.
QList<QPair<qint64, QString>> Ancestors(qint64 mapId);

} // namespace Ambrel::EmapFiles
