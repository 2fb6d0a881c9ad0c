#pragma once

#include "Common/Export.h"
#include "KWX/Types.h"
#include "RealPlayCtrl/Engine/PlayCodes.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "RealPlayCtrl/VideoWindow/QVideoWindow.h"

#include <QKeySequence>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class IPlayCtrlListener;
class QFile;
class QRealPlayFunction;
class QShortcut;
class QVideoPlayDlg;

namespace JorvSdk {
class IJORVSDKEntity;
}
namespace KWX {
class CQueryComponent;
class IIvsDrawComponent;
class IPlaybackComponent;
class IRealStreamComponent;
class IRenderComponent;
class ITalkStreamComponent;
} // namespace KWX
namespace LiveControls {
class LiveViewCore;
struct Variant;
} // namespace LiveControls

/// A Windows message, as a host that runs there hands it to `winEvent`.
struct MSG
{
    void* hwnd = nullptr;
    unsigned int message = 0;
    quintptr wParam = 0;
    qintptr lParam = 0;
};

/// What `QRealPlayCtrl` and `QLiveAndPlaybackCtrl` have in common: a grid of live cells driven by one engine, with
/// one flat interface over both. GUI thread only; create it after `QSystem::InitAmbrel`.
///
/// It owns the engine and the grid; the components handed to the setters are borrowed, and `DetachComponent` is how
/// their owner withdraws them. A cell index of -1 means the selected cell. Results: 0 success, -1 a missing engine,
/// grid, argument or play record, -7001 no engine or grid for opening, or no right, -7910 no such cell; other
/// negative codes are the engine's.
class AMBREL_EXPORT QLiveViewWidget : public QWidget
{
    Q_OBJECT

public:
    using GridFactory = std::function<QVideoPlayDlg*(QWidget* parent, bool subWindow, bool secondFlag)>;

    ~QLiveViewWidget() override;

    /// The engine that plays into the grid; owned by the control.
    QRealPlayFunction* GetRealPlayFunction() const { return m_pRealPlayFunction; }

    // Components
    int SetStreamModule(KWX::IRealStreamComponent* component);
    int SetTalkStreamModule(KWX::ITalkStreamComponent* component);
    int SetPlaybackModule(KWX::IPlaybackComponent* component);
    int SetQueryModule(KWX::CQueryComponent* component);
    int SetIvsDrawModule(KWX::IIvsDrawComponent* component);
    int SetRenderModule(KWX::IRenderComponent* component);
    int SetJorvSdk(JorvSdk::IJORVSDKEntity* sdk);
    /// Always 0.
    int DetachComponent();
    void SetParentDlg(QWidget* parent);

    // Opening and closing
    /// Needs the live-view right on the camera, whose id may have at most 29 bytes.
    int OpenVideo(int nProvider, const char* szCameraId, int nStreamType, int nWndIndex, bool bSelectNext = false,
                  bool bRecordFlag = false, bool bRequestIvsRule = false, int nStreamArg1 = -1, int nStreamArg2 = -1,
                  bool bDrawIvs = false);
    /// The video of a video-talk call; also needs the live-view right. Always selects the next free cell.
    int OpenVTVideo(int nProvider, const char* szCameraId, int nStreamType, int nWndIndex);
    int OpenEmap(qint64 nMapId, int nWndIndex, bool bSelectNext);
    int OpenEmap(const QString& strMapId, int nWndIndex, bool bSelectNext);
    int setWndText(int nWndIndex, const QString& text);
    int CloseVideoByWnd(int nWndIndex, bool bHideBtnBar);
    int CloseVideoById(const char* szCameraId, int nStreamType);
    int CloseAllWnd();
    int CloseVideoByDevID(const char* szDevId, Video_Reopen_Mode_e eMode);
    int ReOpenByDevId(const char* szDevId);
    /// True when the last select-next step found no other free cell.
    bool GetIfTheLastWnd() const;

    // Streams; the engine's result is passed up
    int ExchangeStreamType(int nWndIndex, int nStreamType, bool bFlag);
    int ExchangeProtocolType(int nProtocol);
    int ExchangeStreamOpenMode(long nMode);

