#include "host/media/PlaybackComponent.h"

#include "JorvSdk/MediaFunction.h"
#include "KWX/RealStream.h"
#include "host/media/Excerpt.h"
#include "host/media/Feed.h"
#include "host/media/Muxer.h"

#include <QBuffer>

#include <condition_variable>
#include <optional>

namespace host::media {

namespace {
/// How long a caller waits for the search of a playback's recordings.
constexpr std::chrono::milliseconds kSearchPatience{100};
} // namespace

/// Copies an excerpt, chunk by chunk, to a data callback.
class PlaybackComponent::Download
{
public:
    Download(int id, std::string channelId, KWX::DownloadDataCallback callback, void* user)
        : m_id(id)
        , m_channelId(std::move(channelId))
        , m_callback(callback)
        , m_user(user)
    {}

    /// False if it failed; one that was stopped has not.
    bool Run(Excerpt& excerpt)
    {
        QBuffer output;
        output.open(QIODevice::WriteOnly);
        Muxer muxer(output, false);
        const auto deliverOutput = [&] {
            if (output.size() > 0)
                Deliver(std::exchange(output.buffer(), {}));
            output.seek(0);
        };

        int error = 0;
        for (Packet packet; !m_stopped && (error = excerpt.Read(packet)) == 0 && muxer.Write(packet);)
            deliverOutput();
        if (error != AVERROR_EOF || !muxer.Finish())
            return m_stopped;
        deliverOutput();
        Deliver({});
        return true;
    }

    void Stop()
    {
        m_stopped = true;
        const std::lock_guard waitForCall(m_calling);
    }

private:
    void Deliver(QByteArray chunk)
    {
        const std::lock_guard lock(m_calling);
        if (!m_stopped)
            m_callback(m_id, JorvSdk::MediaFunctionRecord, m_channelId.c_str(), 0, chunk.data(), chunk.size(), m_user);
    }

    const int m_id;
    const std::string m_channelId;
    const KWX::DownloadDataCallback m_callback;
    void* const m_user;
    std::atomic<bool> m_stopped = false;
    std::recursive_mutex m_calling;
};

PlaybackComponent::PlaybackComponent(Context& context)
    : m_context(context)
{}

PlaybackComponent::~PlaybackComponent()
{
    m_reporter.Stop();
    for (const auto& [session, feed] : m_playbacks.All())
        PlaybackComponent::ClosePlayback(static_cast<int>(session));
    for (const auto& [id, download] : m_downloads.All())
        download->Stop();
}

int PlaybackComponent::PlaybackByTime(const char* channelId, quint64 start, quint64 end, KWX::StreamSink,
                                      KWX::IRenderComponent*, KWX::IPlaybackListener* requester, int, int, int, int)
{
    const std::string camera = channelId ? channelId : "";
    const int session = m_context.NewSessionId();
    const auto feed = std::make_shared<Feed>(Feed::Kind::Recorded);
    m_context.sessions.Add(session, feed);
    m_playbacks.Add(session, feed);

    // The search reads every recording that it has not measured as it is now, which takes long for a long one still
    // written: it runs on the worker, and the caller waits for its answer only a while. Given up on, a search that
    // finds nothing is told as a failure of the session.
    struct Search
    {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<bool> found;
        bool gaveUp = false;
    };
    const auto search = std::make_shared<Search>();
    // Where one recording ends, the files are looked at again, as they are when the playback gets there.
    const auto find = [&context = m_context, camera](qint64 from, qint64 to) {
        QStringList coming;
        Excerpt::Found found;
        found.recordings =
            FindRecordings(context, camera, quint64(from / kSecond), quint64((to + kSecond - 1) / kSecond), &coming);
        found.coming = !coming.isEmpty();
        return found;
    };
    m_workers.Start([=] {
        std::vector<Recording> recordings = FindRecordings(m_context, camera, start, end);
        std::unique_lock lock(search->mutex);
        search->found = !recordings.empty();
        search->answered.notify_all();
        const bool gaveUp = search->gaveUp;
        lock.unlock();
        if (recordings.empty()) {
            // Not for a session closed meanwhile: its requester plays another by now.
            if (gaveUp && !feed->IsClosed())
                ReportFailure(session, requester);
            return;
        }
        const int error = Excerpt(find, std::move(recordings), ToMediaTime(start), ToMediaTime(end)).PlayInto(*feed);
        if (feed->IsClosed())
            return;
        if (error < 0)
            return ReportFailure(session, requester);
        m_reporter.Report(
            [=](KWX::IPlaybackListener& listener) { listener.OnDeviceFilePlayOver(session, 0, requester); });
    });

    std::unique_lock lock(search->mutex);
    if (!search->answered.wait_for(lock, kSearchPatience, [&] { return search->found.has_value(); })) {
        search->gaveUp = true;
        return session;
    }
    if (*search->found)
        return session;
    lock.unlock();
    m_playbacks.Take(session);
    m_context.sessions.Take(session);
    return KWX::kFailed;
}

int PlaybackComponent::ClosePlayback(int session)
{
    const auto feed = m_playbacks.Take(session);
    if (!feed)
        return KWX::kFailed;
    m_context.sessions.Take(session);
    feed->Close();
    return KWX::kOk;
}

int PlaybackComponent::DownloadByTime(const char* channelId, int, quint64 start, quint64 end,
                                      KWX::DownloadDataCallback callback, void* user, KWX::IPlaybackListener* requester,
                                      int, int, int, int)
{
    const auto recordings = FindRecordings(m_context, channelId ? channelId : "", start, end);
    if (recordings.empty() || !callback)
        return KWX::kFailed;

    // From the sessions' range, because a failure of either is reported alike.
    const int id = m_context.NewSessionId();
    const auto download = std::make_shared<Download>(id, channelId, callback, user);
    m_downloads.Add(id, download);
    m_workers.Start([=] {
        Excerpt excerpt(recordings, ToMediaTime(start), ToMediaTime(end));
        if (!download->Run(excerpt))
            ReportFailure(id, requester);
        m_downloads.Take(id);
    });
    return id;
}

int PlaybackComponent::StopDownload(int downloadId)
{
    const auto download = m_downloads.Find(downloadId);
    if (download)
        download->Stop();
    return ToResult(download != nullptr);
}

int PlaybackComponent::SetHeld(int session, bool held)
{
    const auto feed = m_playbacks.Find(session);
    if (feed)
        feed->SetHeld(held);
    return ToResult(feed != nullptr);
}

void PlaybackComponent::ReportFailure(int id, KWX::IPlaybackListener* requester)
{
    m_reporter.Report(
        [=](KWX::IPlaybackListener& listener) { listener.OnPlayBackFailed(KWX::OpenNoData, 0, 0, id, requester); });
}

} // namespace host::media
