#pragma once

#include "Common/Export.h"
#include "Common/Subscribers.h"
#include "RealPlayCtrl/VideoWindow/IPlayCtrlListener.h"
#include "RealPlayCtrl/VideoWindow/QVideoWindow.h"

#include <QWidget>

#include <bitset>
#include <vector>

class QRealPlayBtns;
class QTimer;

/// The widget in which a page shows video: a grid of up to 64 cells, a button bar that can be laid over one of them,
/// and the listeners that hear what happens there. GUI thread only; create it after `QSystem::InitAmbrel`.
///
/// Operations that share a name with one of `QVideoWindow` are described there. An `int` result is 0 for success.
class AMBREL_EXPORT QVideoPlayDlg : public QWidget
{
    Q_OBJECT

public:
    /// Starts with the configured number of windows. The parent is also the listener context.
    explicit QVideoPlayDlg(QWidget* parent = nullptr, bool bSecondSurface = false, bool bExtraMessage = false);
    ~QVideoPlayDlg() override;

    /// The same as `SetBtnShow`.
    int Init(const int* types, int count);
    /// The grid of cells.
    QVideoWindow* GetVideoWindow() const { return m_pVideoWindow; }
    int UnInit();

    // Listeners are borrowed and called in the order of registration. They may add and remove listeners meanwhile.
    /// -1 for null. A listener that is added twice is called twice.
    int SetListener(IPlayCtrlListener* listener);
    int RemoveListener(IPlayCtrlListener* listener);
    /// Replaces the context that listeners are given.
    void SetParentDlg(void* context);
    int PassRealStreamResult(const char* cameraId, int result);

    // Layout
    /// `PlayError::Unavailable` for a count that has no normal layout.
    int SplitVideoClient(int count);
    int SetWndSplitInfo(const tagSplitInfo* pSplit);
    int GetWndSplitInfo(tagSplitInfo* pSplit) const;
    int GetCurrentSplitNum() const;
    bool IsMultiWindowStatus() const;
    void SetVideoDlgMode(bool bMultiWindow);
    void SetDBClkAutoSwitch(bool enable);
    /// Toggles the one-cell view on the cell.
    int SetWndFullScreen(int cell);
    void SwapWndPos(int nSrcWndNum, int nDesWndNum);
    void Redraw(int cell);
    /// Whether dragging one cell onto another exchanges them.
    void SetCanChangeWnd(bool enable);
    bool GetCanChangeWnd() const;

    // Selection. Without a selected cell the first four answer -1.
    int GetPlayCtrlIdxSelect(int& cell) const;
    int GetPlayCtrlSelWnd(int& cell, quint64& handle, bool bSecond = false) const;
    int GetPlayCtrlSelVideoWidget(int& cell, QWidget*& widget, bool bSecond = false) const;
    /// Mode 0 deselects the selected cell.
    int SwitchMouseSelectedMode(int mode);
    /// If the selection moves, listeners hear a click at (0, 0).
    int SetSelectWnd(long cell);
    /// -1 where there is no cell.
    int GetWndIndexByPoint(int x, int y) const;
    int SelectWndByPoint(int x, int y);

    // Surfaces and geometry
    quint64 GetPlayCtrlHWNDByID(int cell, bool bSecond = false) const;
    QWidget* GetPlayCtrlVideoWidgetByID(int cell, bool bSecond = false) const;
    QWidget* GetExtraMessageInfoWidget(int cell) const;
    bool GetVideoWndRect(int cell, QRect& rect) const;
    bool GetVideoPlayRect(int cell, QRect& rect) const;
    /// The available part of the screen on which the dialog was created.
    QRect GetScreenWndRect() const;

    // What a cell shows
    /// A white message; an empty text clears it. The flag has no meaning.
    void OutPutWndText(long cell, const QString& text, bool = false);
    QString GetOutPutWndText(long cell) const;
    int SetWndScale(int cell, QVideoWindow::Video_Scale_e scale, int width = 0, int height = 0);
    int GetWndScale(int cell, QVideoWindow::Video_Scale_e& scale) const;
    int SwitchScale(int scale);
    void SetWndPixmap(int cell, const QPixmap& pixmap, bool bStretch);
    void SetAllWndPixmap(const QPixmap& pixmap, bool bStretch);
    void SetWndBackgroundColor(int cell, QColor colour);
    void SetWndUpdatesEnabled(int cell, bool enable);
    void SetWndRegionColor(int cell, const QColor& colour);
    void SetWndMonitorMode(int cell, QVideoWindow::Wnd_Monitor_Mode_e mode);
    void SetAllWndMonitorMode(QVideoWindow::Wnd_Monitor_Mode_e mode);
    QVideoWindow::Wnd_Monitor_Mode_e GetWndMonitorMode(int cell) const;
    void SetShowWndMonitorMode(int cell, bool show);
    void ShowWideViewWidget(int cell, bool show);
    void SetCrowdPixmap(int cell, const QImage& image);
    void SetCrowdVisible(int cell, bool show);
    void RefreshCrowd(int cell);
    void CloseCrowd(int cell);
    quint64 GetCrowdHWND(int cell) const;

