#include "RealPlayCtrl/VideoWindow/QVideoWindow.h"

#include "Common/ModuleManager.h"
#include "RealPlayCtrl/VideoWindow/private/CellDefaults.h"
#include "RealPlayCtrl/VideoWindow/private/QInstantReplayControl.h"
#include "RealPlayCtrl/VideoWindow/private/QPlayWnd.h"
#include "RealPlayCtrl/VideoWindow/private/QSinglePlayMnger.h"
#include "RealPlayCtrl/VideoWindow/private/SubViewLayout.h"
#include "RealPlayCtrl/VideoWindow/private/WndManager.h"
#include "SplitLayout/SplitPresets.h"
#include "kalp/Log.h"

#include <QPainter>

namespace {

constexpr int kDefaultWindowCount = 4;

bool IsUsable(const tagSplitInfo* layout)
{
    if (layout && SplitLayout::IsWithinBounds(*layout))
        return true;
    KALP_LOG(Warning, "Ignoring a split layout that is missing or out of bounds");
    return false;
}

const tagSplitInfo* NormalLayout(int windowCount)
{
    const WndSplitInfo* table = g_ModuleManager.pSplitInfo;
    return table ? &table->normal[QVideoWindow::WndCountToSplitCount(windowCount)] : nullptr;
}

} // namespace

QVideoWindow::QVideoWindow(QWidget* parent, int nWndNum, bool bSecondSurface, bool bExtraMessage)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    const int count = SplitLayout::NormalEntry(nWndNum) ? nWndNum : kDefaultWindowCount;
    const tagSplitInfo* layout = NormalLayout(count);
    m_pWndManager = std::make_unique<QWndManager>(this, count, IsUsable(layout) ? *layout : tagSplitInfo(),
                                                  bSecondSurface, bExtraMessage);
    setAttribute(Qt::WA_OpaquePaintEvent);
    RelaySignals();
}

QVideoWindow::~QVideoWindow() = default;

void QVideoWindow::RelaySignals()
{
    const QWndManager* manager = m_pWndManager.get();
    connect(manager, &QWndManager::sgnScreenFoucsChanged, this, &QVideoWindow::sgnScreenFoucsChanged);
    connect(manager, &QWndManager::sgnClick, this, &QVideoWindow::sgnClick);
    connect(manager, &QWndManager::sgnRClick, this, &QVideoWindow::sgnRClick);
    connect(manager, &QWndManager::sgnDBClick, this, &QVideoWindow::sgnDBClick);
    connect(manager, &QWndManager::sgnEnterEvent, this, &QVideoWindow::sgnEnterEvent);
    connect(manager, &QWndManager::sgnLeaveEvent, this, &QVideoWindow::sgnLeaveEvent);
    connect(manager, &QWndManager::sgnWndReSize, this, &QVideoWindow::sgnWndReSize);
    connect(manager, &QWndManager::sgnChangeWndOrder, this, &QVideoWindow::sgnChangeWndOrder);
    connect(manager, &QWndManager::sgnAcceptDropEvent, this, &QVideoWindow::sgnAcceptDropEvent);
    connect(manager, &QWndManager::sgnOnMouseWheel, this, &QVideoWindow::OnMouseWheel);
    connect(manager, &QWndManager::sgnRangeSelect, this, &QVideoWindow::sgnRangeSelect);
    connect(manager, &QWndManager::sgnMouseMove, this, &QVideoWindow::sgnMouseMove);
    connect(manager, &QWndManager::sgnMouseJustMove, this, &QVideoWindow::sgnMouseJustMove);
    connect(manager, &QWndManager::sgnMousePressEvent, this, &QVideoWindow::sgnMousePressEvent);
    connect(manager, &QWndManager::sgnMouseReleaseEvent, this, &QVideoWindow::sgnMouseReleaseEvent);
    connect(manager, &QWndManager::sgnSeekInstantReplay, this, &QVideoWindow::sgnSeekInstantReplay);
    connect(manager, &QWndManager::sgnResumeInstantReplay, this, &QVideoWindow::sgnResumeInstantReplay);
    connect(manager, &QWndManager::sgnPauseInstantReplay, this, &QVideoWindow::sgnPauseInstantReplay);
    connect(manager, &QWndManager::sgnCloseInstantReplay, this, &QVideoWindow::sgnCloseInstantReplay);
    connect(manager, &QWndManager::sgnWndSizeChange, this, &QVideoWindow::sgnWndSizeChange);
}

