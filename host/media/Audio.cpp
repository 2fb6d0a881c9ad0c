#include "host/media/Audio.h"

#include <QAudioInput>
#include <QAudioOutput>
#include <QThread>

#include <mutex>

namespace host::media {

namespace {

constexpr qint64 kSpeakerBufferMicroseconds = 400'000;

QAudioFormat MonoFormat(int sampleRate)
{
    QAudioFormat format;
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleSize(kSampleBits);
    format.setSampleType(QAudioFormat::SignedInt);
    return format;
}

class SystemSpeaker : public Speaker
{
public:
    SystemSpeaker(QAudioOutput* output, QIODevice* stream)
        : m_output(output)
        , m_stream(stream)
    {}
    ~SystemSpeaker() override { m_output->deleteLater(); }

    void Play(const QByteArray& samples) override
    {
        QMetaObject::invokeMethod(m_output, [output = m_output, stream = m_stream, samples] {
            if (output->state() != QAudio::StoppedState && output->bytesFree() >= samples.size())
                stream->write(samples);
        });
    }

private:
    QAudioOutput* m_output;
    QIODevice* m_stream;
};

class SystemMicrophone : public Microphone
{
public:
    SystemMicrophone(QAudioInput* input, QIODevice* stream, Receiver receiver)
        : m_input(input)
    {
        QObject::connect(stream, &QIODevice::readyRead, input, [stream, gate = m_gate, receiver = std::move(receiver)] {
            const std::lock_guard lock(gate->mutex);
            if (QByteArray samples = stream->readAll(); gate->isOpen && !samples.isEmpty())
                receiver(std::move(samples));
        });
    }

    ~SystemMicrophone() override
    {
        const std::lock_guard lock(m_gate->mutex);
        m_gate->isOpen = false;
        m_input->deleteLater();
    }

private:
    struct Gate
    {
        std::recursive_mutex mutex;
        bool isOpen = true;
    };

    QAudioInput* m_input;
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

/// Qt's audio devices need an event loop; one of their own keeps a busy GUI from being heard.
class SystemDevices : public AudioDevices
{
public:
    SystemDevices() { m_anchor.moveToThread(&m_thread); }

    ~SystemDevices() override
    {
        m_thread.quit();
        m_thread.wait();
    }

    std::shared_ptr<Speaker> OpenSpeaker(int sampleRate) override
    {
        const auto [output, stream] = Start<QAudioOutput>(QAudioDeviceInfo::defaultOutputDevice(), sampleRate);
        return output ? std::make_shared<SystemSpeaker>(output, stream) : nullptr;
    }

    std::unique_ptr<Microphone> OpenMicrophone(int sampleRate, Microphone::Receiver receiver) override
    {
        const auto [input, stream] = Start<QAudioInput>(QAudioDeviceInfo::defaultInputDevice(), sampleRate);
        return input ? std::make_unique<SystemMicrophone>(input, stream, std::move(receiver)) : nullptr;
    }

private:
    /// The running device, which lives on the audio thread, and its stream; nulls on failure.
    template <typename Device>
    std::pair<Device*, QIODevice*> Start(const QAudioDeviceInfo& info, int sampleRate)
    {
        std::pair<Device*, QIODevice*> started;
        const QAudioFormat format = MonoFormat(sampleRate);
        if (info.isNull() || !info.isFormatSupported(format))
            return started;

        const auto start = [&] {
            auto device = std::make_unique<Device>(info, format);
            if constexpr (std::is_same_v<Device, QAudioOutput>)
                device->setBufferSize(format.bytesForDuration(kSpeakerBufferMicroseconds));
            if (QIODevice* stream = device->start(); stream && device->error() == QAudio::NoError)
                started = {device.release(), stream};
        };
        m_thread.start();
        const bool isThere = QThread::currentThread() == &m_thread;
        QMetaObject::invokeMethod(&m_anchor, start, isThere ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
        return started;
    }

    QThread m_thread;
    QObject m_anchor;
};

} // namespace

std::shared_ptr<AudioDevices> SystemAudioDevices()
{
    return std::make_shared<SystemDevices>();
}

} // namespace host::media
