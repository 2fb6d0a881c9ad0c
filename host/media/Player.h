#pragma once

#include "host/media/Audio.h"
#include "host/media/Canvas.h"
#include "host/media/Pacer.h"
#include "host/media/PacketQueue.h"
#include "host/media/RateMeter.h"

namespace host::media {

class RenderReporter;

struct Sound
{
    std::shared_ptr<Speaker> speaker; ///< Null for silence.
    int audioIndex = 0;
};

/// Decodes one feed onto a canvas: live video as it comes, recorded video at its own pace.
/// Run occupies a worker; all else is callable from any thread and never waits for it.
class Player : private Consumer
{
public:
    Player(int port, std::shared_ptr<Feed> feed, std::shared_ptr<Canvas> canvas, RenderReporter& reporter);

    void Run();
    void Stop();

    /// Recorded video stands still; live video goes on unseen. The first picture is shown regardless.
    void SetPaused(bool paused);
    /// Recorded video only; sound is heard at speed 1 only.
    void SetSpeed(double speed);
    /// Pauses recorded video, and lets one more picture through.
    void Step();
    void SetSound(Sound sound);

    Rates GetRates() const;
    /// Nothing before the first packet.
    std::optional<int> AudioTrackCount() const;
    bool HasShownPicture() const { return m_hasShownPicture; }
    bool HasEnded() const { return m_hasEnded; }

private:
    void Take(const Packet& packet) override;
    bool IsFull() const override;
    bool IsDrained() const override;

    std::optional<Packet> NextPacket();
    void Handle(const Packet& packet);
    void PlaySound(const Packet& packet);
    void Present(const Frame& frame);
    bool ShouldShowLive();
    /// False once stopped. `length` is how long the moment lasts.
    bool WaitUntilDue(qint64 time, qint64 length = 0);
    KWX::RenderMsg Notice(KWX::RenderMsg::Type type) const;
    void ReportFlow(bool hold);

    const int m_port;
    const std::shared_ptr<Feed> m_feed;
    const bool m_isLive;
    const std::shared_ptr<Canvas> m_canvas;
    const int m_supplier;
    RenderReporter& m_reporter;
    std::atomic<bool> m_hasShownPicture = false;
    std::atomic<bool> m_hasEnded = false;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    PacketQueue m_queue;
    RateMeter m_meter;
    Sound m_sound;
    std::optional<int> m_audioTrackCount;
    bool m_paused = false;
    double m_speed = 1;
    int m_steps = 0; ///< Pictures still to let through while paused.
    bool m_stopped = false;

    // The worker's own.
    Decoder m_decoder;
    SoundDecoder m_soundDecoder;
    Pacer m_pacer;
    Packet m_keyFrame;
    QSize m_pictureSize;
    qint64 m_time = 0;
    qint64 m_pictureEnd = 0; ///< When the picture shown gives way to the next.
    Clock::time_point m_lastShown;
};

} // namespace host::media