    // Layout, selection, scale and play records
    int SetListener(IPlayCtrlListener* listener);
    int RemoveListener(IPlayCtrlListener* listener);
    int SplitVideoClient(int nCount);
    int SetWndSplitInfo(const tagSplitInfo* info);
    int GetWndSplitInfo(tagSplitInfo* info);
    int GetSmartWndSplitNum();
    void SwitchScale(int eScale);
    void SwitchWndScale(int nWndIndex, int eScale, int nWidth, int nHeight);
    int GetWndScale(int nWndIndex, QVideoWindow::Video_Scale_e& eScale);
    int GetSelectedWndScale(QVideoWindow::Video_Scale_e& eScale);
    int SwitchMouseSelectedMode(int nMode);
    int SelectWndByPoint(int x, int y);
    int GetWndIndexByPoint(int x, int y);
    int SetSelectWndByIndex(int nWndIndex);
    int GetPlayCtrlSelWnd(int& nIndex, quint64& hWnd, bool bSubWnd);
    int GetPlayCtrlSelVideoWidget(int& nIndex, QWidget*& pWidget, bool bSubWnd);
    QWidget* GetExtraMessageInfoWidget(int nWndIndex);
    int GetWndInfoByIndex(int nWndIndex, Play_Wnd_Info* info);
    int GetWndInfo(int nWndIndex, Play_Wnd_Info* info);
    int GetSelectedWndInfo(Play_Wnd_Info* info);
    int GetBtnDlgInWndInfo(Play_Wnd_Info* info);
    int SetWndInfoMapByhWndIndex(long nWndIndex, Play_Wnd_Info& info);
    bool CheckHaseVideoAllWnd();
    bool CheckHaseVideoWnd(int nWndIndex);
    void SetAllWndPixmap(const QPixmap& pixmap, bool bStretch);
    void SetVideoWindowMode(bool bMultiWindow);
    int SetWndFullScreen(int nWndIndex);
    void WindowMinimumorRestore(bool bMinimized);
    void SetDragDropEnable(bool bEnable);
    bool GetCanChangeWnd();
    void SetCanChangeWnd(bool bEnable);
    bool GetNeedPlayBar();
    void SetNeedPlayBar(bool bNeed);

    // The cell button bar
    void AutoAdjustBtns(bool bOn);
    void AutoVideoTalkBtns(bool bOn);
    void AutoACSBtns(bool bOn);
    void OnlyShowCloseBtn(bool bOn);
    void SetLeaveHideEnable(bool bOn);
    void SetFishLinkMode(bool bOn);
    void SetMasterSlaveMode(bool bOn);
    /// The default button set; `types` holds at least seven entries.
    void LoadBtnConfig(int* types, int* count);
    void SetBtnMode(int* types, int count);
    void ShowBtnDlg(bool bShow);
    void OnCheckVideoWindow(int nWndIndex);
    /// Bit 4 chooses the zoom mark over the record mark, bit 0 is its new value.
    void UpdateLocalRecState(long nWndIndex, int nFlags);

    // Keyboard
    void NKBCtrlMoveWndIdx(bool bNext);
    void NKBCtrlMoveWndIdxUpDown(bool bUp);
    /// 0 up, 1 down, 2 previous, 3 next.
    void NKBControlWnd(int nDirection);
    /// Escape then emits `sgnFullScreen`.
    void InitShortCut();
    void UninitShortCut();
    void GetMovePoint(int x, int y);

    // Media of one cell
    int StartAudioCodec(int nWndIndex, KWX::AudioDataCallback callback, void* user);
    int StopAudioCodec(int nWndIndex);
    int DecodeAudioData(int nWndIndex, const char* data, int length);
    int StartRecordVideo(int nWndIndex, char* path);
    int StopRecordVideo(int nWndIndex);
    int SetSelectWndRangeColor(int nWndIndex, const QColor& colour);
    bool Capture(int nWndIndex, KWX::pic_format_e format, QPixmap* picture);
    int OpenVideoTalk(int nWndIndex, int nParam1, const char* szParam2, int nParam3, bool bFlag);
    int CloseVideoTalk(int nWndIndex, bool bFlag);
    void OpenSoundTalk(int nWndIndex, bool bOpen, bool bShowError, bool bFlag, int nValue);
    int OpenAudioByIndex(int nWndIndex, int nOpen, int nAudioIndex, bool bFlag);
    /// -1 when no selected cell has a play record.
    int SetDelayTime(int nDelay, int nThreshold);
    int SetPlayMethod(int nStart, int nSlow, int nFast, int nFailed);
    /// Opening needs the playback right on the camera and a channel that no export or download holds.
    void OpenInstantReplay(int nWndIndex, bool bOpen);

    // Maps, fisheye and crowd map
    void MapGotoParent(int nWndIndex);
    bool MapHasParent(int nWndIndex);
    void OpenFishEyeContrl(int nWndIndex, bool bOn, int nFirst, int nSecond);
    void setDrawLineFish(int nWndIndex, Fisheye_DisplayMode mode);
    void SetPaintRegionEnable_FISH(int nWndIndex, bool bEnable);
    Fisheye_NewSelWndIdx EnsureSelFishWndIdx(Fisheye_DisplayMode mode, int nWndIndex, int x, int y);
    Split_WndIdx EnsureSelSplitWndIdx(int nWndIndex, int nMode, int x, int y);
    Fisheye_FuncBtnType CheckDirectionFish(int nWndIndex, Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx sub,
                                           int xPress, int yPress, int x, int y, int& step, bool anyMode);
    void OpenCrowdMap(int nWndIndex, bool bOpen);
    int GetCrowdOpenedWndId();
    void SaveReOpenCrowdWndIndex(int nWndIndex);
    void SetCrowdDistriMapPaintEnabled(int nPort, bool bOn);
    void SetCrowdDistriMapTextPaintEnabled(int nPort, bool bOn);
    void SetCrowdDistriMapPaintTextInfo(int nPort, const QString& text);
    /// Crowd views are hidden while region painting without PTZ is on.
    void SetPaintRegionEnable_NOPTZ(int nWndIndex, bool bEnable);

