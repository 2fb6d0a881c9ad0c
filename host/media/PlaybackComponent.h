#pragma once

#include "KWX/Playback.h"
#include "host/media/Context.h"
#include "host/media/Reporter.h"
#include "host/media/Workers.h"

namespace host::media {

/// Plays and downloads from the cameras' folders of recordings. A download is one Matroska file.
class PlaybackComponent : public KWX::IPlaybackComponent
{
public:
    explicit PlaybackComponent(Context& context);
    ~PlaybackComponent() override;

    int AddListener(KWX::IPlaybackListener* listener, bool) override { return m_reporter.Add(listener); }
    int RemoveListener(KWX::IPlaybackListener* listener) override { return m_reporter.Remove(listener); }

    int PlaybackByTime(const char* channelId, quint64 start, quint64 end, KWX::StreamSink sink,
                       KWX::IRenderComponent* render, KWX::IPlaybackListener* listener, int recordKind, int = 0,
                       int = 0, int = 0) override;
    int ClosePlayback(int session) override;
    int PauseStream(int session) override { return SetHeld(session, true); }
    int ResumeStream(int session, double) override { return SetHeld(session, false); }

    int DownloadByTime(const char* channelId, int recordType, quint64 start, quint64 end,
                       KWX::DownloadDataCallback callback, void* user, KWX::IPlaybackListener* listener, int recordKind,
                       int = 0, int = 0, int = 0) override;
    int StopDownload(int downloadId) override;

private:
    class Download;

    int SetHeld(int session, bool held);
    void ReportFailure(int id, KWX::IPlaybackListener* requester);

    Context& m_context;
    Table<Feed> m_playbacks;
    Table<Download> m_downloads;
    Reporter<KWX::IPlaybackListener> m_reporter;
    Workers m_workers;
};

} // namespace host::media
