/*
 * Turns the command-line arguments into an Options value or a one-line error text, and holds the
 * help text. ParseOptions walks the list once, with a Parser that carries the list, the current
 * index and the error text. Its helpers share that state with the loop: Value may move the index
 * on to take a value, and a set error ends the loop and becomes the result. What depends on the
 * whole command line, a name left without a source or more sources than cells, is checked after
 * the loop.
 */
#include "Options.h"

#include <QFileInfo>

namespace viewer {

namespace {

// Bounds both the cell count of --split and each camera number of --user; the help text repeats
// the 64 by hand, so change the two together.
constexpr int kMaxWindows = 64;
constexpr int kMaxSeconds = 24 * 60 * 60;

// Keeps a reference to the argument list, so the caller's list must outlive it.
struct Parser
{
    /// The option's value, from "--name=value" or from the next argument.
    std::optional<QString> Value(const QString& name)
    {
        // Returns nothing and leaves the index alone when the argument is another option, so
        // ParseOptions can try one name after another on the same argument.
        const QString argument = arguments.at(index);
        if (argument.startsWith(name + '='))
            return argument.mid(name.size() + 1);
        if (argument != name)
            return std::nullopt;
        // Steps onto the value, so that the loop's own increment then passes it. The value is
        // taken even if it starts with a dash: "--name --alarm" gives the name "--alarm".
        if (++index >= arguments.size()) {
            error = name + " needs a value";
            // An empty string rather than nothing: the option was recognised, so the chain of
            // tests must stop here instead of ending at "unknown option". Callers tell this from a
            // real value by the error.
            return QString();
        }
        return arguments.at(index);
    }

    std::optional<int> Number(const QString& name, const QString& text, int lowest, int highest)
    {
        bool ok = false;
        const int number = text.toInt(&ok);
        // The flag is false for empty text, for anything but a whole number and for one too large
        // for an int, so all of these get the same message as a number out of range.
        if (ok && number >= lowest && number <= highest)
            return number;
        // The user's text goes in last, so that a "%1" within it is not taken for a place to fill.
        error = QStringLiteral("%1 takes a whole number from %2 to %3, not \"%4\"")
                    .arg(name)
                    .arg(lowest)
                    .arg(highest)
                    .arg(text);
        return std::nullopt;
    }

