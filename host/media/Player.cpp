#include "host/media/Player.h"

#include "host/media/RenderReporter.h"

#include <algorithm>
#include <limits>

namespace host::media {

namespace {
/// A decoder that is this far behind saves itself the scaling of most pictures.
constexpr std::chrono::milliseconds kHurryDelay{100};
constexpr std::chrono::milliseconds kHurriedInterval{200};
/// Longer than the pacer holds any picture, in microseconds.
constexpr qint64 kLongestPicture = 10'000'000;
} // namespace

Player::Player(int port, std::shared_ptr<Feed> feed, std::shared_ptr<Canvas> canvas, RenderReporter& reporter)
    : m_port(port)
    , m_feed(std::move(feed))
    , m_isLive(m_feed->GetKind() == Feed::Kind::Live)
    , m_canvas(std::move(canvas))
    , m_supplier(m_canvas->NewSupplier())
    , m_reporter(reporter)
{}

void Player::Run()
{
    m_feed->Attach(*this);
    while (const std::optional<Packet> packet = NextPacket())
        Handle(*packet);
    m_feed->Detach(*this);
}

void Player::Stop()
{
    const std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_sound = {};
    m_changed.notify_all();
}

void Player::SetPaused(bool paused)
{
    const std::lock_guard lock(m_mutex);
    m_paused = paused;
    if (!paused)
        m_steps = 0;
    m_changed.notify_all();
}

void Player::SetSpeed(double speed)
{
    const std::lock_guard lock(m_mutex);
    m_speed = speed;
    m_changed.notify_all();
}

void Player::Step()
{
    const std::lock_guard lock(m_mutex);
    m_paused = true;
    ++m_steps;
    m_changed.notify_all();
}

void Player::SetSound(Sound sound)
{
    const std::lock_guard lock(m_mutex);
    m_sound = std::move(sound);
}

Rates Player::GetRates() const
{
    const std::lock_guard lock(m_mutex);
    return m_meter.Current();
}

std::optional<int> Player::AudioTrackCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_audioTrackCount;
}

void Player::Take(const Packet& packet)
{
    const std::lock_guard lock(m_mutex);
    if (m_stopped)
        return;
    if (m_isLive) {
        m_queue.PushOrSkip(packet, Clock::now());
    } else {
        const bool wasFull = m_queue.IsFull();
        m_queue.Push(packet);
        if (!wasFull && m_queue.IsFull())
            ReportFlow(true);
    }
    m_changed.notify_all();
}

bool Player::IsFull() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopped || m_queue.IsFull();
}

bool Player::IsDrained() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopped || !m_queue.HoldsData();
}

std::optional<Packet> Player::NextPacket()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopped || !m_queue.IsEmpty(); });
    if (m_stopped)
        return std::nullopt;

    const bool wasFull = m_queue.IsFull();
    Packet packet = m_queue.Pop();
    if (packet.IsData()) {
        m_meter.Count(packet);
        m_audioTrackCount = static_cast<int>(packet.format->tracks.size()) - StreamFormat::kFirstAudioTrack;
    } else {
        m_meter = {};
    }
    const bool wakes = wasFull && !m_queue.IsFull();
    if (wakes)
        ReportFlow(false);
    // A recorded source goes on from one recording to the next once the last packet before the join is taken.
    if (wakes || (!m_isLive && m_queue.IsEmpty())) {
        lock.unlock();
        m_feed->Wake();
    }
    return packet;
}

void Player::Handle(const Packet& packet)
{
    if (packet.IsVideo()) {
        if (packet.IsKeyFrame() && !m_hasShownPicture)
            m_keyFrame = packet;
        for (const Frame& frame : m_decoder.Decode(packet))
            Present(frame);
    } else if (packet.IsData()) {
        PlaySound(packet);
    } else if (m_isLive) {
        // A frozen picture would pass for a quiet scene.
        m_decoder.Drain();
        m_canvas->Show(m_supplier, nullptr, 0);
    } else {
        for (const Frame& frame : m_decoder.Drain())
            Present(frame);
        // The last picture stays for its own time, as every other does, before the end is told: whoever hears of it
        // takes the picture away.
        if (!WaitUntilDue(m_pictureEnd))
            return;
        m_hasEnded = true;
        KWX::RenderMsg message = Notice(KWX::RenderMsg::DataOver);
        message.value = KWX::RenderMsg::kPlayedToEnd;
        m_reporter.Send(message);
    }
}

void Player::PlaySound(const Packet& packet)
{
    std::unique_lock lock(m_mutex);
    // Sound at another pace would be noise.
    const Sound sound = m_paused || m_speed != 1 ? Sound() : m_sound;
    lock.unlock();
    if (sound.speaker && packet.Track() - StreamFormat::kFirstAudioTrack == sound.audioIndex)
        sound.speaker->Play(m_soundDecoder.Decode(packet));
}

void Player::Present(const Frame& frame)
{
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
        m_time = frame->best_effort_timestamp;
    // A damaged file may give any time and any length: their sum must not overflow.
    const qint64 lasts = std::clamp<qint64>(frame->pkt_duration, 0, kLongestPicture);
    m_pictureEnd =
        m_time > std::numeric_limits<qint64>::max() - lasts ? std::numeric_limits<qint64>::max() : m_time + lasts;
    if (!(m_isLive ? ShouldShowLive() : WaitUntilDue(m_time, m_pictureEnd - m_time)))
        return;
    m_canvas->Show(m_supplier, frame, m_isLive ? WallClock() : m_time);

    if (const QSize size(frame->width, frame->height); std::exchange(m_pictureSize, size) != size) {
        KWX::RenderMsg message = Notice(KWX::RenderMsg::PictureSize);
        message.width = size.width();
        message.height = size.height();
        m_reporter.Send(message);
    }
    m_hasShownPicture = true;
    if (const Packet first = std::exchange(m_keyFrame, {}); first.data)
        m_reporter.SetFirstPicture(m_port, {reinterpret_cast<const char*>(first.data->data), first.Size()});
}

bool Player::ShouldShowLive()
{
    const std::lock_guard lock(m_mutex);
    const Clock::time_point now = Clock::now();
    const bool hurries = m_queue.Delay(now) > kHurryDelay && now - m_lastShown < kHurriedInterval;
    if (m_stopped || (m_hasShownPicture && (m_paused || hurries)))
        return false;
    m_lastShown = now;
    return true;
}

bool Player::WaitUntilDue(qint64 time, qint64 length)
{
    std::unique_lock lock(m_mutex);
    const auto isHeld = [this] { return m_paused && m_hasShownPicture; };
    // A step shows its picture at once, and the pace starts again from it.
    const auto takeStep = [this] {
        if (m_steps == 0 || !m_paused)
            return false;
        --m_steps;
        m_pacer.Restart();
        return true;
    };
    if (takeStep())
        return true;
    while (m_changed.wait_until(lock, m_pacer.DueTime(time, m_speed, length), [&] { return m_stopped || isHeld(); })) {
        if (takeStep())
            return true;
        m_changed.wait(lock, [&] { return m_stopped || !isHeld() || m_steps > 0; });
        if (m_stopped)
            return false;
        if (takeStep())
            return true;
        m_pacer.Restart();
    }
    return true;
}

KWX::RenderMsg Player::Notice(KWX::RenderMsg::Type type) const
{
    return {KWX::RenderMsg::Notice, type, m_port};
}

void Player::ReportFlow(bool hold)
{
    KWX::RenderMsg message = Notice(KWX::RenderMsg::FlowControl);
    message.flag = hold;
    m_reporter.Send(message);
}

} // namespace host::media
