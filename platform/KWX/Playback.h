#pragma once

#include "KWX/DeviceRecords.h"
#include "KWX/Types.h"

namespace KWX {

class IRenderComponent;

/// The last argument is the listener that was given with the request, or null. Results are not read.
class IPlaybackListener
{
public:
    virtual ~IPlaybackListener() = default;

    /// A state other than 0 ends the playback.
    virtual long OnStreamRunState(int /*state*/, int, unsigned int, unsigned int, IPlaybackListener*) { return 0; }
    /// All of the session's data has been delivered; the port may still be showing it.
    virtual long OnDeviceFilePlayOver(unsigned int /*session*/, unsigned int, IPlaybackListener*) { return 0; }
    virtual long OnRecordTagNotify(int, int, int, int, IPlaybackListener*) { return 0; }
    /// A playback or a download has failed; `error` is an OpenFailure.
    virtual long OnPlayBackFailed(unsigned int /*error*/, int, unsigned int, quint64 /*session*/, IPlaybackListener*)
    {
        return 0;
    }
};

/// Takes the next bytes of a download. A chunk of length 0 ends it; a failed download gets OnPlayBackFailed instead.
using DownloadDataCallback = int (*)(unsigned int downloadId, KWX::MediaFunction function, const char* channelId, int,
                                     char* data, int length, void* user);

/// Streams and downloads the recordings of cameras. Callable from any thread.
/// A channel id is "<camera id>#<device id>#<channel>"; times are seconds since 1970.
class IPlaybackComponent
{
public:
    virtual ~IPlaybackComponent() = default;

    virtual int AddListener(IPlaybackListener* listener, bool flag) = 0;
    virtual int RemoveListener(IPlaybackListener* listener) = 0;

    /// Returns the session to bind to a render port; negative when the range holds no recording.
    virtual int PlaybackByTime(const char* channelId, quint64 start, quint64 end, StreamSink sink,
                               IRenderComponent* render, IPlaybackListener* listener, int recordKind, int = 0, int = 0,
                               int = 0) = 0;
    virtual int ClosePlayback(int session) = 0;

    /// Hold and release delivery, as the render component's flow control message asks.
    virtual int PauseStream(int session) = 0;
    virtual int ResumeStream(int session, double speed) = 0;

    /// Returns the download id; negative when the range holds no recording.
    virtual int DownloadByTime(const char* channelId, int recordType, quint64 start, quint64 end,
                               DownloadDataCallback callback, void* user, IPlaybackListener* listener, int recordKind,
                               int = 0, int = 0, int = 0) = 0;
    /// Also removes the data callback, so it waits for a running call.
    virtual int StopDownload(int downloadId) = 0;
};

} // namespace KWX
