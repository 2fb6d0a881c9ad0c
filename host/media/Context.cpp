#include "host/media/Context.h"

#include "KWX/Render.h"
#include "host/media/Audio.h"
#include "host/media/Av.h"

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

} // namespace host::media
