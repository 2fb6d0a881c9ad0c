#pragma once

#include "host/common/JobThread.h"
#include "host/media/Feed.h"
#include "host/media/Muxer.h"

#include <QFile>

namespace host::media {

/// Writes a feed to a file, on a thread of its own so that a slow disk does not hold up the picture.
class Recorder : private Consumer
{
public:
    /// Creates the file and its folder; null if it cannot. `onFailure` runs at most once, on any thread, when the
    /// recording cannot go on; it must not wait or call the recorder.
    static std::unique_ptr<Recorder> Start(std::shared_ptr<Feed> feed, const QString& path,
                                           std::function<void()> onFailure = {});
    ~Recorder() override { Finish(); }

    /// Completes the file. False if it is incomplete, or empty and therefore removed.
    bool Finish();

private:
    Recorder(const QString& path, std::function<void()> onFailure);

    void Take(const Packet& packet) override;
    void Fail();

    std::shared_ptr<Feed> m_feed; ///< Null once finished.
    std::function<void()> m_onFailure;
    QFile m_file;
    Muxer m_muxer{m_file, true};
    std::atomic<qint64> m_waitingBytes = 0;
    std::atomic<bool> m_failed = false;
    JobThread m_thread;
};

} // namespace host::media