void QVideoWindow::OnMouseWheel(int nWndNum, int nDelta)
{
    emit sgnOnMouseWheel(nWndNum, nDelta);
}

void QVideoWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_pWndManager->PaintGrid(painter);
}

void QVideoWindow::resizeEvent(QResizeEvent*)
{
    m_pWndManager->ResizeWnds();
}

int QVideoWindow::WndCountToSplitCount(int nWndNum)
{
    return SplitLayout::NormalEntry(nWndNum).value_or(0);
}

void QVideoWindow::ChangeVideoWndNum(int nWndNum)
{
    SetVideoWindowMode(true);
    if (nWndNum < 0 || nWndNum > kGridCellCount || nWndNum == GetShowWindowNum())
        return;
    if (const tagSplitInfo* layout = NormalLayout(nWndNum); IsUsable(layout))
        ApplyLayout(*layout, nWndNum);
}

void QVideoWindow::SetWndSplitInfo(const tagSplitInfo* pSplit)
{
    if (!IsUsable(pSplit))
        return;
    SetVideoWindowMode(true);
    if (pSplit->count != GetShowWindowNum() || !SplitLayout::IsSame(*pSplit, m_pWndManager->GetWndSplitInfo()))
        ApplyLayout(*pSplit, pSplit->count);
}

void QVideoWindow::ApplyLayout(const tagSplitInfo& layout, int nWndNum)
{
    m_pWndManager->SetShowWindowNum(nWndNum);
    m_pWndManager->SetWndSplitInfo(layout);
    m_pWndManager->SetSelectRangeEnable(0, true);
    m_pWndManager->ResizeWnds();
}

void QVideoWindow::GetWndSplitInfo(tagSplitInfo* pSplit) const
{
    if (pSplit)
        *pSplit = m_pWndManager->GetWndSplitInfo();
}

int QVideoWindow::GetShowWindowNum() const
{
    return m_pWndManager->GetShowWindowNum();
}

int QVideoWindow::SwapWndPos(int nSrcWndNum, int nDesWndNum)
{
    return m_pWndManager->SwapWndPos(nSrcWndNum, nDesWndNum);
}

bool QVideoWindow::GetVideoWndRect(int cell, QRect& rect) const
{
    return m_pWndManager->GetVideoWndRect(cell, rect);
}

bool QVideoWindow::GetVideoPlayRect(int cell, QRect& rect) const
{
    return m_pWndManager->GetVideoPlayRect(cell, rect);
}

int QVideoWindow::GetSinglePlayWinHeight(int cell) const
{
    if (!IsGridCell(cell))
        return 0;
    const QSinglePlayMnger* target = m_pWndManager->Existing(cell);
    return target ? target->height() : CellDefaults::UnplacedSize().height();
}

void QVideoWindow::Redraw(int cell)
{
    m_pWndManager->Redraw(cell);
}

bool QVideoWindow::IsMultiWindowStatus() const
{
    return m_pWndManager->IsMultiWindowStatus();
}

void QVideoWindow::SetVideoWindowMode(bool bMultiWindow)
{
    m_pWndManager->SetVideoWindowMode(bMultiWindow);
}

void QVideoWindow::SetWndFullSreen(int cell)
{
    m_pWndManager->SetWndFullSreen(cell);
}

void QVideoWindow::SetDBClkAutoSwitch(bool enable)
{
    m_pWndManager->SetDBClkAutoSwitch(enable);
}

int QVideoWindow::GetSelWndIndex() const
{
    return m_pWndManager->GetSelWndIndex();
}

void QVideoWindow::SetSelectRangeEnable(int cell, bool select)
{
    m_pWndManager->SetSelectRangeEnable(cell, select);
}

void QVideoWindow::AutoNextWindow()
{
    m_pWndManager->AutoNextWindow();
}

