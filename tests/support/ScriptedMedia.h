/*
 * Gives tests base classes for three KWX component interfaces: streams, rendering and overlay
 * drawing. The classes have no data members, so no call changes what a later call answers.
 * Pointers, callbacks and listeners passed in are neither used nor kept, and output arguments keep
 * whatever the caller put in them. A caller that reads an output after the answer 0 must have set
 * it beforehand, or the test must override that operation.
 */
#pragma once

#include "KWX/IvsDraw.h"
#include "KWX/RealStream.h"
#include "KWX/Render.h"

// Components that do nothing and answer 0. A test overrides the operations that it scripts or watches.

class ScriptedStreams : public KWX::IRealStreamComponent
{
public:
    // The override mark turns a changed signature in the interface into a compile error here,
    // instead of leaving a function that is never called.
    int SetProtocolType(int, int) override { return 0; }
    // The sink gets no data from here. A test that needs a stream must override this, keep the
    // sink and its user pointers, and feed it itself.
    int GetStream(const char*, int, KWX::StreamSink, void*, void*, int, int) override { return 0; }
    int CloseStream(long) override { return 0; }
    // The listener is not stored, so a test that wants to send it events has to catch the pointer
    // in its own override.
    int AddListener(KWX::IRealStreamListener*, void*) override { return 0; }
    int RemoveListener(KWX::IRealStreamListener*, void*) override { return 0; }
};

class ScriptedRender : public KWX::IRenderComponent
{
public:
    // An empty sink, so code that passes it on to GetStream hands over a value-initialised one.
    KWX::StreamSink GetStreamSink() override { return {}; }
    KWX::StreamSink GetPlaybackSink() override { return {}; }
    int SetRenderMode(int) override { return 0; }
    // The last argument is left unwritten, here as in OpenRender and SetFilePlayParam, so a port
    // number expected through it has to come from an override.
    int SetPlayParam(int, KWX::WindowHandle, int*) override { return 0; }
    int SetPlaySession(int, long) override { return 0; }
    int OpenRender(int, KWX::WindowHandle, long, int*) override { return 0; }
    int ReplaceSession(long, long) override { return 0; }
    int StopPlay(int) override { return 0; }
    int FreePort(int) override { return 0; }
    int CloseStream(int) override { return 0; }
    int PausePort(int) override { return 0; }
    int ResumePort(int) override { return 0; }
    int SetPlaySpeed(int, double) override { return 0; }
    int StepFrame(int) override { return 0; }
    int SetStreamOpenMode(int, long) override { return 0; }
    int SetDelayTime(int, int, int) override { return 0; }
    int SetPlayMethod(int, int, int, int, int) override { return 0; }
    int SetPlayerLogLevel(int, int) override { return 0; }
    // The callback is dropped, so no render message arrives unless an override keeps the pair and
    // calls it.
    int SetRenderMsgCallback(KWX::RenderMsgCallback, void*) override { return 0; }
    int RemoveRenderMsgCallback(KWX::RenderMsgCallback, void*) override { return 0; }
    int SetFirstIFrameCallback(int, KWX::FirstIFrameCallback, void*) override { return 0; }
    int SetFilePlayParam(int, KWX::WindowHandle, int*) override { return 0; }
    int OpenFile(int, const char*) override { return 0; }
    int CloseFile(int) override { return 0; }
    // Stays 0 whatever SetFilePlayPos was given: after setting 0.5, this still answers 0.
    float GetFilePlayPos(int) override { return {}; }
    int SetFilePlayPos(int, float) override { return 0; }
    // Width and height are not written, so the caller's starting values act as the picture size.
    // The two size queries below behave the same way.
    int GetPictureSize(int, int*, int*) override { return 0; }
    int GetSourcePictureSize(int, int*, int*) override { return 0; }
    int GetCaptureSize(int, int*, int*) override { return 0; }
    int GetFrameRate(int, int*) override { return 0; }
    int GetBitRate(int, double*) override { return 0; }
    qint64 GetPlayTime(int) override { return {}; }
    // Answers 0 and leaves the time structure as the caller made it.
    qint64 GetFrameTime(int, KWX::tagKIV_NET_TIME*) override { return {}; }
    // SetColor's values are not remembered, so the four outputs do not reflect them.
    int GetColor(int, int*, int*, int*, int*) override { return 0; }
    int SetColor(int, int, int, int, int) override { return 0; }
    int SetRenderRegion(int, const tagRECT&, KWX::WindowHandle, bool) override { return 0; }
    int SetSplitMode(int, int) override { return 0; }
    int SetDisplayRegion(int, const KWX::DISPLAYRECT_RENDER*) override { return 0; }
    quint64 GetRenderHandle(int) override { return {}; }
    // The painter is never run from here. A test of overlay drawing has to keep it and call it in
    // its own override.
    int SetOverlayDrawer(int, KWX::OverlayPainter, void*) override { return 0; }
    int SetOverlayDrawFunc(int, KWX::OverlayPainter, void*) override { return 0; }
    int EnableOverlay(int) override { return 0; }
    // Neither the buffer nor the size argument is written, so a caller finds no picture data there
    // after the answer 0.
    int CapturePicture(int, char*, long, int*, KWX::pic_format_e) override { return 0; }
    int CaptureVisibleFrame(int, int) override { return 0; }
    int SaveFrameToFile(int, const char*, long, long, long, int, int, const char*, int) override { return 0; }
    // Frees nothing. A test whose override hands out an allocated frame must override this too, or
    // release the memory itself.
    void ReleaseFrame(const char*) override {}
    // Recording answers false where the int operations answer 0, so code that tests this result
    // sees a start that did not happen.
    bool StartRecord(int, const char*, int) override { return false; }
    bool StopRecord(int) override { return false; }
    int OpenSound(int, int) override { return 0; }
    int CloseSound(int, int) override { return 0; }
    // The port argument keeps its earlier value, as do the outputs of the two audio queries below.
    int GetOpenAudioPort(int*) override { return 0; }
    int GetAudioChannelCount(int, int*) override { return 0; }
    int GetFreeAudioPort(int, int*) override { return 0; }
    int SetAudioDataCallback(int, KWX::AudioDataCallback, void*) override { return 0; }
    int StartAudioCapture(int, long, long, long) override { return 0; }
    int StartLocalAudioCapture(int, long, long, long) override { return 0; }
    int StopAudioCapture(int) override { return 0; }
    int InputAudioData(int, const char*, int) override { return 0; }
    KWX::AudioDataCallback GetRtpDataCallback() override { return {}; }
    int SetFisheyeStreamCallback(int, KWX::FisheyeStreamCallback, void*) override { return 0; }
    int GetIfFisheyeStream(int) override { return 0; }
    int StartFisheye(int) override { return 0; }
    int CloseFisheye(int) override { return 0; }
    // Remains false even after StartFisheye has answered 0, because no state is kept between
    // calls.
    bool GetFisheyeState(int) override { return false; }
    int SetFisheyeParams(int, int, int, int, int, const FisheyeInitModeInfo*) override { return 0; }
    // The view is left untouched, so a test of fisheye geometry has to fill it from the request in
    // an override.
    int GetFisheyeParams(int, const KWX::FisheyeViewRequest&, KWX::FisheyeView*) override { return 0; }
    int ControlFisheye(int, int, int, int, int, int, int) override { return 0; }
    int GetFisheyeCircleInfo(int, KWX::FisheyeCircle*) override { return 0; }
    bool CheckFisheyePoint(int, int, int, int, int, int*) override { return false; }
    int MapFisheyePointToSource(int, int, int, int, int*, int*) override { return 0; }
    int SetSecondRegion(int, KWX::WindowHandle, int, int, int, int, bool) override { return 0; }
    int StartFishLink(int, const KWX::tagFBL_InitPARAM&) override { return 0; }
    int StopFishLink(int) override { return 0; }
    // The result is passed by reference and stays as the caller built it; the same goes for
    // FishLink_Locate.
    int FishLink_Cali(int, int, const KWX::tagFBL_CaliPARAM&, KWX::tagFBL_CaliPARAM_RESULT&) override { return 0; }
    int FishLink_Locate(int, int, const KWX::tagFBL_LocatePARAM&, KWX::tagFBL_LocatePARAM_RESULT&) override
    {
        return 0;
    }
};

