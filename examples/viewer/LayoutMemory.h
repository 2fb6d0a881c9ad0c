#pragma once

#include <QMap>
#include <QString>

#include <memory>
#include <optional>

struct tagSplitInfo;

namespace viewer {

/// The live view as it was left: its layout and the camera of each cell, by camera name, as the library's
/// window-state recovery record of a live-view grid, in a file of the data folder. GUI thread only.
struct LayoutMemory
{
    /// Where the record lies: "ViewerLayout.dat" in the user configuration folder.
    static QString FilePath();

    /// The record of the file; nothing if there is none or it cannot be read.
    static std::optional<LayoutMemory> Load(const QString& path = FilePath());
    /// Replaces the file in one step; false if it cannot be written.
    bool Save(const QString& path = FilePath()) const;

    std::shared_ptr<tagSplitInfo> layout;
    QMap<int, QString> cameras; ///< By cell.
};

} // namespace viewer
