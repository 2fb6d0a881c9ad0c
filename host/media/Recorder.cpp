/*
 * Carries packets from a feed to a muxed file through a queue. Take counts and posts them, the
 * posted jobs write them, and Finish detaches from the feed before it flushes the queue and
 * completes the file. A failure on either side ends the writing for good.
 */
#include "host/media/Recorder.h"

#include "kalp/Log.h"

#include <QDir>

namespace host::media {

namespace {
constexpr qint64 kMaxWaitingBytes = 64 << 20;
}

Recorder::Recorder(const QString& path, std::function<void()> onFailure)
    : m_onFailure(std::move(onFailure))
    , m_file(path)
{}

std::unique_ptr<Recorder> Recorder::Start(std::shared_ptr<Feed> feed, const QString& path,
                                          std::function<void()> onFailure)
{
    std::unique_ptr<Recorder> recorder(new Recorder(path, std::move(onFailure)));
    QFile& file = recorder->m_file;
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        KALP_LOG(Error, "Cannot create the recording %s", qUtf8Printable(path));
        return nullptr;
    }
    // Attached last, since packets may arrive from then on and Take needs `m_feed` and the open
    // file.
    recorder->m_feed = std::move(feed);
    recorder->m_feed->Attach(*recorder);
    return recorder;
}

bool Recorder::Finish()
{
    // Lets the destructor call this again after an explicit finish, or after a start that failed.
    if (!m_feed)
        return false;
    m_feed->Detach(*this);
    m_feed.reset();
    m_thread.Flush();

    const bool isComplete = m_muxer.Finish() && !m_failed;
    m_file.close();
    if (m_muxer.IsEmpty() && QFileInfo(m_file).isFile())
        m_file.remove();
    return isComplete;
}

void Recorder::Take(const Packet& packet)
{
    if (packet.kind == Packet::Kind::End && m_feed->GetKind() == Feed::Kind::Live)
        Fail();
    if (m_failed || !packet.IsData())
        return;
    // Counts bytes posted but not yet written; beyond 64 MiB the recording is given up rather than
    // the queue growing on.
    if ((m_waitingBytes += packet.Size()) > kMaxWaitingBytes)
        return Fail();

    m_thread.Post([this, packet] {
        m_waitingBytes -= packet.Size();
        if (!m_muxer.Write(packet))
            Fail();
    });
}

void Recorder::Fail()
{
    // The exchange lets one caller through, even if both threads fail at once.
    if (!m_failed.exchange(true) && m_onFailure)
        m_onFailure();
}

} // namespace host::media
