#pragma once

#include "KWX/Types.h"
#include "host/media/Audio.h"
#include "host/media/Feed.h"

namespace host::media {

/// A render port without a window: the local end of a talk. Callable from any thread.
class TalkPort : private Consumer
{
public:
    explicit TalkPort(std::shared_ptr<AudioDevices> devices);
    ~TalkPort() override;

    /// The feed is null for a session whose sound comes through Play.
    void Bind(long session, std::shared_ptr<Feed> feed);
    long Session() const;

    void SetCallback(KWX::AudioDataCallback callback, void* user);
    bool StartCapture(int sampleRate);
    void StopCapture();

    /// False without a speaker, which is opened with the capture.
    bool Play(const QByteArray& samples);

private:
    void Take(const Packet& packet) override;

    const std::shared_ptr<AudioDevices> m_devices;
    std::shared_ptr<Speaker> m_speaker; ///< Atomic, because the feed plays under its own lock.

    mutable std::mutex m_mutex;
    long m_session = 0;
    std::shared_ptr<Feed> m_feed;
    KWX::AudioDataCallback m_callback = nullptr;
    void* m_user = nullptr;
    std::unique_ptr<Microphone> m_microphone;
};

} // namespace host::media
