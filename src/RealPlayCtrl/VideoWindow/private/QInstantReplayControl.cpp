/*
 * Draws a time bar between two buttons and turns clicks on it into seek, pause, resume and close
 * signals. Positions are held as seconds back from the instant, which lies at the right end of the
 * bar; painting converts them to pixels and a press converts back. The setters store values and
 * repaint, except that the instant is stored without a repaint.
 */
#include "RealPlayCtrl/VideoWindow/private/QInstantReplayControl.h"

#include "RealPlayCtrl/VideoWindow/private/ButtonPictures.h"
#include "UICommonMdl/Skin.h"
#include "Widgets/PixmapButtonEx.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr QRgb kBackground = qRgb(54, 62, 77);
constexpr int kButtonWidth = 20;
constexpr int kStretchHeight = 12;
constexpr int kStretchAboveBottom = 15;

} // namespace

QInstantReplayControl::QInstantReplayControl(QWidget* parent)
    : QWidget(parent)
    , m_pBtnResume(new PixmapButtonEx(this))
    , m_pBtnPause(new PixmapButtonEx(this))
    , m_pBtnClose(new PixmapButtonEx(this))
    , m_pixRecord(UICommonMdl::Skin::Picture(QStringLiteral("color_green.png")))
{
    ButtonPictures::LoadFromAtlas(*m_pBtnResume, ButtonPictures::ReplayResume);
    ButtonPictures::LoadFromAtlas(*m_pBtnPause, ButtonPictures::ReplayPause);
    ButtonPictures::LoadFromAtlas(*m_pBtnClose, ButtonPictures::ReplayClose);
    connect(m_pBtnResume, &QPushButton::clicked, this, &QInstantReplayControl::OnBtnResumeClicked);
    connect(m_pBtnPause, &QPushButton::clicked, this, &QInstantReplayControl::OnBtnPauseClicked);
    connect(m_pBtnClose, &QPushButton::clicked, this, &QInstantReplayControl::OnBtnCloseClicked);
    ResetPlayState();
}

void QInstantReplayControl::ResetPlayState()
{
    SetPaused(false);
}

void QInstantReplayControl::SetTimeCurrent(quint64 time)
{
    // Stored relative to the instant, so the instant must be set first; changing it later does not
    // move the line until the next call here.
    m_nCurrentBack = SecondsBack(time);
    update();
}

void QInstantReplayControl::SetTimeTotal(int seconds)
{
    m_nTotal = seconds;
    update();
}

void QInstantReplayControl::SetInstantReplayInfo(const std::vector<tagInstantReplayInfo>& stretches)
{
    m_vecInfo = stretches;
    update();
}

void QInstantReplayControl::mousePressEvent(QMouseEvent* event)
{
    if (m_pBtnPause->isHidden() || !HasTimeScale())
        return;

    // The inverse of PositionOf, rounded to whole seconds. With 300 seconds on 600 pixels starting
    // at 20, a press at x = 320 gives 300 - 300 / 2 = 150 seconds back.
    const auto back = static_cast<qint64>(m_nTotal - (event->x() - m_rcTime.left()) / PixelsPerSecond() + 0.5);
    const quint64 time = m_tInstant - back;
    const bool recorded = std::any_of(m_vecInfo.begin(), m_vecInfo.end(), [time](const tagInstantReplayInfo& stretch) {
        return static_cast<quint64>(stretch.nStart) <= time && time <= static_cast<quint64>(stretch.nEnd);
    });
    if (recorded)
        emit sgnSeekInstantReplay(m_nWndId, time, m_tInstant);
}

void QInstantReplayControl::paintEvent(QPaintEvent*)
{
    // Painted here because an application style sheet would override a palette.
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (!HasTimeScale())
        return;

    for (const tagInstantReplayInfo& stretch : m_vecInfo) {
        // Clamping trims a stretch to the window. On the same scale, one from 400 to 250 seconds
        // back is drawn from x = 20 to 120. One wholly outside, or too short for a pixel, gets no
        // width and is skipped.
        const int left = PositionOf(std::clamp(SecondsBack(stretch.nStart), 0, m_nTotal));
        const int right = PositionOf(std::clamp(SecondsBack(stretch.nEnd), 0, m_nTotal));
        if (right > left)
            painter.drawPixmap(left, m_rcTime.bottom() - kStretchAboveBottom, right - left, kStretchHeight,
                               m_pixRecord);
    }

    const int current = PositionOf(m_nCurrentBack);
    painter.setPen(m_clrCurrent);
    painter.drawLine(current, m_rcTime.top(), current, m_rcTime.bottom());
}

void QInstantReplayControl::resizeEvent(QResizeEvent*)
{
    m_pBtnResume->setGeometry(0, 0, kButtonWidth, height());
    m_pBtnPause->setGeometry(0, 0, kButtonWidth, height());
    m_pBtnClose->setGeometry(width() - kButtonWidth, 0, kButtonWidth, height());
    // The time area is set nowhere else, so until the first resize there is no time scale and
    // nothing is drawn on the bar or sought.
    m_rcTime = rect().adjusted(kButtonWidth, 0, -kButtonWidth, 0);
}

void QInstantReplayControl::OnBtnResumeClicked()
{
    SetPaused(false);
    emit sgnResumeInstantReplay(m_nWndId);
}

void QInstantReplayControl::OnBtnPauseClicked()
{
    // The buttons change before the signal goes out, so a directly connected slot that calls
    // ResetPlayState has the last word.
    SetPaused(true);
    emit sgnPauseInstantReplay(m_nWndId);
}

void QInstantReplayControl::OnBtnCloseClicked()
{
    emit sgnCloseInstantReplay(m_nWndId);
}

void QInstantReplayControl::SetPaused(bool paused)
{
    // The visibility of the buttons is the sole record of the paused state; mousePressEvent reads
    // it to ignore clicks while paused.
    m_pBtnResume->setVisible(paused);
    m_pBtnPause->setVisible(!paused);
}

int QInstantReplayControl::PositionOf(int secondsBack) const
{
    // A time far outside the window, such as 0 before the first picture, would not fit an int.
    const double x = m_rcTime.left() + m_rcTime.width() - secondsBack * PixelsPerSecond();
    // The limits lie one pixel outside the widget on either side, so a position beyond them draws
    // no visible line.
    return static_cast<int>(std::clamp<double>(x + 0.5, -1, width()));
}
