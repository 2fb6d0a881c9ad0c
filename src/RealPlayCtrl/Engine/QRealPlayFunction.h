#pragma once

#include "Common/Export.h"
#include "JorvSdk/DevLogin_Info.h"
#include "KWX/Overlay.h"
#include "KWX/Playback.h"
#include "KWX/Query.h"
#include "KWX/RealStream.h"
#include "KWX/TalkStream.h"
#include "RealPlayCtrl/Engine/FisheyeTypes.h"
#include "RealPlayCtrl/Engine/PlayCodes.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/Engine/SplitTypes.h"

#include <QObject>

#include <map>
#include <memory>
#include <string>

class CCreatCrowdMap;
class CDisplayZoom;
class QTimer;
class QVideoPlayDlg;
struct tagRECT;

namespace JorvSdk {
struct JORVSDKCBMessage;
}

namespace KWX {
class IIvsDrawComponent;
struct RenderMsg;
struct tagCrowdDistriMap;
} // namespace KWX

namespace LiveEngine {
struct EngineContext;
class CellCloser;
class CrowdMaps;
class EmapCells;
class FisheyeOverlay;
class FisheyeViews;
class FishLinks;
class InstantReplay;
class IvsOverlays;
class OpenFailures;
class SplitTracking;
class StreamOpener;
class StreamResults;
class TalkSessions;
} // namespace LiveEngine

