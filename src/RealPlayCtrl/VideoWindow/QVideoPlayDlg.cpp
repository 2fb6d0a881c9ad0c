/*
 * Joins a grid of video cells, one button bar shared by the cells, and the listeners of both.
 * Input from the grid arrives as signals wired in ConnectGrid and is passed on twice, to the
 * registered listeners and mostly also as a signal of this widget; calls from the program go down
 * to the grid or the bar, many of them unchanged. Bar clicks act on the selected cell, so a cell
 * is selected before its click is reported. Two delays shape the flow: the bar appears some time
 * after it is asked for, and repaint requests follow a move, show or resize a little later. The
 * last click is remembered here for the hit tests at the end.
 */
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"

#include "Common/ModuleManager.h"
#include "Common/ResultCodes.h"
#include "KWX/Render.h"
#include "RealPlayCtrl/VideoWindow/private/HitTests.h"
#include "RealPlayCtrl/VideoWindow/private/QRealPlayBtns.h"
#include "RealPlayCtrl/VideoWindow/private/QSinglePlayMnger.h"
#include "SplitLayout/SplitPresets.h"
#include "System/qsystem.h"

#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr int kBarDelayMs = 500;
constexpr int kRefreshDelayMs = 100;
constexpr int kAllCells = -1;
constexpr int kNoCell = -1;
// Either coordinate with this value makes a hit test use the remembered click.
constexpr int kLastClick = -1;

// A null pointer or a count below 1 gives an empty list, so callers may pass no types at all.
QRealPlayBtns::Types TypeList(const int* types, int count)
{
    return types && count > 0 ? QRealPlayBtns::Types(types, types + count) : QRealPlayBtns::Types();
}

// Picks out the buttons whose click makes SetBtnResponse emit `sgnCheckSelVideoWindow` as well as
// tell the listeners.
bool HasState(int buttonType)
{
    using namespace CellButton;
    constexpr int kSwitches[] = {LocalRecord, Audio, ZoomIn, InstantReplay, Talk};
    return std::find(std::begin(kSwitches), std::end(kSwitches), buttonType) != std::end(kSwitches);
}

// Puts x above the low 16 bits and y into them: (3, 5) gives 0x30005. It multiplies instead of
// shifting so that a negative x is well defined, and masks y so that its sign bits cannot
// overwrite x: (-1, 5) gives -65536 | 5 = -65531.
long PackPoint(int x, int y)
{
    return x * 0x10000L | (y & 0xFFFF);
}

} // namespace

// The parent doubles as the first listener context. Without a parent the context is null, and
// `sgnCheckSelVideoWindow` stays silent until SetParentDlg gives one.
QVideoPlayDlg::QVideoPlayDlg(QWidget* parent, bool bSecondSurface, bool bExtraMessage)
    : QWidget(parent)
    , m_pVideoWindow(new QVideoWindow(this, QSystem::GetInstance()->m_SystemSetting.m_iDefaultRealWnd, bSecondSurface,
                                      bExtraMessage))
    , m_pBar(new QRealPlayBtns(this))
    , m_pBarTimer(new QTimer(this))
    , m_pContext(parent)
    , m_rcScreen(screen()->availableGeometry())
{
    m_pBarTimer->setSingleShot(true);
    connect(m_pBarTimer, &QTimer::timeout, this, &QVideoPlayDlg::OnTimeOut);
    connect(m_pBar, &QRealPlayBtns::sgnLeaveEvent, this, &QVideoPlayDlg::OnLeaveEvent);
    // The bar names the cell it stands over, but SetBtnResponse reports the selected one, so the
    // selection has to move first. Listeners therefore hear OnClick for a newly selected cell
    // before they hear OnBtnClick.
    connect(m_pBar, &QRealPlayBtns::sgnBtnClicked, this, [this](int type, int cell) {
        // A bar left over a cell that cannot be selected must not act on another camera.
        SetSelectWnd(cell);
        if (m_pVideoWindow->GetSelWndIndex() == cell)
            SetBtnResponse(type);
    });
    ConnectGrid();
}

QVideoPlayDlg::~QVideoPlayDlg()
{
    // The children outlive this part of the object, and a closing window still sends them leave events.
    m_pBar->disconnect(this);
    m_pVideoWindow->disconnect(this);
}

