/*
 * Paints a playback position as a two-coloured bar and turns the mouse into positions from 0 to 1.
 * Press, move and release emit signals that are connected to the bar's own SetValue in the
 * constructor, before an outside listener can connect, so GetValue is already up to date when such
 * a listener runs. An event filter on the parent keeps the bar along its bottom edge and shows or
 * hides it with the parent.
 */
#include "Playback/QPlaybackPlayerControl.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace Ambrel {

namespace {
const QColor kPlayedColour(QStringLiteral("#0569FF"));
constexpr int kBackgroundAlpha = 125;
} // namespace

QPlaybackPlayerControl::QPlaybackPlayerControl(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    if (parent)
        parent->installEventFilter(this);
    connect(this, &QPlaybackPlayerControl::SignalStart, this, &QPlaybackPlayerControl::SetValue);
    connect(this, &QPlaybackPlayerControl::SignalValueChanged, this, &QPlaybackPlayerControl::SetValue);
    connect(this, &QPlaybackPlayerControl::SignalEnd, this, &QPlaybackPlayerControl::SetValue);
}

void QPlaybackPlayerControl::SetBackgroundColor(const QString& colour)
{
    m_backgroundColor = colour;
    update();
}

float QPlaybackPlayerControl::PosToValue(int x) const
{
    // A bar without width would divide by zero. With a width of 400, x = 100 gives 0.25, and 400
    // or more gives 1.
    if (width() < 1 || x <= 0)
        return 0;
    return x < width() ? float(x) / float(width()) : 1.0f;
}

int QPlaybackPlayerControl::SetValue(float value)
{
    if (value < 0 || value > 1)
        return -1;
    // While the user drags, playback progress would pull the bar away from the pointer.
    if (m_pressed && sender() != this)
        return -1;
    m_value = value;
    update();
    return 0;
}

void QPlaybackPlayerControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_mouseEnabled)
        return;
    m_pressed = true;
    emit SignalStart(PosToValue(event->x()));
    emit SignalValueChanged(PosToValue(event->x()));
}

void QPlaybackPlayerControl::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no button of its own; the held ones are in buttons().
    if ((event->buttons() & Qt::LeftButton) && m_mouseEnabled)
        emit SignalValueChanged(PosToValue(event->x()));
}

void QPlaybackPlayerControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_mouseEnabled)
        return;
    m_pressed = false;
    emit SignalValueChanged(PosToValue(event->x()));
    emit SignalEnd(PosToValue(event->x()));
}

void QPlaybackPlayerControl::paintEvent(QPaintEvent*)
{
    // Rounded to the nearest pixel: 0.25 of 402 is 100.5 and splits at 101.
    const int split = std::clamp(int(m_value * width() + 0.5f), 0, width());
    QImage image(size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The block ends this painter before the image is drawn onto the widget.
        QPainter painter(&image);
        QColor background(m_backgroundColor);
        background.setAlpha(kBackgroundAlpha);
        painter.fillRect(QRect(split, 0, width() - split, height()), background);
        painter.fillRect(QRect(0, 0, split, height()), kPlayedColour);
    }
    QPainter(this).drawImage(rect(), image);
}

void QPlaybackPlayerControl::enterEvent(QEvent*)
{
    update();
}

void QPlaybackPlayerControl::leaveEvent(QEvent*)
{
    update();
}

bool QPlaybackPlayerControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Hide:
            hide();
            break;
        case QEvent::Show:
            show();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // A 640 by 480 parent puts the bar at y = 470.
            setGeometry(0, parentWidget()->height() - height(), parentWidget()->width(), height());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Ambrel
