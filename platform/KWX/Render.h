#pragma once

#include "KWX/Fisheye.h"
#include "KWX/Overlay.h"
#include "KWX/RenderMsg.h"
#include "KWX/Types.h"

namespace KWX {

/// The session of a talk port that is fed through GetRtpDataCallback. No stream ever has this id.
constexpr int kRtpTalkSession = 80000000;

/// Colour values run from 0 to kMaxColour.
constexpr int kNeutralColour = 64;
constexpr int kMaxColour = 128;

/// The play speeds that SetPlaySpeed takes.
constexpr double kSlowestPlaySpeed = 1.0 / 8;
constexpr double kFastestPlaySpeed = 8;

/// The success of SetSplitMode, SetFirstIFrameCallback, GetFisheyeParams and MapFisheyePointToSource; they fail with 0.
constexpr int kDone = 1;

enum RenderMode : int
{
    RenderSoftware = 1,
    RenderHardware = 2,
};

/// One split-track region, in pixels of a picture of the given size.
struct DISPLAYRECT_RENDER
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    qint32 centreX = 0;
    qint32 centreY = 0;
    qint32 picWidth = 0;
    qint32 picHeight = 0;
};

using FirstIFrameCallback = int (*)(int port, char* data, long length, void* user);
using FisheyeStreamCallback = int (*)(int port, void* user);

/// Decodes streams and files and draws them into windows. A port is one such pipeline. The picture fills the window,
/// whose own painting shows while the port has none. Operations that make a port for a window belong on the GUI
/// thread; the others are callable from any thread.
class IRenderComponent
{
public:
    virtual ~IRenderComponent() = default;

    // Ports
    virtual StreamSink GetStreamSink() = 0;
    virtual StreamSink GetPlaybackSink() = 0;
    virtual int SetRenderMode(int mode) = 0;
    /// Makes a port that draws into the window.
    virtual int SetPlayParam(int provider, WindowHandle window, int* port) = 0;
    /// Feeds the port from a live, playback or talk session.
    virtual int SetPlaySession(int port, long session) = 0;
    /// SetPlayParam and SetPlaySession in one; a failure leaves no port.
    virtual int OpenRender(int provider, WindowHandle window, long session, int* port) = 0;
    virtual int ReplaceSession(long oldSession, long newSession) = 0;
    /// Takes the port off its session or file and clears the picture.
    virtual int StopPlay(int port) = 0;
    /// Stops all that the port does and releases it. CloseStream and CloseFile do the same.
    virtual int FreePort(int port) = 0;
    virtual int CloseStream(int port) = 0;
    virtual int PausePort(int port) = 0;
    virtual int ResumePort(int port) = 0;
    /// Plays a recording or a file at `speed` times its own pace, from 1/8 to 8; live video keeps its pace. Sound is
    /// heard at the own pace only. The speed stays with the port for what it plays next.
    virtual int SetPlaySpeed(int port, double speed) = 0;
    /// Shows the next picture of a recording or a file and holds it there: a port that plays is paused first.
    virtual int StepFrame(int port) = 0;
    virtual int SetStreamOpenMode(int port, long mode) = 0;
    virtual int SetDelayTime(int port, int delay, int threshold) = 0;
    virtual int SetPlayMethod(int port, int start, int slow, int fast, int failed) = 0;
    virtual int SetPlayerLogLevel(int level, int port) = 0;

    // Callbacks
    virtual int SetRenderMsgCallback(RenderMsgCallback callback, void* user) = 0;
    /// Also removes the first-I-frame and fisheye callbacks that carry `user`.
    virtual int RemoveRenderMsgCallback(RenderMsgCallback callback, void* user) = 0;
    /// Returns kDone. The callback runs when the port's first picture has been decoded.
    virtual int SetFirstIFrameCallback(int port, FirstIFrameCallback callback, void* user) = 0;

    // Local files
    virtual int SetFilePlayParam(int provider, WindowHandle window, int* port) = 0;
    virtual int OpenFile(int port, const char* path) = 0;
    virtual int CloseFile(int port) = 0;
    /// From 0 to 1.
    virtual float GetFilePlayPos(int port) = 0;
    virtual int SetFilePlayPos(int port, float position) = 0;

    // What the port shows; the sizes fail before its first picture
    virtual int GetPictureSize(int port, int* width, int* height) = 0;
    virtual int GetSourcePictureSize(int port, int* width, int* height) = 0;
    virtual int GetCaptureSize(int port, int* width, int* height) = 0;
    virtual int GetFrameRate(int port, int* framesPerSecond) = 0;
    virtual int GetBitRate(int port, double* kbitPerSecond) = 0;
    /// The time of the picture shown in seconds since 1970; 0 without one.
    virtual qint64 GetPlayTime(int port) = 0;
    /// The same, also as a local date and time.
    virtual qint64 GetFrameTime(int port, tagKIV_NET_TIME* time) = 0;

