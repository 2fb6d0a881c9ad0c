#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace viewer {

/// What the command line asks of the viewer. Paths are absolute, because the library changes the current folder.
struct Options
{
    QString dataFolder;             ///< Empty for the user's own data folder.
    std::optional<int> windowCount; ///< Cells in the grid; else the smallest layout that holds every camera.
    std::optional<int> seconds;     ///< Stop by itself after this long, and report what each cell painted.
    QString screenshot;             ///< A picture of the window as it is when the viewer stops; empty for none.
    QStringList sources;            ///< Video files and rtsp:// addresses, one camera each, in cell order.
    QStringList names;              ///< The name given to each source; empty where none was given.
    QString recordings;             ///< A folder with a folder of recordings for each camera, by its name.
    QString skin;                   ///< "Dark" or "White"; empty for the one in the settings.
    bool alarm = false;             ///< The first camera reports a motion alarm once the viewer runs.
    QString user;                   ///< An account to log in instead of the administrator; empty for none.
    QList<int> userCameras;         ///< The cameras, from 1 in source order, that account may watch and replay.
    /// Ask nothing of the usage-report programme at the start; a run with --seconds asks nothing either.
    bool noConsent = false;
    bool help = false;
};

/// The command line without the program's name; a text that says what is wrong with it, in one line.
std::variant<Options, QString> ParseOptions(const QStringList& arguments);

/// What --help prints.
QString Usage();

} // namespace viewer
