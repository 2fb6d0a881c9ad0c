#pragma once

#include "KWX/Types.h"
#include "host/media/Table.h"

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>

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

    /// Told, on a stream's thread, when a camera's video that ran is lost, and when it runs again.
    using ConnectionHook = std::function<void(const std::string& cameraId, bool connected)>;
    void SetConnectionHook(ConnectionHook hook)
    {
        const std::lock_guard lock(m_hookMutex);
        m_connectionHook = std::move(hook);
    }
    void TellConnection(const std::string& cameraId, bool connected) const
    {
        ConnectionHook hook;
        {
            const std::lock_guard lock(m_hookMutex);
            hook = m_connectionHook;
        }
        if (hook)
            hook(cameraId, connected);
    }

    /// The root of the folder where the client keeps recordings of its own (local and alarm recordings); empty for
    /// none.
    void SetClientRecordFolder(const QString& folder)
    {
        const std::lock_guard lock(m_hookMutex);
        m_clientRecordFolder = folder;
    }
    QString ClientRecordFolder() const
    {
        const std::lock_guard lock(m_hookMutex);
        return m_clientRecordFolder;
    }

    /// The files that the host's recorder has open, from their creation until they are finished: more of each is
    /// still coming, however little of it can be read yet, and however long its disk takes to write the rest.
    void SetWritten(const QString& path, bool written);
    bool IsWritten(const QString& path) const;

    const DeviceManager& devices;
    Table<Feed> sessions;
    Table<Port> ports;

private:
    std::atomic<int> m_lastSession = 0;
    std::atomic<int> m_lastPort = 0;
    std::shared_ptr<AudioDevices> m_audio;
    mutable std::mutex m_hookMutex;
    ConnectionHook m_connectionHook;
    QString m_clientRecordFolder;
    mutable std::mutex m_writtenMutex;
    std::set<QString> m_written; ///< By absolute, clean path.
};

} // namespace host::media
