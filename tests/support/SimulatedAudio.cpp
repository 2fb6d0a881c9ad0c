/*
 * Simulates sound devices: the speaker counts what it is given, and the microphone sends a square
 * wave from its own thread.
 */
#include "support/SimulatedAudio.h"

#include "host/Host.h"
#include "host/media/Context.h"

#include <future>
#include <thread>

using namespace host::media;

namespace {

// Shares the counter with SimulatedAudio, so the total spans all speakers and neither side depends
// on the other's lifetime.
class CountingSpeaker : public Speaker
{
public:
    explicit CountingSpeaker(std::shared_ptr<std::atomic<qint64>> heard)
        : m_heard(std::move(heard))
    {}

    void Play(const QByteArray& samples) override
    {
        // Samples are 16-bit, so 640 bytes are 320 samples.
        const auto* first = reinterpret_cast<const qint16*>(samples.constData());
        *m_heard += std::count_if(first, first + samples.size() / 2, [](qint16 sample) { return sample != 0; });
    }

private:
    std::shared_ptr<std::atomic<qint64>> m_heard;
};

class ToneMicrophone : public Microphone
{
public:
    ToneMicrophone(int sampleRate, Receiver receiver)
    {
        constexpr std::chrono::milliseconds kBlockTime{20};
        constexpr int kHalfWave = 20;
        constexpr qint16 kLevel = 8000;

        QByteArray block;
        // At 8000 samples a second, 20 ms give 160 samples, or 320 bytes.
        for (int i = 0; i < sampleRate * kBlockTime / std::chrono::seconds(1); ++i) {
            // Twenty samples low, then twenty high: a 200 Hz wave at 8000 samples a second.
            const qint16 sample = i / kHalfWave % 2 ? kLevel : -kLevel;
            block.append(reinterpret_cast<const char*>(&sample), sizeof(sample));
        }
        m_thread = std::thread([=, stopped = m_stop.get_future()] {
            // The wait both paces the blocks and ends the loop as soon as the promise is set.
            while (stopped.wait_for(kBlockTime) == std::future_status::timeout)
                receiver(block);
        });
    }

    ~ToneMicrophone() override
    {
        m_stop.set_value();
        // After the join the receiver is not called again.
        m_thread.join();
    }

private:
    std::promise<void> m_stop;
    std::thread m_thread;
};

} // namespace

std::shared_ptr<Speaker> SimulatedAudio::OpenSpeaker(int)
{
    // Checked at each opening; devices already open carry on when it changes.
    return present ? std::make_shared<CountingSpeaker>(m_heard) : nullptr;
}

std::unique_ptr<Microphone> SimulatedAudio::OpenMicrophone(int sampleRate, Microphone::Receiver receiver)
{
    return present ? std::make_unique<ToneMicrophone>(sampleRate, std::move(receiver)) : nullptr;
}

std::shared_ptr<SimulatedAudio> UseSimulatedAudio(host::Host& host)
{
    auto audio = std::make_shared<SimulatedAudio>();
    host.Media().Context().SetAudio(audio);
    return audio;
}
