#pragma once

#include "KWX/RealStream.h"
#include "host/media/Feed.h"
#include "host/media/Pacer.h"
#include "host/media/Reporter.h"

#include <optional>

namespace host {
class DeviceManager;
}

namespace host::media {

struct Camera;
class Context;

/// Keeps one feed supplied from its camera, through dropped connections and a camera that is away at the start,
/// until the feed is closed.
///
/// A camera's source is an "rtsp://" address, the path of a video file, which is looped, or "pattern:" for a generated
/// picture, optionally followed by a size and a colour: "pattern:704x576:green".
class LiveStream
{
public:
    struct Request
    {
        int session = 0;
        std::string cameraId;
        int streamType = 0;
        void* user = nullptr;
        bool forRecording = false;
        bool overUdp = false;
        std::chrono::milliseconds timeout{};
    };

    LiveStream(Request request, const Context& context, Feed& feed, Reporter<KWX::IRealStreamListener>& reporter);

    void Run();

private:
    /// Opens the source and relays it until it ends. Gives the reason, an error of FFmpeg.
    int Connect(const Camera& camera);
    int Relay(Source& source, bool paced);
    void ReportRunning();
    void ReportFailure(KWX::StreamResult result, int error);

    const Request m_request;
    const Context& m_context;
    const DeviceManager& m_devices;
    Feed& m_feed;
    Reporter<KWX::IRealStreamListener>& m_reporter;
    Pacer m_pacer;
    qint64 m_endTime = 0; ///< Of all that was relayed; the stream's time never runs back.
    bool m_hasRun = false;
    bool m_isRunning = false;
    std::optional<KWX::StreamResult> m_toldFailure; ///< Since the stream was asked for, or last ran.
};

} // namespace host::media
