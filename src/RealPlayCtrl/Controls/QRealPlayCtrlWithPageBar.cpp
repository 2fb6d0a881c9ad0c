#include "RealPlayCtrl/Controls/QRealPlayCtrlWithPageBar.h"

#include "RealPlayCtrl/Controls/QSliceBar.h"

namespace {
constexpr int kFollowIntervalMs = 50;
}

QRealPlayCtrlWithPageBar::QRealPlayCtrlWithPageBar(QWidget* parent)
    : QRealPlayCtrlWithPageBar(parent, false)
{}

QRealPlayCtrlWithPageBar::QRealPlayCtrlWithPageBar(QWidget* parent, bool bSubWnd)
    : QRealPlayCtrl(parent, bSubWnd, false)
    , m_pTimer(new QTimer(this))
{
    connect(m_pTimer, &QTimer::timeout, this, &QRealPlayCtrlWithPageBar::OnTimeOut);
    m_pTimer->start(kFollowIntervalMs);
}

QRealPlayCtrlWithPageBar::~QRealPlayCtrlWithPageBar()
{
    m_pTimer->stop();
}

void QRealPlayCtrlWithPageBar::SetSliceBar(QSliceBar* bar)
{
    if (!bar)
        return;
    m_pSliceBar = bar;
    bar->setParent(this);
    OnTimeOut();
}

void QRealPlayCtrlWithPageBar::ShowSliceBar(bool bShow)
{
    if (!m_pSliceBar)
        return;
    if (bShow) {
        m_pSliceBar->show();
        m_pSliceBar->raise();
    } else {
        m_pSliceBar->hide();
    }
}

void QRealPlayCtrlWithPageBar::resizeEvent(QResizeEvent* event)
{
    QRealPlayCtrl::resizeEvent(event);
    OnTimeOut();
}

void QRealPlayCtrlWithPageBar::OnTimeOut()
{
    // The bar is a child, so it is placed in the control's own coordinates.
    if (m_pSliceBar)
        m_pSliceBar->setGeometry(0, rect().bottom() - QSliceBar::kHeight, width(), QSliceBar::kHeight);
}

QRealPlayCtrlWithPageBarWithSubWnd::QRealPlayCtrlWithPageBarWithSubWnd(QWidget* parent)
    : QRealPlayCtrlWithPageBar(parent, true)
{}

QRealPlayCtrlWithPageBarWithSubWnd::~QRealPlayCtrlWithPageBarWithSubWnd() = default;