void QVideoWindow::SetWndRegionColor(int cell, const QColor& colour)
{
    m_pWndManager->SetWndRegionColor(cell, colour);
}

quint64 QVideoWindow::GetHWND(int cell, bool bSecond) const
{
    const QWidget* surface = GetVideoWidget(cell, bSecond);
    return surface ? surface->winId() : 0;
}

QWidget* QVideoWindow::GetVideoWidget(int cell, bool bSecond) const
{
    QSinglePlayMnger* target = m_pWndManager->Cell(cell);
    if (!target)
        return nullptr;
    return bSecond ? target->SecondSurface() : target->GetPlayWnd();
}

QWidget* QVideoWindow::GetExtraMessageInfoWidget(int cell) const
{
    QSinglePlayMnger* target = m_pWndManager->Cell(cell);
    return target ? target->ExtraMessageWidget() : nullptr;
}

void QVideoWindow::SwitchScale(Video_Scale_e scale)
{
    m_pWndManager->SwitchScale(scale);
}

void QVideoWindow::SetWndScale(int cell, Video_Scale_e scale, int width, int height)
{
    m_pWndManager->SetWndScale(cell, scale, width, height);
}

void QVideoWindow::GetWndScale(int cell, Video_Scale_e& scale) const
{
    scale = m_pWndManager->GetWndScale(cell);
}

// Questions are answered without creating the cell, and clearing, enabling updates and disabling the pointer's
// modes leave a cell as it is created, so they create none: a close of all cells would otherwise build all 64.

void QVideoWindow::SetMsgOfVideoWnd(int cell, const QString& text, const QColor& colour)
{
    if (QSinglePlayMnger* target = text.isEmpty() ? m_pWndManager->Existing(cell) : m_pWndManager->Cell(cell))
        target->GetPlayWnd()->SetMsg(text, colour);
}

QString QVideoWindow::GetMsgOfVideoWnd(int cell) const
{
    const QSinglePlayMnger* target = m_pWndManager->Existing(cell);
    return target ? target->GetPlayWnd()->GetMsg() : QString();
}

void QVideoWindow::ClearMsgOfVideoWnd(int cell)
{
    if (QSinglePlayMnger* target = m_pWndManager->Existing(cell))
        target->GetPlayWnd()->ClearMsg();
}

void QVideoWindow::SetWndPixmap(int cell, const QPixmap& pixmap, bool bStretch)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->GetPlayWnd()->SetPixmap(pixmap, bStretch);
}

void QVideoWindow::SetAllWndPixmap(const QPixmap& pixmap, bool bStretch)
{
    m_pWndManager->SetAllWndPixmap(pixmap, bStretch);
}

void QVideoWindow::SetWndBackgroundColor(int cell, QColor colour)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->GetPlayWnd()->SetBackgroundColor(colour);
}

void QVideoWindow::SetWndUpdatesEnabled(int cell, bool enable)
{
    if (QSinglePlayMnger* target = enable ? m_pWndManager->Existing(cell) : m_pWndManager->Cell(cell))
        target->GetPlayWnd()->setUpdatesEnabled(enable);
}

void QVideoWindow::SetWndMonitorMode(int cell, Wnd_Monitor_Mode_e mode)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->SetWndMonitorMode(mode);
}

void QVideoWindow::SetAllWndMonitorMode(Wnd_Monitor_Mode_e mode)
{
    m_pWndManager->SetAllWndMonitorMode(mode);
}

QVideoWindow::Wnd_Monitor_Mode_e QVideoWindow::GetWndMonitorMode(int cell) const
{
    return m_pWndManager->GetWndMonitorMode(cell);
}

void QVideoWindow::SetShowWndMonitorMode(int cell, bool show)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->SetShowWndMonitorMode(show);
}

void QVideoWindow::SetPaintRegionEnable(int cell, bool bEnable, bool bFrame)
{
    if (QSinglePlayMnger* target = bEnable ? m_pWndManager->Cell(cell) : m_pWndManager->Existing(cell))
        target->Pointer().SetPaintRegionEnable(bEnable, bFrame);
}

