#pragma once

#include "KWX/Types.h"

namespace KWX {

/// The outcome of a stream request.
enum StreamResult : int
{
    StreamOk = 0,
    StreamOpenFailed = 1,
    StreamUnauthorized = 2,
    StreamUnknownChannel = 3,
    StreamDeviceOffline = 4,
    StreamBadUserName = 15,
    StreamBadPassword = 16,
};

/// Why a device that was reached turns a stream or a playback down.
enum OpenFailure : int
{
    OpenUnauthorized = 17,
    OpenUnsupported = 18,
    OpenNoResources = 19,
    OpenNoData = 20,
    OpenPreempted = 21,
    OpenNotAllowedOnNet = 22,
};

enum StreamProtocol : int
{
    ProtocolTcp = 0,
    ProtocolUdp = 1,
};

/// `user` is the value given to GetStream for that session. Results are not read.
class IRealStreamListener
{
public:
    virtual ~IRealStreamListener() = default;

    /// `result` is a StreamResult. After a failure the session delivers nothing, unless it had run: a stream that
    /// dropped reports StreamDeviceOffline here at the drop, then why its tries to get it again fail, once for each
    /// new reason, until it runs again.
    virtual long OnGetStreamResult(int /*result*/, long /*session*/, void* /*user*/) { return 0; }
    virtual long OnCloseStreamResult(int /*result*/, long /*session*/, void* /*user*/) { return 0; }
    /// The stream has ended for good, whatever the value.
    virtual long OnStreamRunState(int /*state*/, long /*session*/, void* /*user*/) { return 0; }
    /// A dropped stream runs again as `newSession`, which may equal `oldSession`.
    virtual long OnReGetStreamResult(int /*result*/, long /*oldSession*/, long /*newSession*/, void* /*user*/)
    {
        return 0;
    }
    /// 0 with a session's first picture data, and again each time a dropped stream for the live sink runs again. A
    /// stream for the record sink reports it once, and also reports its failure here.
    virtual long OnFirstStreamOccur(int /*result*/, long /*session*/, void* /*user*/) { return 0; }
    /// The stream has dropped and is being requested again.
    virtual long OnStreamNotify(long /*session*/, void* /*user*/) { return 0; }
    virtual long OnStreamTimeOut(long /*session*/, void* /*user*/) { return 0; }
    /// `code` is an OpenFailure.
    virtual long OnOpenFailedNotify(int /*code*/, long /*session*/) { return 0; }
};

/// Fetches live streams from cameras. Callable from any thread.
class IRealStreamComponent
{
public:
    virtual ~IRealStreamComponent() = default;

    /// Chooses the StreamProtocol of the streams requested from now on.
    virtual int SetProtocolType(int protocol, int scope) = 0;

    /// Requests a stream for `sink`, which `sinkComponent` gave. Returns the session, negative on failure.
    virtual int GetStream(const char* cameraId, int streamType, StreamSink sink, void* sinkComponent, void* user,
                          int streamParam1, int streamParam2) = 0;
    virtual int CloseStream(long session) = 0;

    virtual int AddListener(IRealStreamListener* listener, void* owner) = 0;
    virtual int RemoveListener(IRealStreamListener* listener, void* owner) = 0;
};

} // namespace KWX
