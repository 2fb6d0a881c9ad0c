#pragma once

#include "RealPlayCtrl/Engine/private/EngineContext.h"

#include <map>

namespace LiveEngine {

/// Where a device of that type keeps its talk flag when no kind is at hand.
int Play_Wnd_Info::*TalkFlagOfDevice(int deviceType);

/// Two-way audio with the device of a cell. Whoever carries the audio, a talk is a render port of its own that plays
/// what arrives and captures the microphone, and every way of ending it comes down to `Release`.
class TalkSessions
{
public:
    explicit TalkSessions(EngineContext& context);

    // Carried by the talk component
    int SoundTalk(int cell, bool open, bool kind2, int param);
    static void ShowSoundTalkError(bool open, int code);
    void OnStartTalkResultNotify(int result, const QString& cameraId, int session, long audioType, long bitsPerSample,
                                 long samplesPerSecond, int kind);
    void OnStopTalkResultNotify(int result, const QString& cameraId);
    void OnTalkStreamTimeOutNotify(int, const QString& cameraId);

    // Carried over RTP
    int OpenVideoTalk(int cell, int localPort, const char* peerAddress, int peerPort, bool withSdp);
    int CloseVideoTalk(int cell, bool kind2);

    // Carried by the caller
    int StartAudioCodec(int cell, KWX::AudioDataCallback callback, void* user);

    /// Ends the cell's talk, if it has one, without waiting for the device.
    void End(int cell);

private:
    enum class Carrier
    {
        Component,
        Rtp,
        Caller
    };

    struct Talk
    {
        Carrier carrier = Carrier::Component;
        int kind = 0;
        int session = 0; ///< What feeds the port; 0 if the caller does.
        bool awaitingStart = false;
    };

    int StartSoundTalk(int cell, const Play_Wnd_Info& record, int kind, int param);
    /// Nothing while no stream sounds, else the result to give: `whenSounding`, after showing `text`.
    std::optional<int> RefuseWhileSounding(const QString& text, int whenSounding) const;
    /// For a talk that needs no answer of the device: checks that it may start, and takes its port.
    int BeginAtOnce(int cell, Carrier carrier, int session);
    int TakePort(int cell, const Talk& talk);
    int FailToStart(int cell, const QString& text);
    void Release(int cell);
    std::optional<int> TalkingCell(const QString& cameraId) const;
    int TalkPortOf(int cell) const;

    EngineContext& m_context;
    /// By talk port, which follows its record through an exchange of cells.
    std::map<int, Talk> m_talks;
};

} // namespace LiveEngine
