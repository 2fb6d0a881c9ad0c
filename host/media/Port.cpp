#include "host/media/Port.h"

#include "host/media/Excerpt.h"
#include "host/media/RenderReporter.h"
#include "host/media/Workers.h"

namespace host::media {

Port::Port(int id, QWidget& window, RenderReporter& reporter, Workers& workers)
    : m_id(id)
    , m_canvas(Canvas::Create(id, window))
    , m_reporter(reporter)
    , m_workers(workers)
{
    m_reporter.AddPort(m_id);
}

void Port::PlaySession(long session, std::shared_ptr<Feed> feed)
{
    const std::lock_guard lock(m_mutex);
    if (m_closed || feed == m_feed)
        return;
    StopPlayer();
    m_session = session;
    StartPlayer(std::move(feed));
}

bool Port::PlayFile(const QString& path)
{
    const std::optional<Recording> file = Recording::Probe(path);
    const std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    m_reporter.Send({KWX::RenderMsg::Notice, KWX::RenderMsg::FileRefed, m_id, file ? KWX::kOk : KWX::kFailed});
    if (file)
        StartFile(*file, file->start);
    return file.has_value();
}

long Port::Session() const
{
    const std::lock_guard lock(m_mutex);
    return m_session;
}

void Port::Stop()
{
    const std::lock_guard lock(m_mutex);
    StopPlayer();
    m_paused = false;
    m_sound = {};
    m_canvas->Show(m_canvas->NewSupplier(), nullptr, 0);
}

void Port::Close()
{
    const std::lock_guard lock(m_mutex);
    StopPlayer();
    m_closed = true;
    m_sound = {};
    m_canvas->Close();
    m_reporter.RemovePort(m_id);
}

bool Port::SeekFile(float position)
{
    const std::lock_guard lock(m_mutex);
    if (!m_file || !(position >= 0 && position <= 1))
        return false;
    const Recording file = *m_file;
    StartFile(file, file.start + qRound64(static_cast<double>(file.end - file.start) * position));
    return true;
}

float Port::FilePosition() const
{
    const std::lock_guard lock(m_mutex);
    if (!m_file)
        return 0;
    if (m_player->HasEnded())
        return 1;
    const qint64 time = m_player->HasShownPicture() ? m_canvas->PictureTime() : m_fileFrom;
    return std::clamp(static_cast<float>(time - m_file->start) / (m_file->end - m_file->start), 0.f, 1.f);
}

void Port::SetPaused(bool paused)
{
    const std::lock_guard lock(m_mutex);
    m_paused = paused;
    if (m_player)
        m_player->SetPaused(paused);
}

void Port::SetSpeed(double speed)
{
    const std::lock_guard lock(m_mutex);
    m_speed = speed;
    if (m_player)
        m_player->SetSpeed(speed);
}

bool Port::Step()
{
    const std::lock_guard lock(m_mutex);
    if (!m_player || m_feed->GetKind() == Feed::Kind::Live)
        return false;
    m_paused = true;
    m_player->Step();
    return true;
}

Rates Port::GetRates() const
{
    const std::lock_guard lock(m_mutex);
    return m_player ? m_player->GetRates() : Rates();
}

std::optional<int> Port::AudioTrackCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_player ? m_player->AudioTrackCount() : std::nullopt;
}

void Port::SetSound(Sound sound)
{
    const std::lock_guard lock(m_mutex);
    m_sound = std::move(sound);
    if (m_player)
        m_player->SetSound(m_sound);
}

Sound Port::GetSound() const
{
    const std::lock_guard lock(m_mutex);
    return m_sound;
}

bool Port::StartRecording(const QString& path)
{
    const std::lock_guard lock(m_mutex);
    if (!m_feed || m_recorder)
        return false;
    m_recorder = Recorder::Start(m_feed, path);
    return m_recorder != nullptr;
}

bool Port::StopRecording()
{
    std::unique_lock lock(m_mutex);
    const std::unique_ptr<Recorder> recorder = std::move(m_recorder);
    lock.unlock();
    return recorder && recorder->Finish();
}

void Port::StartPlayer(std::shared_ptr<Feed> feed)
{
    m_feed = std::move(feed);
    m_player = std::make_shared<Player>(m_id, m_feed, m_canvas, m_reporter);
    m_player->SetPaused(m_paused);
    m_player->SetSpeed(m_speed);
    m_player->SetSound(m_sound);
    m_workers.Start([player = m_player] { player->Run(); });
}

void Port::StartFile(const Recording& file, qint64 from)
{
    StopPlayer();
    m_file = file;
    m_fileFrom = from;
    StartPlayer(std::make_shared<Feed>(Feed::Kind::Recorded));
    m_workers.Start([file, from, feed = m_feed, id = m_id, &reporter = m_reporter] {
        const int error = Excerpt({file}, from, std::numeric_limits<qint64>::max()).PlayInto(*feed);
        if (error < 0 && !feed->IsClosed())
            reporter.Send({KWX::RenderMsg::Notice, KWX::RenderMsg::FileRefed, id, KWX::kFailed});
    });
}

void Port::StopPlayer()
{
    m_recorder.reset();
    if (m_player)
        m_player->Stop();
    if (m_file)
        m_feed->Close();
    m_player.reset();
    m_feed.reset();
    m_file.reset();
    m_session = 0;
}

} // namespace host::media
