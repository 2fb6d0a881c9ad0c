#include "host/media/StreamComponent.h"

#include "host/media/LiveStream.h"

namespace host::media {

StreamComponent::StreamComponent(Context& context)
    : m_context(context)
{}

StreamComponent::~StreamComponent()
{
    m_reporter.Stop();
    for (const auto& [session, stream] : m_streams.All())
        StreamComponent::CloseStream(session);
}

int StreamComponent::SetProtocolType(int protocol, int)
{
    if (protocol != KWX::ProtocolTcp && protocol != KWX::ProtocolUdp)
        return KWX::kFailed;
    m_overUdp = protocol == KWX::ProtocolUdp;
    return KWX::kOk;
}

int StreamComponent::GetStream(const char* cameraId, int streamType, KWX::StreamSink sink, void*, void* user, int, int)
{
    if (!cameraId)
        return KWX::kFailed;

    const int session = m_context.NewSessionId();
    const auto feed = std::make_shared<Feed>(Feed::Kind::Live);
    m_context.sessions.Add(session, feed);
    m_streams.Add(session, std::make_shared<Stream>(Stream{feed, user}));

    const LiveStream::Request request{session, cameraId, streamType, user, sink == kRecordSink, m_overUdp, m_timeout};
    m_workers.Start([this, request, feed] { LiveStream(request, m_context, *feed, m_reporter).Run(); });
    return session;
}

int StreamComponent::CloseStream(long session)
{
    const auto stream = m_streams.Take(session);
    if (!stream)
        return KWX::kFailed;

    m_context.sessions.Take(session);
    stream->feed->Close();
    m_reporter.Report([session, user = stream->user](KWX::IRealStreamListener& listener) {
        listener.OnCloseStreamResult(KWX::StreamOk, session, user);
    });
    return KWX::kOk;
}

} // namespace host::media
