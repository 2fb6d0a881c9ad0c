#pragma once

#include "Common/Export.h"
#include "KWX/RealStream.h"
#include "KWX/RecordAccess.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Controls/QSliceBar.h"
#include "RealPlayCtrl/VideoWindow/IPlayCtrlListener.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>
#include <string>

class QKeyEvent;
class QPicAccessCtrl;
class QRealPlayFunction;
class VideoOpenManager;
struct Play_Wnd_Info;

namespace SimpleLive {
class LocalRecorder;
}

/// A ready-made live page over a `QRealPlayCtrl`: the usual cell buttons, a right-click menu, local recording of
/// cells, full screen and normal split layouts. Create it, hand it the control with `SetRealPlayCtrl`, then call
/// `Init` after `QSystem::InitAmbrel`. GUI thread, but for the stream callbacks, which the components make on their
/// threads.
///
/// The control is borrowed and may go first. Destroying this page stops its recordings.
class AMBREL_EXPORT QRealPlay : public QWidget,
                                public IPlayCtrlListener,
                                public KWX::IRecordAccessListen,
                                public KWX::IRealStreamListener
{
    Q_OBJECT

public:
    explicit QRealPlay(QWidget* parent = nullptr);
    ~QRealPlay() override;

    void SetRealPlayCtrl(QRealPlayCtrl* ctrl);
    /// Hands the host's components to the control, listens to its cells and to the streams that record them.
    void Init();
    void InitPlayCtrlBtn();
    int ClearAllOpenVideoInfo();
    int RemoveOpenVideoInfo(int window);
    VideoOpenManager* GetVideoOpenManager() const { return m_pVideoOpenManager; }
    /// The page bar that `OnRefreshSliceBtn` keeps in step with the layout and the opened windows; borrowed.
    void SetSliceBar(QSliceBar* bar) { m_pSliceBar = bar; }
    void OnRemoveDevice(const std::string& deviceId);

    void PopupMenu();
    /// The menu's action codes; also those it does not offer (4 audio, 6 talk).
    void DoMenuAction(int window, int action);

    void HandleCloseVideo(int window);
    /// Asks first.
    void HandleCloseAllVideo();
    void HandleCapture(int window);
    void HandleTalk();
    void HandleOpenAudio(int channel);
    void OnBtnEZoom(int window);
    /// Starts recording the cell, or stops the recording that it has.
    void HandleRecord(int window);
    /// -1 for the selected cell. Always 0.
    int StopRecordByWndIndex(int window);

    void OnKeyPressed(QKeyEvent* event);
    void OnFullScreen();
    bool IsFullScreen() const { return m_bFullScreen; }
    /// Zooms the cell to the rectangle; -1 for an empty one.
    int SetDisplayRegion(int window, int x1, int y1, int x2, int y2);
    void OnNormalSplit(int windowCount);

    // IPlayCtrlListener
    int OnClick(int nWndNum, int x, int y, void* pContext) override;
    int OnDBClick(int nWndNum, int x, int y, void* pContext) override;
    int OnRClick(int nWndNum, int x, int y, void* pContext) override;
    int OnMouseSelected(int nId, int xStart, int yStart, int xStop, int yStop, void* pContext) override;
    int OnBtnClick(int nWndNum, int nBtnType, void* pContext) override;
    int OnRealStreamResult(const char* cameraId, int nResult) override;
    int OnAcceptDropEvent(void* pData, void* pSource) override;
    int OnWndSwitched(int nSrcWndNum, int nDesWndNum) override;
    int OnMouseMove(int nId, int xStart, int yStart, int xStop, int yStop, void* pContext) override;
    int OnMousePressed(int nId, int x, int y, void* pContext) override;
    int OnMouseReleased(int nId, void* pContext) override;
    int OnMouseJustMove(int nId, int xStart, int yStart, int xStop, int yStop, void* pContext) override;

    // KWX::IRecordAccessListen
    long OnRecordStatus(unsigned int session, KWX::Record_Status* status) override;
    long OnRecordResult(unsigned int session, KWX::Record_Result* result) override;

    // KWX::IRealStreamListener; on a stream thread
    long OnGetStreamResult(int result, long session, void* user) override;
    long OnCloseStreamResult(int result, long session, void* user) override;
    long OnStreamRunState(int state, long session, void* user) override;
    long OnReGetStreamResult(int result, long oldSession, long newSession, void* user) override;
    /// Starts the file of a recording whose stream delivers its first frame.
    long OnFirstStreamOccur(int result, long session, void* user) override;
    long OnStreamNotify(long session, void* user) override;
    long OnStreamTimeOut(long session, void* user) override;
    long OnOpenFailedNotify(int code, long session) override;

signals:
    void SignalStartRecord(int iWndIndex);
    void SignalStopRecord(int iWndIndex);
    void sgnNotification(QString strTitle, QString strContext, int eType);
    void SignalRefreshSliceBtn();

public slots:
    void OnRefreshSliceBtn();
    void OnNotification(QString strTitle, QString strContext, int eType);
    void OnStartRecord(int window);
    void OnStopRecord(int window);

private:
    bool SelectedRecord(Play_Wnd_Info& record) const;
    bool WindowRecord(int window, Play_Wnd_Info& record) const;
    QRealPlayFunction* Engine() const;

    QPointer<QRealPlayCtrl> m_pRealPlayCtrl;
    std::unique_ptr<SimpleLive::LocalRecorder> m_recorder;
    QPicAccessCtrl* m_pPicAccessCtrl = nullptr;
    KWX::IRecordAccessComponent* m_pRecordAccess = nullptr;
    KWX::IRealStreamComponent* m_pStreams = nullptr; ///< The one this listens to.
    VideoOpenManager* m_pVideoOpenManager = nullptr;
    bool m_bFullScreen = false;
    QRect m_rcNormal;
    QPointer<QSliceBar> m_pSliceBar;
};
