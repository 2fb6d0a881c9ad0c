#pragma once

#include "KWX/Render.h"
#include "host/media/Context.h"
#include "host/media/RenderReporter.h"
#include "host/media/Workers.h"

namespace host::media {

class TalkPort;

/// Decodes in software and paints into Qt widgets. It does not dewarp: a fisheye port keeps its switch and shows the
/// source picture, and whatever asks for the geometry of a dewarped view fails.
///
/// Several may work on one context, so a subclass can stand in for the host's own.
class RenderComponent : public KWX::IRenderComponent
{
public:
    explicit RenderComponent(Context& context);
    ~RenderComponent() override;

    /// Delivers a message to the callbacks, on the component's thread.
    void Send(const KWX::RenderMsg& message) { m_reporter.Send(message); }

    KWX::StreamSink GetStreamSink() override { return kLiveSink; }
    KWX::StreamSink GetPlaybackSink() override { return kPlaybackSink; }
    int SetRenderMode(int mode) override;
    int SetPlayParam(int provider, KWX::WindowHandle window, int* port) override;
    int SetPlaySession(int port, long session) override;
    int OpenRender(int provider, KWX::WindowHandle window, long session, int* port) override;
    int ReplaceSession(long oldSession, long newSession) override;
    int StopPlay(int port) override;
    int FreePort(int port) override;
    int CloseStream(int port) override { return FreePort(port); }
    int PausePort(int port) override;
    int ResumePort(int port) override;
    int SetPlaySpeed(int port, double speed) override;
    int StepFrame(int port) override;

    // Live video is always shown with the least delay, so there is nothing to tune.
    int SetStreamOpenMode(int port, long) override { return Acknowledge(port); }
    int SetDelayTime(int port, int, int) override { return Acknowledge(port); }
    int SetPlayMethod(int port, int, int, int, int) override { return Acknowledge(port); }
    int SetPlayerLogLevel(int, int port) override { return Acknowledge(port); }

    int SetRenderMsgCallback(KWX::RenderMsgCallback callback, void* user) override;
    int RemoveRenderMsgCallback(KWX::RenderMsgCallback callback, void* user) override;
    int SetFirstIFrameCallback(int port, KWX::FirstIFrameCallback callback, void* user) override;

    int SetFilePlayParam(int provider, KWX::WindowHandle window, int* port) override;
    int OpenFile(int port, const char* path) override;
    int CloseFile(int port) override { return FreePort(port); }
    float GetFilePlayPos(int port) override;
    int SetFilePlayPos(int port, float position) override;

    int GetPictureSize(int port, int* width, int* height) override;
    int GetSourcePictureSize(int port, int* width, int* height) override { return GetPictureSize(port, width, height); }
    int GetCaptureSize(int port, int* width, int* height) override { return GetPictureSize(port, width, height); }
    int GetFrameRate(int port, int* framesPerSecond) override;
    int GetBitRate(int port, double* kbitPerSecond) override;
    qint64 GetPlayTime(int port) override;
    qint64 GetFrameTime(int port, KWX::tagKIV_NET_TIME* time) override;

    int GetColor(int port, int* brightness, int* contrast, int* saturation, int* hue) override;
    int SetColor(int port, int brightness, int contrast, int saturation, int hue) override;
    int SetRenderRegion(int port, const tagRECT& region, KWX::WindowHandle window, bool enable) override;
    int SetSplitMode(int port, int mode) override;
    int SetDisplayRegion(int port, const KWX::DISPLAYRECT_RENDER* regions) override;

    quint64 GetRenderHandle(int port) override;
    int SetOverlayDrawer(int port, KWX::OverlayPainter drawer, void* user) override;
    int SetOverlayDrawFunc(int port, KWX::OverlayPainter function, void* user) override;
    int EnableOverlay(int port) override;

    int CapturePicture(int port, char* buffer, long size, int* length, KWX::pic_format_e format) override;
    int CaptureVisibleFrame(int port, int count) override;
    int SaveFrameToFile(int port, const char* frame, long length, long width, long height, int pixelFormat, int quality,
                        const char* path, int format) override;
    void ReleaseFrame(const char* frame) override { m_reporter.ReleaseFrame(frame); }
    bool StartRecord(int port, const char* path, int flags) override;
    bool StopRecord(int port) override;

    int OpenSound(int port, int audioIndex) override;
    int CloseSound(int port, int audioIndex) override;
    int GetOpenAudioPort(int* port) override;
    int GetAudioChannelCount(int port, int* count) override;

    int GetFreeAudioPort(int provider, int* port) override;
    int SetAudioDataCallback(int port, KWX::AudioDataCallback callback, void* user) override;
    int StartAudioCapture(int port, long audioType, long bitsPerSample, long samplesPerSecond) override;
    int StartLocalAudioCapture(int port, long audioType, long bitsPerSample, long samplesPerSecond) override;
    int StopAudioCapture(int port) override;
    int InputAudioData(int port, const char* data, int length) override;
    KWX::AudioDataCallback GetRtpDataCallback() override;

    int StartFisheye(int port) override;
    int CloseFisheye(int port) override;
    bool GetFisheyeState(int port) override;
    int SetFisheyeStreamCallback(int port, KWX::FisheyeStreamCallback, void*) override { return Acknowledge(port); }
    int GetIfFisheyeStream(int) override { return 0; }
    int SetFisheyeParams(int port, int, int, int, int, const FisheyeInitModeInfo*) override
    {
        return Acknowledge(port);
    }
    int GetFisheyeParams(int, const KWX::FisheyeViewRequest&, KWX::FisheyeView*) override { return 0; }
    int ControlFisheye(int, int, int, int, int, int, int) override { return KWX::kFailed; }
    int GetFisheyeCircleInfo(int, KWX::FisheyeCircle*) override { return KWX::kFailed; }
    bool CheckFisheyePoint(int, int, int, int, int, int*) override { return false; }
    int MapFisheyePointToSource(int, int, int, int, int*, int*) override { return 0; }
    int SetSecondRegion(int, KWX::WindowHandle, int, int, int, int, bool) override { return KWX::kFailed; }
    int StartFishLink(int port, const KWX::tagFBL_InitPARAM&) override { return Acknowledge(port); }
    int StopFishLink(int port) override { return Acknowledge(port); }
    int FishLink_Cali(int, int, const KWX::tagFBL_CaliPARAM&, KWX::tagFBL_CaliPARAM_RESULT&) override
    {
        return KWX::kFailed;
    }
    int FishLink_Locate(int, int, const KWX::tagFBL_LocatePARAM&, KWX::tagFBL_LocatePARAM_RESULT&) override
    {
        return KWX::kFailed;
    }

private:
    /// Succeeds for a port that exists.
    int Acknowledge(int port) const { return ToResult(m_context.ports.Find(port) != nullptr); }

    Context& m_context;
    Table<TalkPort> m_talkPorts;
    std::mutex m_soundMutex; ///< Makes moving the sound from port to port one step.
    RenderReporter m_reporter;
    Workers m_workers;
};

} // namespace host::media
