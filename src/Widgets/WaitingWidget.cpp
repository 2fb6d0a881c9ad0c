#include "Widgets/WaitingWidget.h"

#include "Widgets/private/SkinAnimation.h"

#include <QKeyEvent>
#include <QMovie>

using Ambrel::SkinAnimation;

WaitingWidget::WaitingWidget(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_animation(new SkinAnimation(SkinAnimation::kLoading, this))
{
    setFixedSize(m_animation->size());
    setMask(m_animation->Shape());
    connect(&m_timer, &QTimer::timeout, this, &WaitingWidget::OnTimeOutToStopWaiting);
    // However the dialog closes, its time-out must not fire afterwards.
    connect(this, &QDialog::finished, this, &WaitingWidget::Rest);
}

void WaitingWidget::SetTimeOut(int seconds)
{
    m_timeOutSeconds = seconds;
}

void WaitingWidget::SetPressESCToCancel(bool allowed)
{
    m_escapeCancels = allowed;
}

bool WaitingWidget::GetIfCanceled() const
{
    return m_canceled;
}

void WaitingWidget::StartWaiting()
{
    m_canceled = false;
    m_animation->show();
    m_animation->movie()->start();
    if (m_timeOutSeconds != kNoTimeOut)
        m_timer.start(std::chrono::seconds(m_timeOutSeconds));
    setAttribute(Qt::WA_Moved, false);
    exec();
}

void WaitingWidget::StopWaiting(bool normal)
{
    Rest();
    close();
    if (!normal)
        emit sgnUnNormalExit();
}

void WaitingWidget::keyPressEvent(QKeyEvent* event)
{
    if (m_escapeCancels && !isHidden() && event->key() == Qt::Key_Escape) {
        m_canceled = true;
        StopWaiting(false);
    }
}

void WaitingWidget::OnTimeOutToStopWaiting()
{
    StopWaiting(false);
}

void WaitingWidget::Rest()
{
    m_animation->movie()->stop();
    m_animation->hide();
    m_timer.stop();
}
