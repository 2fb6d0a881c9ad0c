#pragma once

#include "KWX/RecordFile.h"
#include "host/media/Input.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace host {
class DeviceManager;
}

namespace host::media {

class Context;

/// The local start time as a recording's file name holds it.
constexpr char kFileNameTime[] = "yyyyMMddhhmmss";

/// The name, without extension, of a file that is made of a camera's stream now.
QString FileStem(const char* deviceName, const char* channelName, int streamType);

/// A video file and the time it covers, in microseconds since 1970.
struct Recording
{
    /// Nothing for a file that holds no video. One without a time in its name ended when it was last changed. A file
    /// still written is read on from where an earlier probe of it got to, which `mark` tells and is told.
    static std::optional<Recording> Probe(const QString& path, Input::Mark* mark = nullptr);

    KWX::RecordFileInfo Describe() const;

    QString path;
    qint64 start = 0;
    qint64 end = 0;
    /// It states its length, as a file does once its writer has finished it; one still written, or whose writer was
    /// killed, does not.
    bool finished = true;
    /// The host's recorder had it open when it was found: more of it is coming.
    bool written = false;
};

/// A camera's recordings that reach into a range of seconds since 1970, ordered by their start: the video files that
/// have their start time in their name, in the camera's folder of recordings while the camera is online, and those
/// that the client made of it in its record folder ("<...>_<yyyyMMdd>@<device id>" day folders, the files named as
/// FileStem names them), whether the camera is online or not.
/// `coming`, if given, gets the paths of the files among them, begun before the end, that hold no picture yet but
/// that the host's recorder is writing: a recording just begun, whose first pictures are still on their way.
std::vector<Recording> FindRecordings(const Context& context, const std::string& cameraId, quint64 start, quint64 end,
                                      QStringList* coming = nullptr);

/// How many folders' probed files a search keeps, and the most it keeps.
std::size_t ProbedFoldersKept();
std::size_t MostProbedFoldersKept();

/// Seconds since 1970 in microseconds; times beyond any recording are cut so that they cannot overflow.
qint64 ToMediaTime(quint64 seconds);

} // namespace host::media
