/*
 * Plays alarm sound files through QSound, behind a maker function that can be replaced at run
 * time: GetAlarmSoundMaker hands out the current one, which builds a sound from a path.
 */
#include "AlarmCtrl/AlarmLinks/AlarmSound.h"

#include "kalp/Log.h"

#include <QAudioDeviceInfo>
#include <QSound>

#include <atomic>

namespace Ambrel::Links {

namespace {

bool HasAudioOutput()
{
    // Looked up once per process, on the first Play, so a later change of audio devices does not
    // alter the answer.
    static const bool present = !QAudioDeviceInfo::defaultOutputDevice().isNull();
    static std::atomic<bool> told = false;
    if (!present && !told.exchange(true))
        KALP_LOG(Warning, "AlarmLinkSound: no audio output, alarm sounds stay silent");
    return present;
}

class SystemSound : public AlarmSound
{
public:
    explicit SystemSound(const QString& path)
        : m_path(path)
    {}

    void Play(int loops) override
    {
        if (!HasAudioOutput())
            return;
        // Created on the first Play that finds an output and reused afterwards; a Stop before that
        // does nothing.
        if (!m_sound)
            m_sound = std::make_unique<QSound>(m_path);
        m_sound->setLoops(loops);
        m_sound->play();
    }

    void Stop() override
    {
        if (m_sound)
            m_sound->stop();
    }

private:
    QString m_path;
    std::unique_ptr<QSound> m_sound;
};

} // namespace

std::unique_ptr<AlarmSound> MakeSystemSound(const QString& path)
{
    return std::make_unique<SystemSound>(path);
}

namespace {
AlarmSoundMaker& Maker()
{
    static AlarmSoundMaker maker = MakeSystemSound;
    return maker;
}
} // namespace

void SetAlarmSoundMaker(AlarmSoundMaker maker)
{
    Maker() = maker ? std::move(maker) : AlarmSoundMaker(MakeSystemSound);
}

const AlarmSoundMaker& GetAlarmSoundMaker()
{
    return Maker();
}

} // namespace Ambrel::Links