    // How it shows it
    virtual int GetColor(int port, int* brightness, int* contrast, int* saturation, int* hue) = 0;
    virtual int SetColor(int port, int brightness, int contrast, int saturation, int hue) = 0;
    /// Zooms to a region in picture pixels. An empty region, or `enable` false, shows the whole picture.
    virtual int SetRenderRegion(int port, const tagRECT& region, WindowHandle window, bool enable) = 0;
    /// Returns kDone for mode 0 (none), 1, 2, 7 and 8, which have 0, 3, 5, 2 and 4 regions.
    virtual int SetSplitMode(int port, int mode) = 0;
    /// Reads as many regions as the port's split mode has.
    virtual int SetDisplayRegion(int port, const DISPLAYRECT_RENDER* regions) = 0;

    // Overlays, see IIvsDrawComponent
    virtual quint64 GetRenderHandle(int port) = 0;
    virtual int SetOverlayDrawer(int port, OverlayPainter drawer, void* user) = 0;
    virtual int SetOverlayDrawFunc(int port, OverlayPainter function, void* user) = 0;
    virtual int EnableOverlay(int port) = 0;

    // Captures and recording
    /// Fills the buffer before it returns, then also sends PictureCaptured. A buffer that is too small is a failure.
    virtual int CapturePicture(int port, char* buffer, long size, int* length, pic_format_e format) = 0;
    /// Sends the picture as it is shown, zoomed and adjusted, in a VisibleFrame message.
    virtual int CaptureVisibleFrame(int port, int count) = 0;
    /// Takes the values of a VisibleFrame message; `format` is a pic_format_e. Makes the folder if it is missing.
    virtual int SaveFrameToFile(int port, const char* frame, long length, long width, long height, int pixelFormat,
                                int quality, const char* path, int format) = 0;
    /// Frees the frame of a VisibleFrame message. Every receiver may call it.
    virtual void ReleaseFrame(const char* frame) = 0;
    virtual bool StartRecord(int port, const char* path, int flags) = 0;
    /// False if the port was not recording, or the recording is incomplete or empty.
    virtual bool StopRecord(int port) = 0;

    // Sound: one port at a time. It fails without a sound device.
    virtual int OpenSound(int port, int audioIndex) = 0;
    virtual int CloseSound(int port, int audioIndex) = 0;
    /// Gives the port whose sound is open, or 0.
    virtual int GetOpenAudioPort(int* port) = 0;
    /// Leaves `count` alone when it fails.
    virtual int GetAudioChannelCount(int port, int* count) = 0;

    // Talk
    /// Makes a port without a window that plays the audio it is fed.
    virtual int GetFreeAudioPort(int provider, int* port) = 0;
    /// Where the port's next capture goes.
    virtual int SetAudioDataCallback(int port, AudioDataCallback callback, void* user) = 0;
    /// Captures audio type 0 (PCM) with 16 bits only. Fails without a microphone.
    virtual int StartAudioCapture(int port, long audioType, long bitsPerSample, long samplesPerSecond) = 0;
    virtual int StartLocalAudioCapture(int port, long audioType, long bitsPerSample, long samplesPerSecond) = 0;
    /// Afterwards the audio callback is not running.
    virtual int StopAudioCapture(int port) = 0;
    /// Plays 16-bit mono samples at the rate of the port's capture.
    virtual int InputAudioData(int port, const char* data, int length) = 0;
    /// Feeds the port of kRtpTalkSession. Its user value is this IRenderComponent.
    virtual AudioDataCallback GetRtpDataCallback() = 0;

    // Fisheye
    virtual int SetFisheyeStreamCallback(int port, FisheyeStreamCallback callback, void* user) = 0;
    /// Not 0 for a stream that says it is a fisheye picture.
    virtual int GetIfFisheyeStream(int port) = 0;
    virtual int StartFisheye(int port) = 0;
    virtual int CloseFisheye(int port) = 0;
    /// True between StartFisheye and CloseFisheye.
    virtual bool GetFisheyeState(int port) = 0;
    virtual int SetFisheyeParams(int port, int installMode, int displayMode, int width, int height,
                                 const FisheyeInitModeInfo* initialViews) = 0;
    /// Returns kDone.
    virtual int GetFisheyeParams(int port, const FisheyeViewRequest& request, FisheyeView* view) = 0;
    virtual int ControlFisheye(int port, int code, int displayMode, int position, int step, int x, int y) = 0;
    virtual int GetFisheyeCircleInfo(int port, FisheyeCircle* circle) = 0;
    /// Finds the sub-view that shows a point of the source pane.
    virtual bool CheckFisheyePoint(int port, int installMode, int displayMode, int x, int y, int* position) = 0;
    /// Returns kDone.
    virtual int MapFisheyePointToSource(int port, int position, int x, int y, int* sourceX, int* sourceY) = 0;
    virtual int SetSecondRegion(int port, WindowHandle window, int x, int y, int width, int height, bool show) = 0;
    virtual int StartFishLink(int port, const tagFBL_InitPARAM& param) = 0;
    virtual int StopFishLink(int port) = 0;
    virtual int FishLink_Cali(int port, int ptzIndex, const tagFBL_CaliPARAM& param,
                              tagFBL_CaliPARAM_RESULT& result) = 0;
    virtual int FishLink_Locate(int port, int ptzIndex, const tagFBL_LocatePARAM& param,
                                tagFBL_LocatePARAM_RESULT& result) = 0;
};

} // namespace KWX