// The first three signals are relayed as they are; the others end in a handler here that adds
// listener calls, checks or a delay. Each handler's parameters must stay compatible with its
// signal.
void QVideoPlayDlg::ConnectGrid()
{
    const QVideoWindow* grid = m_pVideoWindow;
    connect(grid, &QVideoWindow::sgnScreenFoucsChanged, this,
            qOverload<int, int>(&QVideoPlayDlg::sgnScreenFoucsChanged));
    connect(grid, &QVideoWindow::sgnEnterEvent, this, &QVideoPlayDlg::sgnEnterEvent);
    connect(grid, &QVideoWindow::sgnWndSizeChange, this, &QVideoPlayDlg::sgnWndSizeChange);
    connect(grid, &QVideoWindow::sgnOnMouseWheel, this, &QVideoPlayDlg::OnResponseMouseWheel);
    connect(grid, &QVideoWindow::sgnClick, this, &QVideoPlayDlg::OnClick);
    connect(grid, &QVideoWindow::sgnRClick, this, &QVideoPlayDlg::OnRClick);
    connect(grid, &QVideoWindow::sgnDBClick, this, &QVideoPlayDlg::OnDBClick);
    connect(grid, &QVideoWindow::sgnLeaveEvent, this, &QVideoPlayDlg::OnLeaveEvent);
    connect(grid, &QVideoWindow::sgnWndReSize, this, &QVideoPlayDlg::OnWndReSize);
    connect(grid, &QVideoWindow::sgnChangeWndOrder, this, &QVideoPlayDlg::OnChangeWndOrder);
    connect(grid, &QVideoWindow::sgnAcceptDropEvent, this, &QVideoPlayDlg::OnAcceptDropEvent);
    connect(grid, &QVideoWindow::sgnRangeSelect, this, &QVideoPlayDlg::OnRangeSelect);
    connect(grid, &QVideoWindow::sgnMouseMove, this, &QVideoPlayDlg::OnMoveMouse);
    connect(grid, &QVideoWindow::sgnMouseJustMove, this, &QVideoPlayDlg::OnJustMoveMouse);
    connect(grid, &QVideoWindow::sgnMousePressEvent, this, &QVideoPlayDlg::OnMousePressEvent);
    connect(grid, &QVideoWindow::sgnMouseReleaseEvent, this, &QVideoPlayDlg::OnMouseReleaseEvent);
    connect(grid, &QVideoWindow::sgnSeekInstantReplay, this, &QVideoPlayDlg::OnSeekInstantReplay);
    connect(grid, &QVideoWindow::sgnResumeInstantReplay, this, &QVideoPlayDlg::OnResumeInstatntReplay);
    connect(grid, &QVideoWindow::sgnPauseInstantReplay, this, &QVideoPlayDlg::OnPauseInstantReplay);
    connect(grid, &QVideoWindow::sgnCloseInstantReplay, this, &QVideoPlayDlg::OnCloseInstantReplay);
}

int QVideoPlayDlg::Init(const int* types, int count)
{
    return SetBtnShow(types, count);
}

int QVideoPlayDlg::UnInit()
{
    return ResultCode::Ok;
}

// Listeners

template <typename Call, typename... Arguments>
void QVideoPlayDlg::Notify(Call call, Arguments... arguments)
{
    // The arguments are taken by value and passed on as copies, never moved, because the same set
    // serves one listener after another.
    m_listeners.CallEach([&](IPlayCtrlListener* listener) { (listener->*call)(arguments...); });
}

// Adds to the listeners already registered and does not replace them. A null pointer is refused
// here because Notify calls through the stored pointers without a test.
int QVideoPlayDlg::SetListener(IPlayCtrlListener* listener)
{
    if (!listener)
        return ResultCode::Failed;
    m_listeners.Append(listener);
    return ResultCode::Ok;
}

int QVideoPlayDlg::RemoveListener(IPlayCtrlListener* listener)
{
    m_listeners.Remove(listener);
    return ResultCode::Ok;
}

// Changes only the pointer handed to listeners, not the widget's parent. Null also stops
// `sgnCheckSelVideoWindow`.
void QVideoPlayDlg::SetParentDlg(void* context)
{
    m_pContext = context;
}

int QVideoPlayDlg::PassRealStreamResult(const char* cameraId, int result)
{
    Notify(&IPlayCtrlListener::OnRealStreamResult, cameraId, result);
    return ResultCode::Ok;
}

// The point is remembered only when x is less than the picture's width: with a picture 640 wide, x
// = 639 is kept and x = 640 leaves the earlier click in place. Listeners are told in both cases.
void QVideoPlayDlg::OnClick(int nWndNum, int x, int y)
{
    QRect picture;
    GetVideoPlayRect(nWndNum, picture);
    if (x < picture.width())
        SetClickPoint(x, y);

    // Comes after the point is stored, so that a listener which runs a hit test with -1 already
    // gets this click.
    Notify(&IPlayCtrlListener::OnClick, nWndNum, x, y, m_pContext);
    if (m_pContext)
        emit sgnCheckSelVideoWindow(nWndNum, PackPoint(x, y));
}

void QVideoPlayDlg::OnRClick(int nWndNum, int x, int y)
{
    Notify(&IPlayCtrlListener::OnRClick, nWndNum, x, y, m_pContext);
}

void QVideoPlayDlg::OnDBClick(int nWndNum, int x, int y)
{
    Notify(&IPlayCtrlListener::OnDBClick, nWndNum, x, y, m_pContext);
}

// The listeners learn the cell and the context, while the signal carries the corners alone. The
// same holds for the move, press and release handlers below.
void QVideoPlayDlg::OnRangeSelect(int nId, int xStart, int yStart, int xStop, int yStop)
{
    Notify(&IPlayCtrlListener::OnMouseSelected, nId, xStart, yStart, xStop, yStop, m_pContext);
    emit sgnDevCfgSelected(xStart, yStart, xStop, yStop);
}

