#pragma once

#include "KWX/Types.h"
#include "host/media/Table.h"

#include <atomic>

namespace host {
class DeviceManager;
}

namespace host::media {

class AudioDevices;
class Feed;
class Port;

constexpr KWX::StreamSink kLiveSink = 1;
constexpr KWX::StreamSink kPlaybackSink = 2;
constexpr KWX::StreamSink kRecordSink = 3;

constexpr int ToResult(bool succeeded)
{
    return succeeded ? KWX::kOk : KWX::kFailed;
}

/// What the media components share. It outlives them, and is callable from any thread.
class Context
{
public:
    explicit Context(const DeviceManager& deviceManager);

    int NewSessionId();
    int NewPortId() { return ++m_lastPort; }

    std::shared_ptr<AudioDevices> Audio() const { return std::atomic_load(&m_audio); }
    /// Replaces the machine's speaker and microphone for all that is opened afterwards.
    void SetAudio(std::shared_ptr<AudioDevices> audio) { std::atomic_store(&m_audio, std::move(audio)); }

    const DeviceManager& devices;
    Table<Feed> sessions;
    Table<Port> ports;

private:
    std::atomic<int> m_lastSession = 0;
    std::atomic<int> m_lastPort = 0;
    std::shared_ptr<AudioDevices> m_audio;
};

} // namespace host::media
