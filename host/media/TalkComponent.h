#pragma once

#include "KWX/TalkStream.h"
#include "host/media/Context.h"
#include "host/media/Reporter.h"

#include <optional>
#include <string>

namespace host::media {

/// One talk at a time, with a simulated device that sends back what it hears.
class TalkComponent : public KWX::ITalkStreamComponent
{
public:
    explicit TalkComponent(Context& context);
    ~TalkComponent() override;

    int StartTalk(const char* cameraId, int kind, int param, KWX::StreamSink sink, KWX::IRenderComponent* render,
                  void* user) override;
    int StopTalk(const char* cameraId, int kind) override;
    int GetTalkState() override;
    KWX::AudioDataCallback GetAudioSendFunc() override;
    void* GetAudioSendUser() override { return this; }
    int AddListener(KWX::ITalkStreamListener* listener, void*) override { return m_reporter.Add(listener); }
    int RemoveListener(KWX::ITalkStreamListener* listener, void*) override { return m_reporter.Remove(listener); }

private:
    struct Talk
    {
        std::string cameraId;
        int session = 0;
        KWX::TalkState state = KWX::TalkIdle; ///< Idle if the device turned it down.
        void* user = nullptr;
    };

    void Echo(const unsigned char* samples, int length);

    Context& m_context;
    std::mutex m_mutex;
    std::optional<Talk> m_talk;
    Reporter<KWX::ITalkStreamListener> m_reporter;
};

} // namespace host::media
