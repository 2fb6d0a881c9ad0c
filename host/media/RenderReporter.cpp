#include "host/media/RenderReporter.h"

#include <utility>

namespace host::media {

namespace {
constexpr size_t kMaxLentFrames = 16;
}

bool RenderReporter::Remove(KWX::RenderMsgCallback callback, void* user)
{
    {
        const std::lock_guard lock(m_mutex);
        for (auto& [port, first] : m_firstPictures) {
            if (first.user == user)
                first.callback = nullptr;
        }
    }
    m_firstPictureUsers.Remove(user);
    return m_receivers.Remove({callback, user});
}

void RenderReporter::Send(const KWX::RenderMsg& message)
{
    m_thread.Post([this, message] {
        m_receivers.CallEach([&](const auto& receiver) {
            KWX::RenderMsg copy = message;
            receiver.first(message.port, &copy, receiver.second);
        });
    });
}

void RenderReporter::SendFrame(KWX::RenderMsg message, QByteArray frame)
{
    message.frame = frame.data();
    message.length = frame.size();

    const std::lock_guard lock(m_mutex);
    m_lentFrames.push_back(std::move(frame));
    if (m_lentFrames.size() > kMaxLentFrames)
        m_lentFrames.pop_front();
    Send(message);
}

QByteArray RenderReporter::FindFrame(const char* frame)
{
    const std::lock_guard lock(m_mutex);
    for (const QByteArray& lent : m_lentFrames) {
        if (lent.constData() == frame)
            return lent;
    }
    return {};
}

void RenderReporter::ReleaseFrame(const char* frame)
{
    const std::lock_guard lock(m_mutex);
    const auto isIt = [frame](const QByteArray& lent) { return lent.constData() == frame; };
    m_lentFrames.erase(std::remove_if(m_lentFrames.begin(), m_lentFrames.end(), isIt), m_lentFrames.end());
}

void RenderReporter::SetFirstPictureCallback(int port, KWX::FirstIFrameCallback callback, void* user)
{
    m_firstPictureUsers.Add(user);
    const std::lock_guard lock(m_mutex);
    if (const auto first = m_firstPictures.find(port); first != m_firstPictures.end()) {
        first->second.callback = callback;
        first->second.user = user;
        m_thread.Post([this, port] { AnnounceFirstPicture(port); });
    }
}

void RenderReporter::SetFirstPicture(int port, const QByteArray& keyFrame)
{
    const std::lock_guard lock(m_mutex);
    if (const auto first = m_firstPictures.find(port); first != m_firstPictures.end()) {
        first->second.keyFrame = keyFrame;
        m_thread.Post([this, port] { AnnounceFirstPicture(port); });
    }
}

void RenderReporter::AddPort(int port)
{
    const std::lock_guard lock(m_mutex);
    m_firstPictures.try_emplace(port);
}

void RenderReporter::RemovePort(int port)
{
    const std::lock_guard lock(m_mutex);
    m_firstPictures.erase(port);
}

void RenderReporter::AnnounceFirstPicture(int port)
{
    m_firstPictureUsers.CallEach([&](void* user) {
        std::unique_lock lock(m_mutex);
        const auto found = m_firstPictures.find(port);
        if (found == m_firstPictures.end())
            return;
        FirstPicture first = found->second;
        if (!first.callback || first.user != user || first.keyFrame.isEmpty())
            return;
        found->second.callback = nullptr;
        lock.unlock();
        first.callback(port, first.keyFrame.data(), first.keyFrame.size(), user);
    });
}

} // namespace host::media