    // Intelligent overlays and speed domes; the engine's result is passed up
    int SetIvsAlarmInfo(const char* szCameraId, int nValue, int nArg, const char* szText, char* data, int length);
    int SwitchIvsRuleShow(int nWndIndex, int nOn);
    int SwitchIvsTrackShow(int nWndIndex, int nOn);
    int SwitchIvsObjShow(int nWndIndex, int nOn);
    void SetIVSShowEnable(int nWndIndex, int nOn);
    int SwitchISDLockMode(int nWndIndex, int nOn);
    int SendISDLockCmd(int nWndIndex, int x1, int y1, int x2, int y2);
    int IvsMPointTrack(int nWndIndex, int x, int y);
    int IvsMObjectTrack(int nWndIndex, int x, int y);

    // Digital zoom and region drawing
    bool GetZoomInfo(int nWndIndex, QRect& region, QSize& pictureSize, int nSubWnd);
    int setDisplayRegionByMouseWheel(int nWndIndex, int x1, int y1, int x2, int y2, bool bFlag, int nSubWnd,
                                     bool bApply);
    int setDisplayRegionByMouseMove(int nWndIndex, int xStart, int yStart, int x, int y);
    void setDrawLineZoom(int nWndIndex, bool bFrame);
    void setDrawLinkLine(int nWndIndex, bool bEnable, bool bFrame);
    void SetPaintRegionEnable(int nWndIndex, bool bEnable, bool bFrame);
    void SetPaintRegionEnable(const char* szCameraId, bool bEnable);

signals:
    void sgnKeyPressed(QKeyEvent* event);
    void sgnOpenVideoNotify(int nWndId, std::string strCameraId, int nDevType);
    void sgnCloseVideoNotify(int nWndId, int nDevType, std::string strCameraId);
    void sgnDevCfgPress(int x, int y);
    void sgnDevCfgMove(int xStart, int yStart, int xStop, int yStop);
    void sgnDevCfgRelease();
    void sgnDevCfgSelected(int xStart, int yStart, int xStop, int yStop);
    void sgnCrowdVisible(bool bShow);
    void sgnSwapOpenVideo(long wparam, long lparam);
    void sgnUpdateFishStatus(std::string ChnlID);
    void sgnFullScreen();
    void sgnExchangeStreamType(int nWndIndex, int nStreamType);
    void sgnExchangeWnd(int nSrcWnd, int nDstWnd);
    void sgnFirstStreamOccur(int result, int nWndIndex, void* callbackstate);
    void sgnFirstIFrameOccur(int nWndIdx);

public slots:
    void OnRefreshVideo(int nWinNum = -1);
    void OnInstantReplayOver(int nWndId);
    void OnDigitalSign(int nWndId);
    void OnShowInstantReplayControl(int nWndId, bool bShow);
    void OnSeekInstantReplay(int nWndId, uint64_t tBegin, uint64_t tEnd);
    void OnResumeInstantReplay(int nWndId);
    void OnPauseInstantReplay(int nWndId);
    void OnCloseInstantReplay(int nWndId);
    void OnPictureSize(int nWndId, int nWidth, int nHeight);
    void onFirstStreamOccur(int result, long nStreamId, void* callbackstate);
    void OnCrowdVisible(bool bShow);
    /// Appends "<id>,<first>,<second>" to "FishStatus.txt" in the user configuration folder.
    void OnWriteFishStatus(std::string ChnlID, int nFirst, int nSecond);
    void OnUpdateFishStatusPlayCtrl(std::string ChnlID);

private slots:
    void OnCheckSelVideoWindow(long wparam, long lparam);
    void OnExchangeVideoWindow(long wparam, long lparam);
    void OnEnterEvent(int nWndIndex);
    void OnLeaveEvent(int nWndIndex);
    void OnMouseWheel(int nWndNum, int nDelta);
    void OnTimeOut();
    void OnShortCut();
    void OnPlaybackFailed(int nWndIndex);

protected:
    QLiveViewWidget(QWidget* parent, bool bSubWnd, bool bFlag2, const LiveControls::Variant& variant,
                    const GridFactory& makeGrid = {});

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// Swallows Alt+F4, so that it does not close the window that holds the grid.
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
    virtual bool winEvent(MSG* message, long* result);

    QRealPlayFunction* m_pRealPlayFunction;
    QVideoPlayDlg* m_pVideoPlayDlg;
    QWidget* m_pParentDlg = nullptr;
    QTimer m_checkTimer;
    QKeySequence m_escKey;
    QShortcut* m_pShortcut = nullptr;
    bool m_bSubWnd;
    std::unique_ptr<LiveControls::LiveViewCore> m_core;
};