void QVideoPlayDlg::OnMoveMouse(int nId, int xStart, int yStart, int xStop, int yStop)
{
    Notify(&IPlayCtrlListener::OnMouseMove, nId, xStart, yStart, xStop, yStop, m_pContext);
    emit sgnDevCfgMove(xStart, yStart, xStop, yStop);
}

void QVideoPlayDlg::OnJustMoveMouse(int nId, int xStart, int yStart, int xStop, int yStop)
{
    Notify(&IPlayCtrlListener::OnMouseJustMove, nId, xStart, yStart, xStop, yStop, m_pContext);
}

void QVideoPlayDlg::OnMousePressEvent(int nWndId, int x, int y)
{
    Notify(&IPlayCtrlListener::OnMousePressed, nWndId, x, y, m_pContext);
    emit sgnDevCfgPress(x, y);
}

void QVideoPlayDlg::OnMouseReleaseEvent(int nWndId)
{
    Notify(&IPlayCtrlListener::OnMouseReleased, nWndId, m_pContext);
    emit sgnDevCfgRelease();
}

void QVideoPlayDlg::OnAcceptDropEvent(void* pData, void* pSource)
{
    Notify(&IPlayCtrlListener::OnAcceptDropEvent, pData, pSource);
    emit sgnAcceptDropEvent(pData, pSource);
}

// With 4 cells shown, an exchange of 1 and 4 is dropped because the larger index must be below 4.
// Otherwise the signal and the listeners come first, while both cells are still in their old
// places.
void QVideoPlayDlg::OnChangeWndOrder(int nSrcWndNum, int nDesWndNum)
{
    // The layout may have shrunk during the drag; listeners must not hear of an exchange that cannot happen.
    if (!m_bCanChangeWnd || std::max(nSrcWndNum, nDesWndNum) >= GetCurrentSplitNum())
        return;
    emit sgnExchangeVideoWindow(nSrcWndNum, nDesWndNum);
    Notify(&IPlayCtrlListener::OnWndSwitched, nSrcWndNum, nDesWndNum);
    // The cells change places only now; the two refresh signals must follow, since they ask for a
    // repaint of the new arrangement.
    SwapWndPos(nSrcWndNum, nDesWndNum);
    emit sgnRefreshVideo(nSrcWndNum);
    emit sgnRefreshVideo(nDesWndNum);
}

// Lets the program take the same path as a drag. The result is Ok even when the exchange was
// refused.
int QVideoPlayDlg::OnWndSwitched(int nSrcWndNum, int nDesWndNum)
{
    OnChangeWndOrder(nSrcWndNum, nDesWndNum);
    return ResultCode::Ok;
}

void QVideoPlayDlg::OnResponseMouseWheel(int nWndNum, int nDelta)
{
    emit sgnOnMouseWheel(nWndNum, nDelta);
}

// The grid and the bar both report here. A pointer that went from the video onto the bar is still
// inside the cell, so the real cursor position decides and not the event. The test is strict: in a
// cell 100 wide starting at 0, x = 98 is inside and the edge x = 99 counts as left.
void QVideoPlayDlg::OnLeaveEvent(int nWndIndex)
{
    QRect rect;
    GetVideoWndRect(nWndIndex, rect);
    if (!rect.contains(m_pVideoWindow->mapFromGlobal(QCursor::pos()), true))
        emit sgnLeaveEvent(nWndIndex);
}

// Events

void QVideoPlayDlg::keyPressEvent(QKeyEvent* event)
{
    // The base class is not called, so the key counts as handled and does not travel on to the
    // parent unless a receiver ignores the event.
    emit sgnKeyPressed(event);
}

void QVideoPlayDlg::moveEvent(QMoveEvent*)
{
    RefreshAllLater();
}

void QVideoPlayDlg::resizeEvent(QResizeEvent*)
{
    m_pVideoWindow->setGeometry(rect());
}

void QVideoPlayDlg::showEvent(QShowEvent*)
{
    RefreshAllLater();
}

// Signals at once, unlike move and show, which wait for the delay.
void QVideoPlayDlg::hideEvent(QHideEvent*)
{
    emit sgnRefreshVideo(kAllCells);
}

// Every call starts a shot of its own, so a series of moves ends in as many signals, each for all
// cells. Passing `this` as the context drops a pending shot when the widget is destroyed.
void QVideoPlayDlg::RefreshAllLater()
{
    QTimer::singleShot(kRefreshDelayMs, this, [this] { emit sgnRefreshVideo(kAllCells); });
}

// A cell of -1 stands for the whole grid. The bar is placed by coordinates and does not follow by
// itself, so a visible one is moved to the selected cell at once, ahead of the delayed refresh.
void QVideoPlayDlg::OnWndReSize(int nWndNum)
{
    if (nWndNum == kAllCells && IsToolBarShow())
        MoveBarTo(m_pVideoWindow->GetSelWndIndex());
    m_nPendingRefresh = nWndNum;
    QTimer::singleShot(kRefreshDelayMs, this, &QVideoPlayDlg::OnRefreshTimer);
}

