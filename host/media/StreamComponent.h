#pragma once

#include "KWX/RealStream.h"
#include "host/media/Context.h"
#include "host/media/Reporter.h"
#include "host/media/Workers.h"

#include <chrono>

namespace host::media {

/// Live streams, each on a thread of its own. LiveStream.h tells which sources there are.
class StreamComponent : public KWX::IRealStreamComponent
{
public:
    explicit StreamComponent(Context& context);
    ~StreamComponent() override;

    /// How long the streams requested from now on wait for a silent camera.
    void SetTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    int SetProtocolType(int protocol, int scope) override;
    int GetStream(const char* cameraId, int streamType, KWX::StreamSink sink, void* sinkComponent, void* user,
                  int streamParam1, int streamParam2) override;
    int CloseStream(long session) override;
    int AddListener(KWX::IRealStreamListener* listener, void*) override { return m_reporter.Add(listener); }
    int RemoveListener(KWX::IRealStreamListener* listener, void*) override { return m_reporter.Remove(listener); }

private:
    struct Stream
    {
        std::shared_ptr<Feed> feed;
        void* user = nullptr;
    };

    Context& m_context;
    std::atomic<bool> m_overUdp = false;
    std::atomic<std::chrono::milliseconds> m_timeout{std::chrono::seconds(10)};
    Table<Stream> m_streams;
    Reporter<KWX::IRealStreamListener> m_reporter;
    Workers m_workers;
};

} // namespace host::media
