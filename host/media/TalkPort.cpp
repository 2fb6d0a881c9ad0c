/*
 * Carries the sound of a talk both ways: microphone samples go to the registered callback, and
 * samples from a bound feed or from Play go to the speaker. StartCapture opens both devices and
 * replaces an earlier microphone. One mutex guards the binding, the callback and the microphone,
 * while the speaker is stored and loaded atomically, so playing does not take that mutex.
 */
#include "host/media/TalkPort.h"

namespace host::media {

TalkPort::TalkPort(std::shared_ptr<AudioDevices> devices)
    : m_devices(std::move(devices))
{}

TalkPort::~TalkPort()
{
    StopCapture();
    Bind(0, nullptr);
}

void TalkPort::Bind(long session, std::shared_ptr<Feed> feed)
{
    const std::lock_guard lock(m_mutex);
    if (m_feed)
        m_feed->Detach(*this);
    m_session = session;
    m_feed = std::move(feed);
    if (m_feed)
        m_feed->Attach(*this);
}

long TalkPort::Session() const
{
    const std::lock_guard lock(m_mutex);
    return m_session;
}

void TalkPort::SetCallback(KWX::AudioDataCallback callback, void* user)
{
    const std::lock_guard lock(m_mutex);
    m_callback = callback;
    m_user = user;
}

bool TalkPort::StartCapture(int sampleRate)
{
    std::unique_lock lock(m_mutex);
    // Copies the callback and its user pointer, so a later SetCallback takes effect only at the
    // next StartCapture.
    const auto receiver = [callback = m_callback, user = m_user](QByteArray samples) {
        if (callback)
            callback(reinterpret_cast<unsigned char*>(samples.data()), samples.size(), user);
    };
    lock.unlock();

    StopCapture();
    std::atomic_store(&m_speaker, m_devices->OpenSpeaker(sampleRate));
    std::unique_ptr<Microphone> microphone = m_devices->OpenMicrophone(sampleRate, receiver);
    const bool started = microphone != nullptr;
    lock.lock();
    // A microphone stored meanwhile by a concurrent StartCapture comes out here and dies on
    // return, after the unlock.
    m_microphone.swap(microphone);
    lock.unlock();
    return started;
}

void TalkPort::StopCapture()
{
    // It dies outside the lock, because that waits for the callback, which may be calling this port.
    std::unique_ptr<Microphone> microphone;
    const std::lock_guard lock(m_mutex);
    microphone.swap(m_microphone);
}

bool TalkPort::Play(const QByteArray& samples)
{
    const auto speaker = std::atomic_load(&m_speaker);
    if (speaker)
        speaker->Play(samples);
    return speaker != nullptr;
}

void TalkPort::Take(const Packet& packet)
{
    if (packet.IsData())
        Play({reinterpret_cast<const char*>(packet.data->data), packet.Size()});
}

} // namespace host::media