// There is one pending cell but a shot for every resize. If cells 2 and 5 resize within the delay,
// the first shot signals 5 and resets the value to -1, and the second then signals all cells,
// which covers cell 2.
void QVideoPlayDlg::OnRefreshTimer()
{
    emit sgnRefreshVideo(std::exchange(m_nPendingRefresh, kAllCells));
}

// Layout

int QVideoPlayDlg::SplitVideoClient(int count)
{
    // Only counts with a normal preset are passed on; for others the layout stays as it is.
    if (!SplitLayout::NormalEntry(count))
        return PlayError::Unavailable;
    m_pVideoWindow->ChangeVideoWndNum(count);
    return ResultCode::Ok;
}

int QVideoPlayDlg::SetWndSplitInfo(const tagSplitInfo* pSplit)
{
    m_pVideoWindow->SetWndSplitInfo(pSplit);
    return ResultCode::Ok;
}

int QVideoPlayDlg::GetWndSplitInfo(tagSplitInfo* pSplit) const
{
    m_pVideoWindow->GetWndSplitInfo(pSplit);
    return ResultCode::Ok;
}

int QVideoPlayDlg::GetCurrentSplitNum() const
{
    return m_pVideoWindow->GetShowWindowNum();
}

bool QVideoPlayDlg::IsMultiWindowStatus() const
{
    return m_pVideoWindow->IsMultiWindowStatus();
}

void QVideoPlayDlg::SetVideoDlgMode(bool bMultiWindow)
{
    m_pVideoWindow->SetVideoWindowMode(bMultiWindow);
}

void QVideoPlayDlg::SetDBClkAutoSwitch(bool enable)
{
    m_pVideoWindow->SetDBClkAutoSwitch(enable);
}

int QVideoPlayDlg::SetWndFullScreen(int cell)
{
    m_pVideoWindow->SetWndFullSreen(cell);
    return ResultCode::Ok;
}

void QVideoPlayDlg::SwapWndPos(int nSrcWndNum, int nDesWndNum)
{
    m_pVideoWindow->SwapWndPos(nSrcWndNum, nDesWndNum);
}

void QVideoPlayDlg::Redraw(int cell)
{
    m_pVideoWindow->Redraw(cell);
}

void QVideoPlayDlg::SetCanChangeWnd(bool enable)
{
    m_bCanChangeWnd = enable;
}

bool QVideoPlayDlg::GetCanChangeWnd() const
{
    return m_bCanChangeWnd;
}

// Selection

int QVideoPlayDlg::GetPlayCtrlIdxSelect(int& cell) const
{
    // Written in either case: on failure the caller's variable holds a negative index.
    cell = m_pVideoWindow->GetSelWndIndex();
    return cell < 0 ? ResultCode::Failed : ResultCode::Ok;
}

// The handle is written only when a cell is selected; otherwise the caller's value stays.
// GetPlayCtrlSelVideoWidget treats its widget the same way.
int QVideoPlayDlg::GetPlayCtrlSelWnd(int& cell, quint64& handle, bool bSecond) const
{
    const int result = GetPlayCtrlIdxSelect(cell);
    if (result == ResultCode::Ok)
        handle = GetPlayCtrlHWNDByID(cell, bSecond);
    return result;
}

int QVideoPlayDlg::GetPlayCtrlSelVideoWidget(int& cell, QWidget*& widget, bool bSecond) const
{
    const int result = GetPlayCtrlIdxSelect(cell);
    if (result == ResultCode::Ok)
        widget = GetPlayCtrlVideoWidgetByID(cell, bSecond);
    return result;
}

int QVideoPlayDlg::SwitchMouseSelectedMode(int mode)
{
    int cell = kNoCell;
    const int result = GetPlayCtrlIdxSelect(cell);
    m_pVideoWindow->SetSelectRangeEnable(cell, mode != 0);
    return result;
}

// A cell outside the grid or one already selected gives Ok without any call to the listeners, so
// setting the same cell again cannot loop through a listener that selects in OnClick.
int QVideoPlayDlg::SetSelectWnd(long cell)
{
    if (!IsGridCell(cell) || cell == m_pVideoWindow->GetSelWndIndex())
        return ResultCode::Ok;

    // The range check above has to come before this narrowing from `long`.
    const int index = static_cast<int>(cell);
    m_pVideoWindow->SetSelectRangeEnable(index, true);
    // The grid can decline the cell, so the selection is read back before anyone is told. The
    // listeners are called directly and not through OnClick, which would overwrite the remembered
    // click with (0, 0).
    if (m_pVideoWindow->GetSelWndIndex() == index)
        Notify(&IPlayCtrlListener::OnClick, index, 0, 0, m_pContext);
    return ResultCode::Ok;
}

// Coordinates are those of the grid, which fills this widget from its top-left corner. Cells
// beyond the current layout are not searched, and a point in no cell gives -1.
int QVideoPlayDlg::GetWndIndexByPoint(int x, int y) const
{
    const auto holdsPoint = [&](int cell) {
        QRect rect;
        return GetVideoWndRect(cell, rect) && rect.contains(x, y);
    };

    // Cells can overlap, and in the one-cell view the selected one covers the others.
    if (const int selected = m_pVideoWindow->GetSelWndIndex(); holdsPoint(selected))
        return selected;
    for (int cell = 0; cell < GetCurrentSplitNum(); ++cell) {
        if (holdsPoint(cell))
            return cell;
    }
    return kNoCell;
}

