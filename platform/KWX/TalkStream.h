#pragma once

#include "KWX/Types.h"

namespace KWX {

class IRenderComponent;

/// StartTalk's result while the device already talks.
constexpr int kAlreadyTalking = -7002;

enum TalkState : int
{
    TalkIdle = 0,
    TalkKind1 = 1,
    TalkKind2 = 2,
};

/// `result` is a StreamResult. The operations' own results are not read.
class ITalkStreamListener
{
public:
    virtual ~ITalkStreamListener() = default;

    virtual long OnStartTalkResult(int /*result*/, const char* /*cameraId*/, int /*session*/, long /*audioType*/,
                                   long /*bitsPerSample*/, long /*samplesPerSecond*/, int /*kind*/, void* /*user*/)
    {
        return 0;
    }
    virtual long OnStopTalkResult(int /*result*/, const char* /*cameraId*/, void* /*user*/) { return 0; }
    virtual long OnReStartTalkResult(int /*result*/, long /*oldSession*/, long /*newSession*/, void* /*user*/)
    {
        return 0;
    }
    virtual long OnTalkStreamTimeOut(int /*result*/, const char* /*cameraId*/, void* /*user*/) { return 0; }
    virtual long OnGetTalkParamResult(const char* /*cameraId*/, long /*audioType*/, long /*bitsPerSample*/,
                                      long /*samplesPerSecond*/)
    {
        return 0;
    }
};

/// Carries audio to and from a camera's device. Callable from any thread.
class ITalkStreamComponent
{
public:
    virtual ~ITalkStreamComponent() = default;

    /// `kind` is 1 or 2. Returns the session (above 0), kAlreadyTalking, or another negative value.
    virtual int StartTalk(const char* cameraId, int kind, int param, StreamSink sink, IRenderComponent* render,
                          void* user) = 0;
    virtual int StopTalk(const char* cameraId, int kind) = 0;

    /// A TalkState: the kind of the open talk.
    virtual int GetTalkState() = 0;

    /// The function that sends captured audio to the device, and its user value.
    virtual AudioDataCallback GetAudioSendFunc() = 0;
    virtual void* GetAudioSendUser() = 0;

    virtual int AddListener(ITalkStreamListener* listener, void* owner) = 0;
    virtual int RemoveListener(ITalkStreamListener* listener, void* owner) = 0;
};

} // namespace KWX
