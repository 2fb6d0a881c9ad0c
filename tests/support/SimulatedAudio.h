#pragma once

#include "host/media/Audio.h"

#include <atomic>

namespace host {
class Host;
}

/// A microphone that hears a tone, and a speaker that only counts.
class SimulatedAudio : public host::media::AudioDevices
{
public:
    /// How many samples other than silence have been played.
    qint64 Heard() const { return *m_heard; }

    std::shared_ptr<host::media::Speaker> OpenSpeaker(int sampleRate) override;
    std::unique_ptr<host::media::Microphone> OpenMicrophone(int sampleRate,
                                                            host::media::Microphone::Receiver receiver) override;

    /// False stands for a machine without sound devices.
    std::atomic<bool> present = true;

private:
    std::shared_ptr<std::atomic<qint64>> m_heard = std::make_shared<std::atomic<qint64>>(0);
};

/// Gives the host simulated devices in place of the machine's.
std::shared_ptr<SimulatedAudio> UseSimulatedAudio(host::Host& host);