// Unlike SetSelectWnd, this sends no OnClick of its own and does not skip a cell that is already
// selected.
int QVideoPlayDlg::SelectWndByPoint(int x, int y)
{
    const int cell = GetWndIndexByPoint(x, y);
    if (cell == kNoCell)
        return ResultCode::Failed;
    m_pVideoWindow->SetSelectRangeEnable(cell, true);
    return ResultCode::Ok;
}

// Cells

quint64 QVideoPlayDlg::GetPlayCtrlHWNDByID(int cell, bool bSecond) const
{
    return m_pVideoWindow->GetHWND(cell, bSecond);
}

QWidget* QVideoPlayDlg::GetPlayCtrlVideoWidgetByID(int cell, bool bSecond) const
{
    return m_pVideoWindow->GetVideoWidget(cell, bSecond);
}

QWidget* QVideoPlayDlg::GetExtraMessageInfoWidget(int cell) const
{
    return m_pVideoWindow->GetExtraMessageInfoWidget(cell);
}

bool QVideoPlayDlg::GetVideoWndRect(int cell, QRect& rect) const
{
    return m_pVideoWindow->GetVideoWndRect(cell, rect);
}

bool QVideoPlayDlg::GetVideoPlayRect(int cell, QRect& rect) const
{
    return m_pVideoWindow->GetVideoPlayRect(cell, rect);
}

// Measured once in the constructor, so it keeps describing that screen after the window moves to
// another.
QRect QVideoPlayDlg::GetScreenWndRect() const
{
    return m_rcScreen;
}

// Text for a cell outside the grid is dropped. The last parameter has no effect.
void QVideoPlayDlg::OutPutWndText(long cell, const QString& text, bool)
{
    if (IsGridCell(cell))
        m_pVideoWindow->SetMsgOfVideoWnd(static_cast<int>(cell), text, Qt::white);
}

QString QVideoPlayDlg::GetOutPutWndText(long cell) const
{
    return IsGridCell(cell) ? m_pVideoWindow->GetMsgOfVideoWnd(static_cast<int>(cell)) : QString();
}

int QVideoPlayDlg::SetWndScale(int cell, QVideoWindow::Video_Scale_e scale, int width, int height)
{
    m_pVideoWindow->SetWndScale(cell, scale, width, height);
    return ResultCode::Ok;
}

int QVideoPlayDlg::GetWndScale(int cell, QVideoWindow::Video_Scale_e& scale) const
{
    m_pVideoWindow->GetWndScale(cell, scale);
    return ResultCode::Ok;
}

// The number is cast without a check, so it must be a value of `Video_Scale_e`.
int QVideoPlayDlg::SwitchScale(int scale)
{
    m_pVideoWindow->SwitchScale(static_cast<QVideoWindow::Video_Scale_e>(scale));
    return ResultCode::Ok;
}

void QVideoPlayDlg::SetWndPixmap(int cell, const QPixmap& pixmap, bool bStretch)
{
    m_pVideoWindow->SetWndPixmap(cell, pixmap, bStretch);
}

void QVideoPlayDlg::SetAllWndPixmap(const QPixmap& pixmap, bool bStretch)
{
    m_pVideoWindow->SetAllWndPixmap(pixmap, bStretch);
}

void QVideoPlayDlg::SetWndBackgroundColor(int cell, QColor colour)
{
    m_pVideoWindow->SetWndBackgroundColor(cell, colour);
}

void QVideoPlayDlg::SetWndUpdatesEnabled(int cell, bool enable)
{
    m_pVideoWindow->SetWndUpdatesEnabled(cell, enable);
}

void QVideoPlayDlg::SetWndRegionColor(int cell, const QColor& colour)
{
    m_pVideoWindow->SetWndRegionColor(cell, colour);
}

void QVideoPlayDlg::SetWndMonitorMode(int cell, QVideoWindow::Wnd_Monitor_Mode_e mode)
{
    m_pVideoWindow->SetWndMonitorMode(cell, mode);
}

void QVideoPlayDlg::SetAllWndMonitorMode(QVideoWindow::Wnd_Monitor_Mode_e mode)
{
    m_pVideoWindow->SetAllWndMonitorMode(mode);
}

QVideoWindow::Wnd_Monitor_Mode_e QVideoPlayDlg::GetWndMonitorMode(int cell) const
{
    return m_pVideoWindow->GetWndMonitorMode(cell);
}

void QVideoPlayDlg::SetShowWndMonitorMode(int cell, bool show)
{
    m_pVideoWindow->SetShowWndMonitorMode(cell, show);
}

void QVideoPlayDlg::ShowWideViewWidget(int cell, bool show)
{
    m_pVideoWindow->ShowWideViewWidget(cell, show);
}

void QVideoPlayDlg::SetCrowdPixmap(int cell, const QImage& image)
{
    m_pVideoWindow->SetCrowdPixmap(cell, image);
}

