#include "host/media/TalkComponent.h"

#include "host/media/Audio.h"
#include "host/media/Camera.h"
#include "host/media/Feed.h"

namespace host::media {

namespace {
constexpr long kSampleRate = 16000;
} // namespace

TalkComponent::TalkComponent(Context& context)
    : m_context(context)
{}

TalkComponent::~TalkComponent()
{
    m_reporter.Stop();
}

int TalkComponent::StartTalk(const char* cameraId, int kind, int, KWX::StreamSink, KWX::IRenderComponent*, void* user)
{
    if (!cameraId || (kind != KWX::TalkKind1 && kind != KWX::TalkKind2))
        return KWX::kFailed;
    const KWX::StreamResult result = Camera::Find(m_context.devices, cameraId).State();

    const std::lock_guard lock(m_mutex);
    if (m_talk && m_talk->state != KWX::TalkIdle)
        return KWX::kAlreadyTalking;
    if (m_talk)
        m_context.sessions.Take(m_talk->session);

    // A talk that is turned down has a session too: the caller binds it before it hears the result.
    const auto state = result == KWX::StreamOk ? static_cast<KWX::TalkState>(kind) : KWX::TalkIdle;
    m_talk = Talk{cameraId, m_context.NewSessionId(), state, user};
    m_context.sessions.Add(m_talk->session, std::make_shared<Feed>(Feed::Kind::Talk));
    m_reporter.Report([=, talk = *m_talk](KWX::ITalkStreamListener& listener) {
        listener.OnStartTalkResult(result, talk.cameraId.c_str(), talk.session, kPcmAudio, kSampleBits, kSampleRate,
                                   kind, talk.user);
    });
    return m_talk->session;
}

int TalkComponent::StopTalk(const char* cameraId, int)
{
    const std::lock_guard lock(m_mutex);
    if (!cameraId || !m_talk || m_talk->cameraId != cameraId)
        return KWX::kFailed;

    m_context.sessions.Take(m_talk->session);
    m_reporter.Report([talk = *m_talk](KWX::ITalkStreamListener& listener) {
        listener.OnStopTalkResult(KWX::StreamOk, talk.cameraId.c_str(), talk.user);
    });
    m_talk.reset();
    return KWX::kOk;
}

int TalkComponent::GetTalkState()
{
    const std::lock_guard lock(m_mutex);
    return m_talk ? m_talk->state : KWX::TalkIdle;
}

KWX::AudioDataCallback TalkComponent::GetAudioSendFunc()
{
    return [](unsigned char* data, unsigned long length, void* user) {
        if (data && user)
            static_cast<TalkComponent*>(user)->Echo(data, static_cast<int>(length));
    };
}

void TalkComponent::Echo(const unsigned char* samples, int length)
{
    const std::lock_guard lock(m_mutex);
    const auto feed = m_talk && m_talk->state != KWX::TalkIdle ? m_context.sessions.Find(m_talk->session) : nullptr;
    const Packet packet{Packet::Kind::Data, Own(av_packet_alloc())};
    if (!feed || av_new_packet(packet.data.get(), length) < 0)
        return;
    packet.data->stream_index = StreamFormat::kFirstAudioTrack;
    std::copy_n(samples, length, packet.data->data);
    feed->Publish(packet);
}

} // namespace host::media
