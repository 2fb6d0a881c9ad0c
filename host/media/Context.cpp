#include "host/media/Context.h"

#include "KWX/Render.h"
#include "host/media/Audio.h"
#include "host/media/Av.h"

#include <QDir>
#include <QFileInfo>

namespace host::media {

Context::Context(const DeviceManager& deviceManager)
    : devices(deviceManager)
    , m_audio(SystemAudioDevices())
{
    // FFmpeg's messages quote addresses, passwords and all. We log its error codes ourselves.
    av_log_set_callback([](void*, int, const char*, va_list) {});
}

int Context::NewSessionId()
{
    const int session = ++m_lastSession;
    return session == KWX::kRtpTalkSession ? ++m_lastSession : session;
}

namespace {
QString Key(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

void Context::SetWritten(const QString& path, bool written)
{
    const QString key = Key(path);
    const std::lock_guard lock(m_writtenMutex);
    if (written)
        m_written.insert(key);
    else
        m_written.erase(key);
}

bool Context::IsWritten(const QString& path) const
{
    {
        // A search asks of every file of a folder, mostly while nothing is recorded.
        const std::lock_guard lock(m_writtenMutex);
        if (m_written.empty())
            return false;
    }
    const QString key = Key(path);
    const std::lock_guard lock(m_writtenMutex);
    return m_written.count(key) > 0;
}

} // namespace host::media