void QVideoWindow::SetPaintRegionEnable_NOPTZ(int cell, bool bEnable)
{
    if (QSinglePlayMnger* target = bEnable ? m_pWndManager->Cell(cell) : m_pWndManager->Existing(cell))
        target->Pointer().SetPaintRegionEnable_NOPTZ(bEnable);
}

void QVideoWindow::SetPaintRegionEnable_FISH(int cell, bool bEnable)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->Pointer().SetPaintRegionEnable_FISH(bEnable);
}

void QVideoWindow::setDrawLineZoom(int cell, bool bFrame)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->Pointer().setDrawLineZoom(bFrame);
}

void QVideoWindow::setDrawLinkLine(int cell, bool bEnable, bool bFrame)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->Pointer().setDrawLinkLine(bEnable, bFrame);
}

void QVideoWindow::SetDragDropEnabled(int cell, bool enable)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->SetDragDropEnabled(enable);
}

void QVideoWindow::SetExchangeWindowEnable(int cell, bool enable)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->SetExchangeWindowEnable(enable);
}

void QVideoWindow::setDrawLineFish(int cell, Fisheye_DisplayMode mode)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->Pointer().setDrawLineFish(mode);
}

void QVideoWindow::setDrawLineFish(int /*cell*/, int /*subView*/, bool /*draw*/) {}

Fisheye_DisplayMode QVideoWindow::GetFisheyeDisplayMode(int cell) const
{
    QSinglePlayMnger* target = m_pWndManager->Existing(cell);
    return target ? target->Pointer().SubViews().FishMode() : SubViewLayout().FishMode();
}

void QVideoWindow::SetFisheyeSplicePoint(int cell, Fisheye_DisplayMode mode, float point)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->Pointer().SubViews().SetSplicePoint(mode, point);
}

float QVideoWindow::GetFisheyeSplicePoint(int cell, Fisheye_DisplayMode mode) const
{
    if (!IsGridCell(cell))
        return 0;
    QSinglePlayMnger* target = m_pWndManager->Existing(cell);
    return target ? target->Pointer().SubViews().SplicePoint(mode) : SubViewLayout().SplicePoint(mode);
}

void QVideoWindow::SetWndSpliceMode(int cell, int mode)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->Pointer().SubViews().SetSpliceMode(mode);
}

void QVideoWindow::ShowWideViewWidget(int cell, bool show)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->ShowWideViewWidget(show);
}

void QVideoWindow::SetCrowdPixmap(int cell, const QImage& image)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->SetCrowdPixmap(image);
}

void QVideoWindow::SetCrowdVisible(int cell, bool show)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->SetCrowdVisible(show);
}

void QVideoWindow::RefreshCrowd(int cell)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->RefreshCrowd();
}

void QVideoWindow::CloseCrowd(int cell)
{
    if (QSinglePlayMnger* target = m_pWndManager->Cell(cell))
        target->CloseCrowd();
}

quint64 QVideoWindow::GetCrowdHWND(int cell) const
{
    const QSinglePlayMnger* target = m_pWndManager->Existing(cell);
    return target ? target->GetCrowdHWND() : 0;
}

void QVideoWindow::ShowInstantReplayControl(int cell, bool show)
{
    m_pWndManager->ShowInstantReplayControl(cell, show);
}

void QVideoWindow::SetTimeInstant(int cell, quint64 time)
{
    if (QInstantReplayControl* bar = m_pWndManager->ReplayBar(cell))
        bar->SetTimeInstant(time);
}

void QVideoWindow::SetTimeCurrent(int cell, quint64 time)
{
    if (QInstantReplayControl* bar = m_pWndManager->ReplayBar(cell))
        bar->SetTimeCurrent(time);
}

void QVideoWindow::SetTimeTotal(int cell, int seconds)
{
    if (QInstantReplayControl* bar = m_pWndManager->ReplayBar(cell))
        bar->SetTimeTotal(seconds);
}

void QVideoWindow::SetInstantReplayInfo(int cell, const std::vector<tagInstantReplayInfo>& stretches)
{
    if (QInstantReplayControl* bar = m_pWndManager->ReplayBar(cell))
        bar->SetInstantReplayInfo(stretches);
}