/// The live video engine behind one grid: it turns requests for cameras into running streams, and keeps each cell's
/// picture, sound and overlays in order until the cell is closed.
///
/// GUI thread only, but for the listener operations and static callbacks, which components call on their own
/// threads. The grid and the components are borrowed. Unless an operation says otherwise, an `int` result is 0 for
/// success, else -1 or a `PlayError`; a missing component or a cell outside the grid is always a harmless refusal.
class AMBREL_EXPORT QRealPlayFunction : public QObject,
                                        public KWX::IRealStreamListener,
                                        public KWX::ITalkStreamListener,
                                        public KWX::IQuerySubsscriber,
                                        public KWX::IPlaybackListener
{
    Q_OBJECT

public:
    using FirstIFrameCallback = int (*)(int port, char* data, long length, void* user);

    /// Create it after `QSystem::InitAmbrel`.
    explicit QRealPlayFunction(QObject* parent = nullptr);
    ~QRealPlayFunction() override;

    // Wiring. Null is refused. Replacing a component that cells depend on closes them first.
    int SetStreamModule(KWX::IRealStreamComponent* component);
    int SetTalkStreamModule(KWX::ITalkStreamComponent* component);
    int SetPlaybackModule(KWX::IPlaybackComponent* component);
    /// Hands the component the platform SDK as it is set now, so call `SetJorvSdk` first.
    int SetQueryModule(KWX::CQueryComponent* component);
    int SetRenderModule(KWX::IRenderComponent* component);
    int SetIvsDrawModule(KWX::IIvsDrawComponent* component);
    /// -1 also for an SDK without an intelligent module, which is kept all the same.
    int SetJorvSdk(JorvSdk::IJORVSDKEntity* sdk);
    /// Null unlinks the grid.
    void SetPlayCtrlDlg(QVideoPlayDlg* grid);
    /// Ends all that runs, without a signal and without touching the grid, then forgets the grid and the stream,
    /// render and overlay components.
    int DetachComponent();

    // Play records; copies go in and out whole
    int GetPlayWndInfoByWndIndex(long cell, Play_Wnd_Info* record) const;
    int SetWndInfoMapByhWndIndex(long cell, const Play_Wnd_Info* record);
    /// Follows two cells that have changed places in the grid.
    int ExchangePlayWndInfoByWndIndex(long a, long b);
    /// Whether any cell is not idle.
    bool CheckHaseVideoAllWnd() const;
    /// Whether the cell plays or shows a map.
    bool CheckHaseVideoWnd(int cell) const;
    /// The cell whose first frame came last.
    int GetResumeWndIndex() const;
    /// The first idle cell from `cell` on, wrapping round; `cell` if there is none. -1 in the one-cell view.
    int SetNextSelWindow(int cell, int* next) const;
    int SwitchWndScale(int cell, int scale);
    void WriteWndTemperData(int cell, float temperature);

    // Opening and closing
    /// Closes what the cell shows and places the request; the grid's listeners hear its `StreamOutcome` later.
    /// With `keepStreamType` a double click does not switch streams. The last flag has no meaning.
    int OpenVideo(int provider, const char* cameraId, int streamType, long cell, quint64 hWnd, bool keepStreamType,
                  bool getIvsRule, int streamParam1, int streamParam2, bool drawOnFrames, bool extraFlag);
    /// Reopens the cell with another stream type, and gives the result of that.
    int ExchangeStreamType(int cell, int streamType, bool keepStreamType);
    /// Without `clearText` a cell that was playing keeps its text.
    int CloseVideoByWnd(int cell, bool clearText);
    int CloseVideoById(const char* cameraId, int streamType);
    int CloseAllWnd();
    /// These two leave the cells failed, but remembering their cameras.
    int CloseVideoByDevID(const char* deviceId, Video_Reopen_Mode_e mode);
    int CloseVideoByDevAndChlID(int deviceId, int channel, Video_Reopen_Mode_e mode);
    int ReOpenByDevId(const char* deviceId);

    // Texts
    /// Writes the button bar's caption: the camera's name, or `withInfo` the figures of its stream.
    int OutPutBtnDlgText(const Play_Wnd_Info* record, bool withInfo);
    int OutPutBtnDlgBitRateInfo(const Play_Wnd_Info* record, bool show);
    /// The text of a `KWX::StreamResult`; a flag other than 0 silences the plain failure.
    static QString ConvertRealStreamResponsion(int code, int flag);
    /// The text of a `KWX::OpenFailure`.
    static QString GetOpenFailedTip(int code);
    /// The translation of a PTZ text, valid until this thread's next call; `key` itself if there is none.
    static char* TranslateFunc(char* key, void* user, bool);
    static QString GetPtzTranslateFileName();

    // Stream options, recording and capture
    int ExchangeProtocolType(int protocol);
    int ExchangeStreamOpenMode(int cell, long mode);
    int SetDelayTime(int port, int delay, int threshold);
    int SetPlayMethod(int port, int start, int slow, int fast, int failed);
    void SetPlayerLog(int port);
    /// Replaces the engine's own callback, and so `sgnFirstIFrameOccur`, on the cell's port.
    int setFirstIFrameCallBack(int cell, FirstIFrameCallback callback, void* user);
    /// The caller keeps `nLocalRecord`; while it is set, a close stops the recording.
    int StartRecordVideo(int cell, const char* path);
    int StopRecordVideo(int cell);
    bool Capture(int cell, KWX::pic_format_e format, QPixmap* picture);
    static long GetPicBuffSize(KWX::pic_format_e format, int width, int height);
    /// The time of the picture shown, in seconds since 1970; negative if it is not known.
    qint64 GetFrameTime(int cell) const;
    static int CreateDevLoginInfo(const QString& cameraId, JorvSdk::DevLogin_Info& info);

    // Digital zoom of the selected cell; see `CDisplayZoom`
    int setDisplayRegionByMouseWheel(int cell, int delta, int subView, bool apply);
    int setDisplayRegionByMouseWheel(int cell, int x1, int y1, int x2, int y2, bool flag, int subView, bool apply);
    int setDisplayRegionByMouseMove(int cell, int xStart, int yStart, int x, int y);
    bool GetZoomInfo(int cell, QRect& region, QSize& pictureSize, int subView);
    int GetRowColumn(quint64 window, int subView, int& x, int& y, float& scale);

    // Electronic maps; see `Ambrel::EmapCellView`
    int OpenEmap(qint64 mapId, long cell, quint64 window);
    int OpenEmap(const QString& mapId, long cell, quint64 window);
    /// Only removes the view; `CloseVideoByWnd` also frees the cell.
    int CloseEmap(int cell);
    void MapGotoParent(int cell);
    bool MapHasParent(int cell) const;
    void WindowMinimumorRestore(bool minimum);

    // Talk, whose failures are a `TalkError`, and sound
    /// Asks the device to start or stop a talk; `sgnCheckVideoWindow` follows its answer. Also 0 for a request that
    /// is turned down with a notice.
    int SoundTalk(int cell, bool open, bool kind2, int param);
    /// Shows the text for a result of `SoundTalk`.
    void HandleSoundTalkError(bool open, int code);
    bool IsTalkOpened() const;
    /// Talks over RTP, of which the process has one session.
    /// `nRtpParam1` is the local port, `szRtpParam2` and `nRtpParam3` the peer's address and port.
    int OpenVideoTalk(int cell, int nRtpParam1, const char* szRtpParam2, int nRtpParam3, bool withSdp);
    int CloseVideoTalk(int cell, bool kind2);
    /// Captures the microphone into `callback`, for a caller that carries the audio itself.
    int StartAudioCodec(int cell, KWX::AudioDataCallback callback, void* user);
    int StopAudioCodec(int cell);
    /// Plays audio on the cell's talk port. Callable from any thread until `DetachComponent`.
    int DecodeAudioData(int cell, const char* data, int length);
    static int TalkTypeToDataLen(int type);
    /// Switches one audio channel of a playing cell. The flag and the button of channel 0 follow a success with
    /// `updateButton`, and any result with `force`.
    int OpenAudioByIndex(int cell, int open, bool updateButton, int audioIndex, bool force);
    int GetAudioCount(int cell) const;

    // Instant replay; times are in seconds since 1970
    /// Looks for recordings of the range, and switches the cell to them if there are any.
    void QueryInstantReplayInfo(int cell, const char* cameraId, quint64 start, quint64 end);
    int OpenInstantReplay(int cell, quint64 start, quint64 end);
    /// To be followed by `OpenInstantReplay` for a seek, which keeps the audio marks, or by `OpenInstantVideo`.
    int CloseInstantReplay(int cell, bool clearAudioMarks);
    /// Returns the cell to its live stream.
    int OpenInstantVideo(int cell);
    int CloseInstantVideo(int cell);
    void PauseInstantReplay(int cell);
    void ResumeInstantReplay(int cell);

    // Analysis overlays
    int SetIvsRuleInfo(long port, const char* data, int length);
    int SetIvsAlarmInfo(const char* cameraId, int value, int, const char*, const char* data, int length);
    int SwitchIvsRuleShow(int cell, int show);
    int SwitchIvsTrackShow(int cell, int show);
    int SwitchIvsObjShow(int cell, int show);
    void SetIVSShowEnable(int cell, int show);
    int GetIVSObjectID(int port, int x, int y) const;
    int SetIVSObjectID(int port, int objectId, int action, int flags) const;
    int GetIVSClassID(int port, int x, int y) const;
    int SetIVSObjectIDByClassID(int port, int classId, int objectId, int action, int flags) const;
    int GetIVSFType(int port) const;
    void SetPaintTextInfo(int cell, const KWX::Text_Info& info);
    /// Gives the port the marker pictures of the current skin.
    void SetDrawPicturePath(int port);
    void SetDrawPictureEnable(int cell, bool enable);

    // Speed domes; positions are in the cell's pixels
    int SwitchISDLockMode(int cell, int on);
    int SendISDLock(int cell, int x1, int y1, int x2, int y2);
    int IvsMPointTrack(int cell, int x, int y);
    int IvsMObjectTrack(int cell, int x, int y);

    // Fisheye views; a position counts a display mode's sub-views from 0
    static int GetFisheyeWndNum(Fisheye_DisplayMode mode);
    static int ConvertFishIdxToInt(Fisheye_NewSelWndIdx subView);
    static Fisheye_NewSelWndIdx ConvertIntToFishIdx(Fisheye_DisplayMode mode, int position);
    /// Not 0 if the cell's stream says that it is a fisheye picture.
    int GetIfFisheyeStream(int cell) const;
    int StartFisheye(int port);
    int CloseFisheye(int port);
    /// Switches fisheye control of a playing cell; switching it on ends the digital zoom.
    int FishEyeOnControl(int cell, bool on, int, int);
    /// Stores the cell's modes, or with `close` makes it an ordinary cell again.
    void OnWriteFisheyeStatus(int cell, int installMode, int displayMode, bool close);
    void OnWriteFisheyeOpenStatus(int cell, bool open);
    /// Dewarps the cell in these modes, starting from the views saved for its camera.
    void SetFisheyeParams(int cell, int installMode, int displayMode);
    /// Asks for a sub-view's sizes, paints its lines as `PaintFisheyeLines` does and notes where it looks.
    /// Success is `KWX::kDone`.
    int GetFisheyeParams(int cell, Fisheye_FitMode installMode, Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView,
                         int& totalWidth, int& totalHeight, int& paneWidth, int& paneHeight, int lineNo, int lineCount,
                         Fisheye_NewSelWndIdx);
    /// Steers with a PTZ operation code, and saves the views that `GetFisheyeParams` has noted so far.
    void ControlFisheye(int port, int code, Fisheye_NewSelWndIdx subView, int, int displayMode, int step);
    void SetFisheyeSplicePoint(int cell, Fisheye_DisplayMode mode, float point);
    /// Always true: a camera without saved views starts from the default ones.
    bool ReadFisheyeInitInfoFromXML();

    // What the user points at in a fisheye cell; points are in the picture's logical pixels
    void SetLastClickedPoint(QPoint point);
    void SetLastBeforeClickedPoint(QPoint point);
    void SetPointLineSelIndex(int position);
    void SetCurrentFisheyeWndIdx(Fisheye_NewSelWndIdx subView);
    void SetPointToFisheyeEndIdx(int position);
    /// Finds the sub-view whose curve surrounds a point of the source pane, or with `useStoredCurves` the curve
    /// in a separate window of the given size.
    bool CheckPointInPointLine(int cell, Fisheye_FitMode installMode, Fisheye_DisplayMode mode, int x, int y,
                               int& position, int width, int height, bool useStoredCurves) const;
    /// The point in pixels of the source picture; (-1, -1) if the sub-view shows none there.
    QPoint GetClickPointMapToFishOriginal(int cell, Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView, int x,
                                          int y) const;

    // Fisheye guide lines, and the separate fisheye window
    /// Call it for lines 1 to `lineCount`: the last call draws them all, with the outlines and dividers.
    void PaintFisheyeLines(int cell, Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView, const FisheyeCurve curve,
                           bool show, int lineNo, int lineCount, Fisheye_NewSelWndIdx, int markX, int markY);
    /// Also clears the lines of a split-track cell.
    void ClearFisheyeLines(int cell);
    void SetFisheyePaintStatus(int cell, bool on);
    /// Makes cell 0 the one that is bound to the window. A new port takes two calls to show its region.
    int ShowFisheyeSecondRegion(int port, int, quint64 window, int x, int y, int width, int height,
                                const FishWndCurves curves, int emphasised, bool show);
    void GetFishWndDrawLineParam(int, FishWndCurves curves) const;
    void SetFishWndRect(QRect rect);
    void SetFishWndBindCameraID(std::string cameraId);
    std::string GetFishWndBindCameraID() const;

    // Linkage of a fisheye camera with up to three PTZ cameras, each of which has a marker
    int StartFishLink(int port, const KWX::tagFBL_InitPARAM& param);
    int StopFishLink(int port);
    int FishLink_Cali(int port, int ptzIndex, const KWX::tagFBL_CaliPARAM& param, KWX::tagFBL_CaliPARAM_RESULT& result);
    int FishLink_Locate(int port, int ptzIndex, const KWX::tagFBL_LocatePARAM& param,
                        KWX::tagFBL_LocatePARAM_RESULT& result);
    /// Shows or hides the markers of cell 0.
    void SetCurrentFishLinkControlMode(bool on);
    /// Places one marker and draws all three.
    void RefreshFishLinkLines(int fishCell, int marker, int x, int y, bool select);
    /// In the fisheye cell, selects and gives the marker at the point, else -1. Cells 1 to 3 select their own marker.
    int SetCurrentSelectLinkChnl(int selectedCell, int x, int y, int fishCell);
    /// Moves a marker without drawing it. False for a cell without a camera.
    bool MoveCurrentSelectLinkChnl(int fishCell, int marker, int x, int y);

    // Split-track cells: a panorama beside sub-windows that each enlarge a region of the picture, in picture pixels.
    // Modes are `Split_Mode` values; the regions of each camera and mode, its last mode and its e-PTZ link switch
    // are kept in "SplitInfo.xml".
    /// Merges the file into what this engine knows. False for a missing or damaged file.
    bool ReadSplitInfoFromXML();
    /// 0 for none.
    int GetAutoOpenSplitMode(const QString& cameraId) const;
    int GetWindowSplitMode(int cell, const QString& cameraId) const;
    void OnWriteSplitModeStatus(int cell, int mode);
    /// Mode 0 ends the split. Cameras whose device tracks targets have their sub-windows follow them.
    void StartSplitMode(int cell, int mode);
    /// The region under a point of the panorama, in cell pixels; -1 for none.
    int GetCurrentRetSplitWndId(int cell, Split_Mode mode, int x, int y);
    /// Takes a region under control, as the start of the drags that follow.
    bool SetCurrentWndToControl(int cell, int mode, int region);
    /// One step of the user on the region under control; `x` and `y` are the distance dragged since it was taken.
    /// False, changing nothing, if the step is refused.
    bool ControlSplitMove(int cell, int mode, int region, Split_Direction direction, int steps, int x, int y);
    bool PaintSplitLines(int cell, Split_Mode mode, int selected, bool show);
    /// Whether the cell's sub-windows follow tracked targets; kept for the camera.
    void SetEPTZLinkStatus(int cell, bool on);
    static void fUpdateTrackSplitCallBack(std::map<int, tagRECT> targets, int cell, void* user);
    /// Any thread.
    void RecvUpdateTrackSplit(std::map<int, tagRECT> targets, int cell);

    // The crowd-distribution map, which one cell at a time may show. The `int` of the last four is the draw
    // component's own, not a cell.
    void OpenCrowdMap(int cell, bool open);
    /// Whether the cell may open its map: no other cell has one open.
    bool IsOpenCrowdMap(int cell) const;
    bool IsCrowdMapOpened(int cell) const;
    int GetCrowdOpenedWndId() const;
    bool IsCrowdHWND(quint64 window) const;
    void SetCrowdVisible(bool visible);
    void RefreshCrowd();
    /// Before a planned close and reopen of the cell's video: its map opens again with the first picture.
    void SaveReOpenCrowdWndIndex(int cell);
    void ResetReOpenCrowdWndIndex(int cell);
    bool IsSupportCrowd(int port) const;
    void SetCrowdDistriMapPaintEnabled(int port, bool on);
    void SetCrowdDistriMapTextPaintEnabled(int port, bool on);
    void SetCrowdDistriMapPaintTextInfo(int port, const QString& text);
    static void fIvsCrowdCallBack(KWX::tagCrowdDistriMap* map, int cell, void* user);
    /// Any thread. Copies the grid and hands it to the GUI thread.
    void DealCrowdCallBack(KWX::tagCrowdDistriMap* map, int cell);

    // Passed on to the grid
    void SetDragDropEnabled(int cell, bool enable);
    void SetExchangeWindowEnable(int cell, bool enable);
    void SetWndRegionColor(int cell, const QColor& colour);
    /// For every cell that shows the camera.
    void SetPaintRegionEnable(const char* cameraId, bool enable);

    // Accepted for existing callers; they have no effect.
    void RefreshVideo(int) {}
    long OnCMSInterrupt(int) { return 0; }
    long OnCMSLogin(int) { return 0; }

    // Called by the components, on their threads. The `user` of a static callback is the engine.
    using KWX::IPlaybackListener::OnStreamRunState;
    long OnGetStreamResult(int result, long session, void* user) override;
    long OnStreamRunState(int state, long session, void* user) override;
    long OnReGetStreamResult(int result, long oldSession, long newSession, void* user) override;
    long OnFirstStreamOccur(int result, long session, void* user) override;
    long OnStreamNotify(long session, void* user) override;
    long OnStreamTimeOut(long session, void* user) override;
    long OnOpenFailedNotify(int code, long session) override;
    long OnStartTalkResult(int result, const char* camid, int nSessionId, long nAudioType, long nBitsPerSam,
                           long nSamPerSec, int iTalkType, void* callbackstate) override;
    long OnStopTalkResult(int result, const char* camid, void* callbackstate) override;
    long OnTalkStreamTimeOut(int result, const char* camid, void* callbackstate) override;
    int QueryInfoNotify(KWX::QueryRecFileSet* records, int result, bool) override;
    long OnPlayBackFailed(unsigned int error, int, unsigned int, quint64 session, KWX::IPlaybackListener*) override;
    static int RenderMsgCallback(int port, KWX::RenderMsg* message, void* user);
    static int FirstIFrameCallBack(int port, char* data, long length, void* user);
    static int FisheyeStreamOccurCallback(int port, void* user);
    static int fIvsGetRullCallBack(int, JorvSdk::JORVSDKCBMessage* message, void* user);

signals:
    // For the owner
    void sgnOpenVideoNotify(int cell, std::string strCameraId, int nDevType);
    void sgnCloseVideoNotify(int cell, int nDevType, std::string strCameraId);
    /// A cell that may lend its fisheye picture to others is about to close.
    void sgnCloseFishWndBindStream();
    void sgnFirstIFrameOccur(int cell);
    void sgnPictureSize(int cell, int width, int height);
    void sgnDigitalSign(int cell);
    /// A talk has started or ended, so the cell's buttons need a refresh.
    void sgnCheckVideoWindow(int cell);
    /// The owner answers these two by returning the cell to live video.
    void sgnInstantReplayOver(int cell);
    void sgnPlaybackFailed(int cell);
    /// Emitted on a thread of the render component.
    void SignalFisheyeStreamOccur(int port);
    void sgnCloseStreamResult(int result, long session, void* user); ///< Never emitted.

    // The components' reports on their way to the GUI thread
    void sgnGetStreamResult(int result, long session, void* user);
    void sgnStreamRunState(int state, long session, void* user);
    void sgnReGetStreamResult(int result, long oldSession, long newSession, void* user);
    void sgnFirstStreamOccur(int result, long session, void* user);
    void sgnStreamNotify(long session, void* user);
    void sgnStreamTimeOut(long session, void* user);
    void SignalOpenFailedNotify(int code, long session);
    void sgnStartTalkResult(int result, QString camid, int nSessionId, long nAudioType, long nBitsPerSam,
                            long nSamPerSec, int iTalkType, void* callbackstate);
    void sgnStopTalkResult(int result, QString camid, void* callbackstate);
    void sgnTalkStreamTimeOut(int result, QString camid, void* callbackstate);
    void sgnQueryInfoNotify(int cell);
    void sgnMsg(QString text);
    void sgnFirstIFrameCallBack(int port);
    void SignalRtspCtrl(int port, bool pause);
    void SignalDataOver(int port);
    void SignalEncChanged(int port, int width, int height);
    void SignalDigitalSign(int port, int value, int flag);
    /// `grid` is width x height bytes on the heap, which the receiver frees with delete[].
    void sgnCrowDistriMap(int cell, int width, int height, char* grid);

protected:
    void timerEvent(QTimerEvent* event) override;

private slots:
    void OnMsg(const QString& text);
    // Render messages, on the GUI thread
    void OnRtspCtrl(int port, bool pause);
    void OnDataOver(int port);
    void OnEncChanged(int port, int width, int height);
    void OnDigitalSign(int port, int value, int flag);
    void OnScreenFocusChange(int oldCell, int newCell);
    void OnWndSizeChange(int cell);
    void OnCrowdDistriMap(int cell, int width, int height, char* grid);
    void OnCrowdPixmap(int cell, unsigned char* buffer, int width, int height);
    void DealUpdateTrackSplit();

private:
    /// From the render component's thread.
    void sendSgnFirstIFrameOccur(int port);
    /// Any thread: starts the track-split ticks, which stop again once no report waits.
    void WakeTrackSplitUpdates();
    void ConnectReports();
    /// Closes the cells before `current`, a component that they depend on, gives way to another.
    void CloseBeforeReplacing(const void* current, const void* next);
    void UnregisterStream();
    void UnregisterTalk();
    void UnregisterRender();
    void UnregisterIvsDraw();
    void UnregisterIntelligent();

    // A member may use those above it.
    std::unique_ptr<CDisplayZoom> m_pDisplayZoom;
    std::unique_ptr<LiveEngine::EngineContext> m_context;
    std::unique_ptr<LiveEngine::OpenFailures> m_failures;
    std::unique_ptr<LiveEngine::IvsOverlays> m_overlays;
    std::unique_ptr<LiveEngine::FisheyeOverlay> m_fisheyeOverlay;
    std::unique_ptr<LiveEngine::FisheyeViews> m_fisheyeViews;
    std::unique_ptr<LiveEngine::FishLinks> m_fishLinks;
    std::unique_ptr<LiveEngine::TalkSessions> m_talks;
    std::unique_ptr<LiveEngine::InstantReplay> m_replay;
    std::unique_ptr<LiveEngine::CellCloser> m_closer;
    std::unique_ptr<LiveEngine::StreamOpener> m_opener;
    std::unique_ptr<LiveEngine::StreamResults> m_results;
    std::unique_ptr<LiveEngine::EmapCells> m_maps;
    std::unique_ptr<LiveEngine::CrowdMaps> m_crowd;
    std::unique_ptr<LiveEngine::SplitTracking> m_split;
    std::unique_ptr<CCreatCrowdMap> m_pCreatCrowdMap;
    /// Runs only while track reports wait.
    QTimer* m_pTrackSplitTimer;
    /// The host's own playback component, which reports the failures of replays.
    KWX::IPlaybackComponent* m_pHostPlayback;
};
