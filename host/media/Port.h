#pragma once

#include "host/media/Player.h"
#include "host/media/Recorder.h"
#include "host/media/Recordings.h"

namespace host::media {

class Workers;

/// A render port with a window: what plays on it, and whether that is heard and recorded. Callable from any thread.
class Port
{
public:
    /// On the GUI thread. The reporter and the workers must last until Close.
    Port(int id, QWidget& window, RenderReporter& reporter, Workers& workers);

    Canvas& GetCanvas() const { return *m_canvas; }
    bool BelongsTo(const RenderReporter& reporter) const { return &reporter == &m_reporter; }

    void PlaySession(long session, std::shared_ptr<Feed> feed);
    bool PlayFile(const QString& path);
    long Session() const;
    void Stop();
    void Close();

    /// Positions run from 0 to 1.
    bool SeekFile(float position);
    float FilePosition() const;

    void SetPaused(bool paused);
    /// Kept for the players to come.
    void SetSpeed(double speed);
    /// False with nothing recorded to step through.
    bool Step();
    Rates GetRates() const;
    std::optional<int> AudioTrackCount() const;
    void SetSound(Sound sound);
    Sound GetSound() const;

    bool StartRecording(const QString& path);
    bool StopRecording();

    std::atomic<bool> isFisheyeStarted = false;

private:
    void StartPlayer(std::shared_ptr<Feed> feed);
    void StartFile(const Recording& file, qint64 from);
    void StopPlayer();

    const int m_id;
    const std::shared_ptr<Canvas> m_canvas;
    RenderReporter& m_reporter;
    Workers& m_workers;

    mutable std::mutex m_mutex;
    long m_session = 0;
    std::optional<Recording> m_file;
    qint64 m_fileFrom = 0;
    std::shared_ptr<Feed> m_feed;
    std::shared_ptr<Player> m_player;
    std::unique_ptr<Recorder> m_recorder;
    Sound m_sound;
    bool m_paused = false;
    double m_speed = 1;
    bool m_closed = false;
};

} // namespace host::media