class ScriptedDraw : public KWX::IIvsDrawComponent
{
public:
    int OpenDraw(int, KWX::WindowHandle, quint64, int) override { return 0; }
    int CloseDraw(int) override { return 0; }
    // Both getters give a value-initialised painter, which can reach the render's SetOverlayDrawer
    // as it is.
    KWX::OverlayPainter GetDrawer() override { return {}; }
    KWX::OverlayPainter GetDrawFunc() override { return {}; }
    // Null, so a caller that casts this pointer must check it or have the test override this.
    void* GetPortUserData(int) override { return {}; }
    int SetLanguage(int, const char*) override { return 0; }
    int SetPOSInfoColor(int, int) override { return 0; }
    int SetWindowSize(int, int, int) override { return 0; }
    int SetDrawRegion(int, const tagRECT&, bool) override { return 0; }
    int EnableLineDraw(int, bool) override { return 0; }
    int SetDrawLines(int, const std::vector<OverlayLineItem>&, bool) override { return 0; }
    int EnableTextPaint(int, bool) override { return 0; }
    int SetTextInfo(int, const KWX::Text_Info*) override { return 0; }
    int SetPicturePaths(int, const std::vector<std::string>&) override { return 0; }
    int EnablePictureDraw(int, bool) override { return 0; }
    int SetLinkMarkers(int, const std::vector<FishLinkMarker>&) override { return 0; }
    int EnableDrawType(int, int, int) override { return 0; }
    int InputRuleData(int, const char*, int) override { return 0; }
    int InputAlarmData(int, int, const char*, int) override { return 0; }
    // Does not follow SetObjectID: an identifier set through it is not found again here.
    int GetObjectID(int, int, int) override { return 0; }
    int GetClassID(int, int, int) override { return 0; }
    int GetFType(int) override { return 0; }
    int SetObjectID(int, int, int, int) override { return 0; }
    int SetObjectIDByClassID(int, int, int, int, int) override { return 0; }
    int SetTrackSplitMode(int, int) override { return 0; }
    int SetTrackSplitPictureSize(int, int, int) override { return 0; }
    int SetTrackSplitDrawData(int, const std::vector<SplitDrawData>&) override { return 0; }
    // The vector is not cleared, so entries the caller left in it look like answers.
    int GetTrackSplitDrawData(int, std::vector<SplitDrawData>&) override { return 0; }
    int SetTrackSplitCallBack(int, KWX::TrackSplitCallback, int, void*) override { return 0; }
    int SetCrowdCallBack(int, KWX::CrowdCallback, int, void*) override { return 0; }
    int OpenCrowdMap(int, bool) override { return 0; }
    // Answers false although OpenCrowdMap answers 0, so code that asks first takes the path
    // without a crowd map.
    bool IsSupportCrowdMap(int) override { return false; }
    int EnableCrowdMapPaint(int, bool) override { return 0; }
    int EnableCrowdTextPaint(int, bool) override { return 0; }
    int SetCrowdTextInfo(int, const KWX::Text_Info*) override { return 0; }
    // There is nothing to remove, since the callback setters above store nothing.
    int RemoveCallbacks(void*) override { return 0; }
};
