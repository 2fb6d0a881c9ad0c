#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

/// All sound here is 16-bit mono samples.
namespace host::media {

constexpr int kPcmAudio = 0;
constexpr int kSampleBits = 16;

class Speaker
{
public:
    virtual ~Speaker() = default;

    /// Callable from any thread, and never waits: what finds no room is dropped.
    virtual void Play(const QByteArray& samples) = 0;
};

/// Listens for as long as it lives. Its destructor waits for a running call of the receiver, unless made from there.
class Microphone
{
public:
    using Receiver = std::function<void(QByteArray samples)>;

    virtual ~Microphone() = default;
};

/// Callable from any thread. Opening gives null without a device that can do the sample rate.
class AudioDevices
{
public:
    virtual ~AudioDevices() = default;

    virtual std::shared_ptr<Speaker> OpenSpeaker(int sampleRate) = 0;
    virtual std::unique_ptr<Microphone> OpenMicrophone(int sampleRate, Microphone::Receiver receiver) = 0;
};

/// The machine's default devices. They must outlive what they open.
std::shared_ptr<AudioDevices> SystemAudioDevices();

} // namespace host::media