    // What the pointer does in a cell
    void SetDragDropEnabled(int cell, bool enable);
    void SetExchangeWindowEnable(int cell, bool enable);
    void SetPaintRegionEnable(int cell, bool bEnable, bool bFrame);
    void SetPaintRegionEnable_NOPTZ(int cell, bool bEnable);
    void SetPaintRegionEnable_FISH(int cell, bool bEnable);
    void setDrawLineZoom(int cell, bool bFrame);
    void setDrawLinkLine(int cell, bool bEnable, bool bFrame);
    void setDrawLineFish(int cell, Fisheye_DisplayMode mode);
    void setDrawLineFish(int cell, int subView, bool draw);
    void SetFisheyeSplicePoint(int cell, Fisheye_DisplayMode mode, float point);
    float GetFisheyeSplicePoint(int cell, Fisheye_DisplayMode mode) const;
    void SetWndSpliceMode(int cell, int mode);

    // Instant replay; times are in seconds since 1970
    /// Makes the cell's replay bar cover the configured length up to `time`, and puts its mark there.
    void InitInstantReplayControl(int cell, quint64 time);
    /// The record button is disabled while a replay bar is shown.
    void ShowInstantReplayControl(int cell, bool show);
    void SetInstantReplayTimeCurrent(int cell, quint64 time);
    void SetInstantReplayInfo(int cell, const std::vector<tagInstantReplayInfo>& stretches);

    // The button bar; types are `CellButton::Type`
    /// The buttons from left to right. -1 for more than `CellButton::kMaxShown`.
    int SetBtnShow(const int* types, int count);
    /// Shows the bar over the cell after half a second, or hides it at once.
    int ShowBtnDlg(bool show, int cell);
    /// The title, as plain text.
    int SetBtnDlgText(QString text);
    void SetCheckBtnByID(int type, bool checked);
    /// Unchecks the listed buttons and gives them the state.
    void SetBtnsEnabled(bool enabled, const int* types, int count);
    /// Gives the state to the buttons that are not listed. Without a list the close button is enabled.
    void SetVideoBtnsEnabled(bool enabled, const int* types, int count);
    /// Gives the state to the buttons that are not listed, but enables the rightmost.
    void SetVideoBtnsEnabledWithCloseBtn(bool enabled, const int* types, int count);
    int GetBtnDlgInWndIndex() const;
    bool IsToolBarShow() const;
    /// While false the bar stays as it is, shown or hidden.
    void SetNeedPlayBar(bool need);
    bool GetNeedPlayBar() const;
    /// While false the bar does not appear.
    void SetIsShowBtns(bool show);
    /// Keeps the cell's extra message widget at its bottom edge as the bar comes and goes.
    void SetHasAlarmEventInfo(int cell, bool has);
    /// Tells the listeners that a button was pressed for the selected cell.
    int SetBtnResponse(int type);

    // Accepted for existing callers; they have no effect.
    int SetBtnState(unsigned long cell, const int* states);
    int SetWndProgressPos(long cell, int position);
    int ShowVideoInVideoWnd(long cell, bool show);
    long GetVideoInVideoHwnd(long cell) const;