void QVideoPlayDlg::SetCrowdVisible(int cell, bool show)
{
    m_pVideoWindow->SetCrowdVisible(cell, show);
}

void QVideoPlayDlg::RefreshCrowd(int cell)
{
    m_pVideoWindow->RefreshCrowd(cell);
}

void QVideoPlayDlg::CloseCrowd(int cell)
{
    m_pVideoWindow->CloseCrowd(cell);
}

quint64 QVideoPlayDlg::GetCrowdHWND(int cell) const
{
    return m_pVideoWindow->GetCrowdHWND(cell);
}

void QVideoPlayDlg::SetDragDropEnabled(int cell, bool enable)
{
    m_pVideoWindow->SetDragDropEnabled(cell, enable);
}

void QVideoPlayDlg::SetExchangeWindowEnable(int cell, bool enable)
{
    m_pVideoWindow->SetExchangeWindowEnable(cell, enable);
}

void QVideoPlayDlg::SetPaintRegionEnable(int cell, bool bEnable, bool bFrame)
{
    m_pVideoWindow->SetPaintRegionEnable(cell, bEnable, bFrame);
}

void QVideoPlayDlg::SetPaintRegionEnable_NOPTZ(int cell, bool bEnable)
{
    m_pVideoWindow->SetPaintRegionEnable_NOPTZ(cell, bEnable);
}

void QVideoPlayDlg::SetPaintRegionEnable_FISH(int cell, bool bEnable)
{
    m_pVideoWindow->SetPaintRegionEnable_FISH(cell, bEnable);
}

void QVideoPlayDlg::setDrawLineZoom(int cell, bool bFrame)
{
    m_pVideoWindow->setDrawLineZoom(cell, bFrame);
}

void QVideoPlayDlg::setDrawLinkLine(int cell, bool bEnable, bool bFrame)
{
    m_pVideoWindow->setDrawLinkLine(cell, bEnable, bFrame);
}

void QVideoPlayDlg::setDrawLineFish(int cell, Fisheye_DisplayMode mode)
{
    m_pVideoWindow->setDrawLineFish(cell, mode);
}

void QVideoPlayDlg::setDrawLineFish(int cell, int subView, bool draw)
{
    m_pVideoWindow->setDrawLineFish(cell, subView, draw);
}

void QVideoPlayDlg::SetFisheyeSplicePoint(int cell, Fisheye_DisplayMode mode, float point)
{
    m_pVideoWindow->SetFisheyeSplicePoint(cell, mode, point);
}

float QVideoPlayDlg::GetFisheyeSplicePoint(int cell, Fisheye_DisplayMode mode) const
{
    return m_pVideoWindow->GetFisheyeSplicePoint(cell, mode);
}

void QVideoPlayDlg::SetWndSpliceMode(int cell, int mode)
{
    m_pVideoWindow->SetWndSpliceMode(cell, mode);
}

// Instant replay

void QVideoPlayDlg::InitInstantReplayControl(int cell, quint64 time)
{
    // Start and current time get the same value, so the control opens at the beginning of its
    // stretch; the length comes from the system settings.
    m_pVideoWindow->SetTimeInstant(cell, time);
    m_pVideoWindow->SetTimeCurrent(cell, time);
    m_pVideoWindow->SetTimeTotal(cell, QSystem::GetInstance()->m_SystemSetting.m_iInstantReplayTime);
}

// The bar is shared, so its local-record button is disabled while the control is shown and enabled
// when it is hidden, whichever cell the bar stands over.
void QVideoPlayDlg::ShowInstantReplayControl(int cell, bool show)
{
    m_pVideoWindow->ShowInstantReplayControl(cell, show);
    m_pBar->SetBtnsEnabled(!show, {CellButton::LocalRecord});
}

void QVideoPlayDlg::SetInstantReplayTimeCurrent(int cell, quint64 time)
{
    m_pVideoWindow->SetTimeCurrent(cell, time);
}

void QVideoPlayDlg::SetInstantReplayInfo(int cell, const std::vector<tagInstantReplayInfo>& stretches)
{
    m_pVideoWindow->SetInstantReplayInfo(cell, stretches);
}

// The cell is selected before the signal goes out, so that a receiver working on the selected cell
// meets the one whose replay control was used. Resume, pause and close keep the same order.
void QVideoPlayDlg::OnSeekInstantReplay(int nWndId, uint64_t tBegin, uint64_t tEnd)
{
    m_pVideoWindow->SetSelectRangeEnable(nWndId, true);
    emit sgnSeekInstantReplay(nWndId, tBegin, tEnd);
}

void QVideoPlayDlg::OnResumeInstatntReplay(int nWndId)
{
    m_pVideoWindow->SetSelectRangeEnable(nWndId, true);
    emit sgnResumeInstantReplay(nWndId);
}

void QVideoPlayDlg::OnPauseInstantReplay(int nWndId)
{
    m_pVideoWindow->SetSelectRangeEnable(nWndId, true);
    emit sgnPauseInstantReplay(nWndId);
}

