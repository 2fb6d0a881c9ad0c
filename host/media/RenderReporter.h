#pragma once

#include "Common/Subscribers.h"
#include "KWX/Render.h"
#include "host/common/JobThread.h"

#include <QByteArray>

#include <map>

namespace host::media {

/// The callbacks of a render component and the thread that calls them. Callable from any thread.
class RenderReporter
{
public:
    void Add(KWX::RenderMsgCallback callback, void* user) { m_receivers.Add({callback, user}); }
    /// Also removes the user's first-picture callbacks, and waits for a running call of either kind.
    bool Remove(KWX::RenderMsgCallback callback, void* user);

    void Send(const KWX::RenderMsg& message);
    /// Lends `frame` with the message, until ReleaseFrame or until many newer ones have been lent.
    void SendFrame(KWX::RenderMsg message, QByteArray frame);
    /// Empty unless it is still lent.
    QByteArray FindFrame(const char* frame);
    void ReleaseFrame(const char* frame);

    /// The callback runs once the port has both, in whichever order they come.
    void SetFirstPictureCallback(int port, KWX::FirstIFrameCallback callback, void* user);
    void SetFirstPicture(int port, const QByteArray& keyFrame);
    void AddPort(int port);
    void RemovePort(int port);

    /// Waits for a running call; none follows.
    void Stop() { m_thread.Stop(); }

private:
    struct FirstPicture
    {
        KWX::FirstIFrameCallback callback = nullptr;
        void* user = nullptr;
        QByteArray keyFrame;
    };

    void AnnounceFirstPicture(int port);

    std::mutex m_mutex;
    std::map<int, FirstPicture> m_firstPictures;
    std::deque<QByteArray> m_lentFrames;
    Common::Subscribers<std::pair<KWX::RenderMsgCallback, void*>> m_receivers;
    Common::Subscribers<void*> m_firstPictureUsers;
    JobThread m_thread;
};

} // namespace host::media