    const QStringList& arguments;
    int index = 0;
    QString error;
};

bool IsStreamAddress(const QString& source)
{
    // Looks at the prefix alone, in any case; the rest of the address is not examined.
    return source.startsWith(QLatin1String("rtsp://"), Qt::CaseInsensitive);
}

bool IsVideoFile(const QString& source)
{
    // A relative path is looked up from the current folder. The content is not opened, so any
    // readable file passes.
    const QFileInfo file(source);
    return file.isFile() && file.isReadable();
}

/// "NAME=SOURCE" as a name and a source; nothing when the text is a source as it stands, or has no name before "=".
std::optional<std::pair<QString, QString>> NamedSource(const QString& argument)
{
    const int equals = argument.indexOf('=');
    // The whole text is tried as a source first, so an "=" in an address's query or in an existing
    // file's name does not split it.
    if (equals <= 0 || IsStreamAddress(argument) || IsVideoFile(argument))
        return std::nullopt;
    const QString source = argument.mid(equals + 1);
    if (!IsStreamAddress(source) && !IsVideoFile(source))
        return std::nullopt;
    return std::make_pair(argument.left(equals), source);
}

} // namespace

std::variant<Options, QString> ParseOptions(const QStringList& arguments)
{
    Options options;
    Parser parser{arguments, 0, {}};
    bool onlySources = false;
    std::optional<QString> nextName;
    // Appends to both lists at once, so that names[i] belongs to sources[i]. A pending --name wins
    // over the name in NAME=SOURCE and is used up by this one source.
    const auto addSource = [&](const QString& source, const QString& name) {
        options.sources << (IsStreamAddress(source) ? source : QFileInfo(source).absoluteFilePath());
        options.names << nextName.value_or(name);
        nextName.reset();
    };
    // The index is the parser's own because Value moves it too; the first error stops the walk.
    for (; parser.index < arguments.size() && parser.error.isEmpty(); ++parser.index) {
        const QString argument = arguments.at(parser.index);
        // After "--" everything is a source, which lets in a file whose name starts with a dash.
        if (onlySources || !argument.startsWith('-') || argument == "-") {
            if (IsStreamAddress(argument) || IsVideoFile(argument)) {
                addSource(argument, {});
            } else if (const auto named = NamedSource(argument)) {
                addSource(named->second, named->first.trimmed());
            } else {
                parser.error =
                    QStringLiteral("\"%1\" is neither an rtsp:// address nor a readable video file").arg(argument);
            }
        } else if (argument == "--") {
            onlySources = true;
        } else if (argument == "--alarm") {
            options.alarm = true;
        } else if (argument == "--no-consent") {
            options.noConsent = true;
        } else if (argument == "--help" || argument == "-h") {
            // Parsing goes on after --help, so a mistake later in the line is still reported.
            options.help = true;
        } else if (const auto name = parser.Value("--name")) {
            // The error is looked at first here and below, so that "needs a value" is not replaced
            // by a vaguer message.
            if (parser.error.isEmpty() && name->trimmed().isEmpty())
                parser.error = "--name needs a name";
            nextName = name->trimmed();
        } else if (const auto skin = parser.Value("--skin")) {
            for (const char* known : {"Dark", "White"}) {
                // Stores the spelling from the list, so "dark" becomes "Dark".
                if (skin->compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
                    options.skin = QLatin1String(known);
            }
            if (parser.error.isEmpty() && options.skin.isEmpty())
                parser.error = QStringLiteral("--skin is Dark or White, not \"%1\"").arg(*skin);
        } else if (const auto data = parser.Value("--data")) {
            options.dataFolder = data->isEmpty() ? QString() : QFileInfo(*data).absoluteFilePath();
            if (data->isEmpty() && parser.error.isEmpty())
                parser.error = "--data needs a folder";
        } else if (const auto split = parser.Value("--split")) {
            if (parser.error.isEmpty())
                options.windowCount = parser.Number("--split", *split, 1, kMaxWindows);
        } else if (const auto seconds = parser.Value("--seconds")) {
            if (parser.error.isEmpty())
                options.seconds = parser.Number("--seconds", *seconds, 1, kMaxSeconds);
        } else if (const auto recordings = parser.Value("--recordings")) {
            if (parser.error.isEmpty() && !QFileInfo(*recordings).isDir())
                parser.error = QStringLiteral("--recordings needs a folder, not \"%1\"").arg(*recordings);
            options.recordings = QFileInfo(*recordings).absoluteFilePath();
        } else if (const auto user = parser.Value("--user")) {
            // NAME, or NAME:1,3 for the cameras that the account may watch.
            const QString name = user->section(':', 0, 0).trimmed();
            // Everything after the first colon: "guard:2,3" gives the name "guard" and the list
            // "2,3". Without a list the account keeps camera 1.
            const QString list = user->section(':', 1);
            if (name.isEmpty() && parser.error.isEmpty())
                parser.error = "--user needs a name";
            options.user = name;
            options.userCameras = {1};
            if (!list.isEmpty()) {
                options.userCameras.clear();
                for (const QString& number : list.split(',')) {
                    // Numbers after a bad one are skipped, so the message names the first. An
                    // empty item, as in "1,,3", counts as bad.
                    if (parser.error.isEmpty())
                        if (const auto camera = parser.Number("--user", number.trimmed(), 1, kMaxWindows))
                            options.userCameras << *camera;
                }
            }
        } else if (const auto screenshot = parser.Value("--screenshot")) {
            options.screenshot = screenshot->isEmpty() ? QString() : QFileInfo(*screenshot).absoluteFilePath();
            if (screenshot->isEmpty() && parser.error.isEmpty())
                parser.error = "--screenshot needs a file name";
        } else {
            // Flags are matched whole, so "--alarm=1" ends up here too.
            parser.error = QStringLiteral("unknown option \"%1\"; try --help").arg(argument);
        }
    }
    if (parser.error.isEmpty() && nextName)
        parser.error = QStringLiteral("--name %1 names no source; put it before one").arg(*nextName);
    if (!parser.error.isEmpty())
        return parser.error;
    // Checked last because --split may stand before or after the sources. With --split 4 and six
    // sources, the message says that two of the six have no cell.
    if (options.windowCount && options.sources.size() > *options.windowCount)
        return QStringLiteral("--split %1 leaves no cell for %2 of the %3 sources")
            .arg(*options.windowCount)
            .arg(options.sources.size() - *options.windowCount)
            .arg(options.sources.size());
    return options;
}

QString Usage()
{
    return QStringLiteral(
        "Usage: ambrel-viewer [--data DIR] [--split N] [--seconds S] [--screenshot FILE]\n"
        "                     [--recordings DIR] [--skin Dark|White] [--alarm] [--no-consent] [--user NAME[:N,...]]\n"
        "                     [[--name NAME] SOURCE | NAME=SOURCE...]\n"
        "\n"
        "Shows live video from each SOURCE, a video file or an rtsp:// address, in a cell of its own.\n"
        "Without a source it shows four generated cameras.\n"
        "\n"
        "A camera is named by --name NAME before its source, or by the form NAME=SOURCE; else by the\n"
        "file's base name or the address's host, numbered where two would share one.\n"
        "\n"
        "  --data DIR         keep settings, logs and databases in DIR (default: the user's data folder)\n"
        "  --split N          show N cells (1 to 64, a count that has a layout: 1, 4, 6, 8, 9, 13, 16, 20,\n"
        "                     25, 36, 49 or 64); by default the fewest that hold every source\n"
        "  --seconds S        stop after S seconds and print, for each cell that plays,\n"
        "                     cell=N frames=F first_frame_ms=T: the frames really painted, and the time\n"
        "                     from the request for its video to its first painted frame\n"
        "  --screenshot FILE  save a picture of the window as it is when the viewer stops\n"
        "  --recordings DIR   the recordings of each camera are the video files in DIR/<camera name>, named\n"
        "                     by their local start time, yyyyMMddhhmmss; the Playback tab shows them\n"
        "  --skin Dark|White  show the viewer in that skin, and keep it for the next start\n"
        "  --name NAME        name the camera of the source that follows\n"
        "  --alarm            have the first camera report a motion alarm a second after the start; it\n"
        "                     shows in the alarm panel and is written into the alarm log\n"
        "  --user NAME[:N,...]  log in NAME, whose role may watch and replay only cameras N,... (by default\n"
        "                     the first), counted from 1 in the order of the sources, in place of the\n"
        "                     administrator; every tab shows, plays and lists only those cameras\n"
        "  --no-consent       do not ask for consent to the usage-report programme at the start (a run\n"
        "                     with --seconds does not ask either)\n"
        "  --help             print this and exit\n"
        "\n"
        "SIGTERM, SIGINT or closing the window stops it in order.\n");
}

} // namespace viewer