void QVideoPlayDlg::OnCloseInstantReplay(int nWndId)
{
    m_pVideoWindow->SetSelectRangeEnable(nWndId, true);
    emit sgnCloseInstantReplay(nWndId);
}

// The button bar

int QVideoPlayDlg::SetBtnShow(const int* types, int count)
{
    // From 0 to 17 types are accepted; a count outside that leaves the bar as it is. A null list
    // with a valid count shows no buttons and is still Ok.
    if (count < 0 || count > CellButton::kMaxShown)
        return ResultCode::Failed;
    m_pBar->SetBtnShow(TypeList(types, count));
    return ResultCode::Ok;
}

// Showing waits 500 ms and hiding is immediate. A new request restarts the single timer and
// replaces the cell, so a pointer that sweeps over cells 1, 2 and 3 brings up the bar once, over
// 3. Hiding must stop the timer, or a pending request would bring the bar back.
int QVideoPlayDlg::ShowBtnDlg(bool show, int cell)
{
    m_nBarCell = cell;
    if (show) {
        m_pBarTimer->start(kBarDelayMs);
    } else {
        m_pBarTimer->stop();
        AnchorAlarmInfo(cell);
        m_pBar->HideBtns();
    }
    return ResultCode::Ok;
}

// The switch is read when the delay ends, so turning the bar off in the meantime still prevents it
// from appearing. The position is updated either way.
void QVideoPlayDlg::OnTimeOut()
{
    MoveBarTo(m_nBarCell);
    if (m_bShowBar) {
        AnchorAlarmInfo(m_nBarCell);
        m_pBar->ShowBtns();
    }
}

// The cell goes along with its place and width because the bar's click and leave signals name the
// cell they belong to.
void QVideoPlayDlg::MoveBarTo(int cell)
{
    QRect rect;
    GetVideoWndRect(cell, rect);
    m_pBar->MoveToWnd(rect.topLeft(), rect.width(), cell);
}

// Moves the info widget to the left edge, with its top one message height above the cell's bottom:
// in a cell 480 high, y is 480 less `kExtraMessageHeight`. Cells without a widget or without the
// alarm flag are left alone.
void QVideoPlayDlg::AnchorAlarmInfo(int cell)
{
    if (QWidget* info = GetExtraMessageInfoWidget(cell); info && m_hasAlarmInfo[cell])
        info->move(0, m_pVideoWindow->GetSinglePlayWinHeight(cell) - QSinglePlayMnger::kExtraMessageHeight);
}

int QVideoPlayDlg::SetBtnDlgText(QString text)
{
    m_pBar->SetBtnDlgText(text);
    return ResultCode::Ok;
}

void QVideoPlayDlg::SetCheckBtnByID(int type, bool checked)
{
    m_pBar->SetCheckBtnByID(type, checked);
}

void QVideoPlayDlg::SetBtnsEnabled(bool enabled, const int* types, int count)
{
    m_pBar->SetBtnsEnabled(enabled, TypeList(types, count));
}

void QVideoPlayDlg::SetVideoBtnsEnabled(bool enabled, const int* types, int count)
{
    m_pBar->SetVideoBtnsEnabled(enabled, TypeList(types, count));
}

void QVideoPlayDlg::SetVideoBtnsEnabledWithCloseBtn(bool enabled, const int* types, int count)
{
    m_pBar->SetVideoBtnsEnabledWithCloseBtn(enabled, TypeList(types, count));
}

int QVideoPlayDlg::GetBtnDlgInWndIndex() const
{
    return m_pBar->GetInWndIndex();
}

void QVideoPlayDlg::SetNeedPlayBar(bool need)
{
    m_pBar->SetNeedPlayBar(need);
}

bool QVideoPlayDlg::GetNeedPlayBar() const
{
    return m_pBar->GetNeedPlayBar();
}

bool QVideoPlayDlg::IsToolBarShow() const
{
    // Asks whether the bar itself was hidden, so it can be true while the whole window is not on
    // screen.
    return !m_pBar->isHidden();
}

// Read by OnTimeOut only; a bar that is already visible stays until ShowBtnDlg hides it.
void QVideoPlayDlg::SetIsShowBtns(bool show)
{
    m_bShowBar = show;
}

// The check guards the index into the flags. Setting a flag moves nothing by itself; the info
// widget is placed the next time the bar is shown or hidden.
void QVideoPlayDlg::SetHasAlarmEventInfo(int cell, bool has)
{
    if (IsGridCell(cell))
        m_hasAlarmInfo[cell] = has;
}

// Reports the button for the selected cell, whatever cell the bar stands over. With no selection
// nobody is told, and the result is still Ok.
int QVideoPlayDlg::SetBtnResponse(int type)
{
    if (int cell = kNoCell; GetPlayCtrlIdxSelect(cell) == ResultCode::Ok) {
        Notify(&IPlayCtrlListener::OnBtnClick, cell, type, m_pContext);
        // A button has no click position, so 0 takes the place of the packed point that OnClick
        // sends.
        if (m_pContext && HasState(type))
            emit sgnCheckSelVideoWindow(cell, 0);
    }
    return ResultCode::Ok;
}

