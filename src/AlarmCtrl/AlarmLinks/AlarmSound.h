#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace Ambrel::Links {

/// One alarm sound file, ready to play. GUI thread.
class AlarmSound
{
public:
    virtual ~AlarmSound() = default;

    /// Plays the file `loops` times, from the start.
    virtual void Play(int loops) = 0;
    virtual void Stop() = 0;
};

/// Makes the sound of a file; never null.
using AlarmSoundMaker = std::function<std::unique_ptr<AlarmSound>(const QString& path)>;

/// Sounds through Qt Multimedia. On a machine without an audio output they play nothing, and that is logged once.
std::unique_ptr<AlarmSound> MakeSystemSound(const QString& path);

/// What the alarm sound linkage plays through from now on; an empty maker restores the system's. GUI thread.
void SetAlarmSoundMaker(AlarmSoundMaker maker);
const AlarmSoundMaker& GetAlarmSoundMaker();

} // namespace Ambrel::Links