    // Hit tests, in the coordinates of the cell's surface. An x or y of -1 stands for the last click.
    void SetClickPoint(int x, int y);
    /// Despite its name, the same as `SetClickPoint`.
    void GetMovePoint(int x, int y);
    Fisheye_NewSelWndIdx EnsureSelFishWndIdx(Fisheye_DisplayMode mode, int cell, int x = -1, int y = -1) const;
    /// `layout` is a `Split_Mode`. The main window unless the last click was inside the picture.
    Split_WndIdx EnsureSelSplitWndIdx(int cell, int layout, int x = -1, int y = -1) const;
    /// Reads a drag in a fisheye sub-view. `step` is left alone when the answer is `FishFunc_None`.
    Fisheye_FuncBtnType CheckDirectionFish(int cell, Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx sub, int xPress,
                                           int yPress, int x, int y, int& step, bool anyMode = false) const;
    /// Reads a drag from the reference point in a view of `w` x `h`: to (x, y) in move mode 3, to the current point
    /// in modes 1 and 2. Step 0 means no movement. The speed, the last point and the centre are not used.
    static void CalculateDirectAndStep(int w, int h, int x, int y, PtzFunc::FuncBtnType& dir, int& step, int speed,
                                       int moveMode, int xRef, int yRef, int xCur, int yCur, int xLast, int yLast,
                                       int xCentre, int yCentre, bool anyMode);
    /// The centre, in picture pixels, and the share of the picture's width of a rectangle drawn over a render port.
    /// Writes nothing while the port has no picture.
    void GetRowColumn(int cell, int port, int x1, int y1, int x2, int y2, int& xCentre, int& yCentre,
                      float& widthRatio) const;

signals:
    /// The cell's video should be drawn again; -1 for all cells.
    void sgnRefreshVideo(int nWinNum = -1);
    void sgnShowInstantReplayControl(int nWndId, bool bShow); ///< Never emitted.
    void sgnSeekInstantReplay(int nWndId, uint64_t tBegin, uint64_t tEnd);
    void sgnResumeInstantReplay(int nWndId);
    void sgnPauseInstantReplay(int nWndId);
    void sgnCloseInstantReplay(int nWndId);
    void sgnWndSizeChange(int nWndId);
    void sgnOnMouseWheel(int nWndNum, int nDelta);
    void sgnScreenFoucsChanged(int nOldIndex, int nNewIndex);
    void sgnScreenStateChange(bool); ///< Never emitted.
    void sgnScreenFoucsChanged();    ///< Never emitted.
    void sgnClick(int nWndNum);      ///< Never emitted.
    void sgnRClick(int nWndNum);     ///< Never emitted.
    void sgnDBClick(int nWndNum);    ///< Never emitted.
    void sgnEnterEvent(int nWndNum);
    /// Moving from a cell onto its own button bar is not leaving it.
    void sgnLeaveEvent(int nWndNum);
    void sgnWndReSize(int nWinNum);                         ///< Never emitted.
    void sgnChangeWndOrder(int nSrcWndNum, int nDesWndNum); ///< Never emitted.
    /// Connect directly: the data does not outlive the emission.
    void sgnAcceptDropEvent(void* pData, void* pSource);
    /// After a click, with x above the low 16 bits and y in them, and with 0 after a button that has a state.
    /// Only while there is a listener context.
    void sgnCheckSelVideoWindow(long nWndNum, long point);
    /// The two cells are about to change places.
    void sgnExchangeVideoWindow(long nSrcWndNum, long nDesWndNum);
    void sgnKeyPressed(QKeyEvent* event);
    void sgnDevCfgPress(int x, int y);
    void sgnDevCfgMove(int xStart, int yStart, int xStop, int yStop);
    void sgnDevCfgRelease();
    void sgnDevCfgSelected(int xStart, int yStart, int xStop, int yStop);

public slots:
    void OnRangeSelect(int nId, int xStart, int yStart, int xStop, int yStop);
    void OnMoveMouse(int nId, int xStart, int yStart, int xStop, int yStop);
    void OnJustMoveMouse(int nId, int xStart, int yStart, int xStop, int yStop);
    void OnSeekInstantReplay(int nWndId, uint64_t tBegin, uint64_t tEnd);
    void OnResumeInstatntReplay(int nWndId);
    void OnPauseInstantReplay(int nWndId);
    void OnCloseInstantReplay(int nWndId);
    void OnMousePressEvent(int nWndId, int x, int y);
    void OnMouseReleaseEvent(int nWndId);

private slots:
    void OnRefreshTimer();
    void OnTimeOut();
    void OnClick(int nWndNum, int x, int y);
    void OnRClick(int nWndNum, int x, int y);
    void OnDBClick(int nWndNum, int x, int y);
    void OnChangeWndOrder(int nSrcWndNum, int nDesWndNum);
    void OnAcceptDropEvent(void* pData, void* pSource);
    void OnLeaveEvent(int nWndIndex);

public slots:
    void OnResponseMouseWheel(int nWndNum, int nDelta);
    void OnWndReSize(int nWndNum);

protected:
    /// Consumes every key, Alt+F4 included.
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    /// Exchanges two cells as a drop of one on the other does.
    virtual int OnWndSwitched(int nSrcWndNum, int nDesWndNum);

private:
    void ConnectGrid();
    template <typename Call, typename... Arguments>
    void Notify(Call call, Arguments... arguments);
    void RefreshAllLater();
    void MoveBarTo(int cell);
    void AnchorAlarmInfo(int cell);
    QSize PictureExtent(int cell) const;
    QPoint PointOrLastClick(int x, int y) const;

    QVideoWindow* m_pVideoWindow;
    QRealPlayBtns* m_pBar;
    QTimer* m_pBarTimer;
    Common::Subscribers<IPlayCtrlListener*> m_listeners;
    void* m_pContext;
    QRect m_rcScreen;
    QPoint m_ptClick;
    std::bitset<kGridCellCount> m_hasAlarmInfo;
    int m_nBarCell = 0;
    int m_nPendingRefresh = -1;
    bool m_bCanChangeWnd = true;
    bool m_bShowBar = true;
};