int QVideoPlayDlg::SetBtnState(unsigned long, const int*)
{
    return ResultCode::Ok;
}

int QVideoPlayDlg::SetWndProgressPos(long, int)
{
    return ResultCode::Ok;
}

int QVideoPlayDlg::ShowVideoInVideoWnd(long, bool)
{
    return ResultCode::Ok;
}

long QVideoPlayDlg::GetVideoInVideoHwnd(long) const
{
    return 0;
}

// Hit tests

void QVideoPlayDlg::SetClickPoint(int x, int y)
{
    m_ptClick = {x, y};
}

// Stores the point as the last click, so later hit tests that pass -1 use it; nothing is returned.
void QVideoPlayDlg::GetMovePoint(int x, int y)
{
    SetClickPoint(x, y);
}

// One -1 replaces both coordinates: after a click at (120, 90), the input (-1, 40) gives (120,
// 90), never a mixture.
QPoint QVideoPlayDlg::PointOrLastClick(int x, int y) const
{
    return x == kLastClick || y == kLastClick ? m_ptClick : QPoint(x, y);
}

// The largest offsets inside the picture, not its size: a picture of 640 x 480 gives 639 x 479.
QSize QVideoPlayDlg::PictureExtent(int cell) const
{
    QRect picture;
    GetVideoPlayRect(cell, picture);
    return picture.size() - QSize(1, 1);
}

Fisheye_NewSelWndIdx QVideoPlayDlg::EnsureSelFishWndIdx(Fisheye_DisplayMode mode, int cell, int x, int y) const
{
    return HitTests::FishSubView(mode, GetFisheyeSplicePoint(cell, mode), PictureExtent(cell), PointOrLastClick(x, y));
}

// The last click is passed as well as the point, so the hit test sees both; when a coordinate is
// -1 the two are equal.
Split_WndIdx QVideoPlayDlg::EnsureSelSplitWndIdx(int cell, int layout, int x, int y) const
{
    return HitTests::SplitSubWindow(layout, PictureExtent(cell), PointOrLastClick(x, y), m_ptClick);
}

// Measures against the size of the whole video surface. Without a surface or a recognised drag the
// answer is `FishFunc_None` and `step` keeps the caller's value, so callers should test the
// direction first.
Fisheye_FuncBtnType QVideoPlayDlg::CheckDirectionFish(int cell, Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx sub,
                                                      int xPress, int yPress, int x, int y, int& step,
                                                      bool /*anyMode*/) const
{
    const QWidget* surface = GetPlayCtrlVideoWidgetByID(cell);
    if (!surface)
        return FishFunc_None;
    const auto drag =
        HitTests::FishDrag(mode, sub, GetFisheyeSplicePoint(cell, mode), surface->size(), {xPress, yPress}, {x, y});
    if (!drag)
        return FishFunc_None;
    step = drag->step;
    // The cast relies on both sides numbering up, down, left and right from 0 to 3.
    return static_cast<Fisheye_FuncBtnType>(drag->direction);
}

// Every drag is measured from (xRef, yRef), but the end point differs: quadrant mode uses (x, y),
// the others (xCur, yCur). `anyMode` lets further modes take the second path, except circular,
// which is never converted here.
void QVideoPlayDlg::CalculateDirectAndStep(int w, int h, int x, int y, PtzFunc::FuncBtnType& dir, int& step,
                                           int /*speed*/, int moveMode, int xRef, int yRef, int xCur, int yCur,
                                           int /*xLast*/, int /*yLast*/, int /*xCentre*/, int /*yCentre*/, bool anyMode)
{
    HitTests::PtzMove drag;
    if (moveMode == HitTests::Quadrant)
        drag = HitTests::QuadrantDragToPtz({w, h}, {xRef, yRef}, {x, y});
    else if (moveMode == HitTests::Panorama || moveMode == HitTests::Region ||
             (anyMode && moveMode != HitTests::Circular))
        drag = HitTests::DragToPtz({w, h}, {xRef, yRef}, {xCur, yCur});
    // Both outputs are written in every case; when no branch applied they take the values of a
    // freshly made `PtzMove`.
    dir = drag.direction;
    step = drag.step;
}

// Turns a rectangle drawn in a cell into a centre and a width ratio for the decoded picture.
// Without a render module, a picture size for the port or a usable region, the three outputs keep
// the caller's values, so set them beforehand.
void QVideoPlayDlg::GetRowColumn(int cell, int port, int x1, int y1, int x2, int y2, int& xCentre, int& yCentre,
                                 float& widthRatio) const
{
    KWX::IRenderComponent* render = g_ModuleManager.pRenderModule;
    QSize picture;
    if (!render || render->GetPictureSize(port, &picture.rwidth(), &picture.rheight()) != ResultCode::Ok)
        return;

    QRect rect;
    GetVideoWndRect(cell, rect);
    // Only the size of the cell goes in, not its place in the grid, so the two corners must be
    // relative to the cell.
    if (const auto region = HitTests::RegionInPicture(rect.size(), picture, {x1, y1}, {x2, y2})) {
        xCentre = region->centre.x();
        yCentre = region->centre.y();
        widthRatio = region->widthRatio;
    }
}
