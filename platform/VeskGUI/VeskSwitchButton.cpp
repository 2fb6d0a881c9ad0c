#include "VeskGUI/VeskSwitchButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace VeskGUI {

namespace {
constexpr int kWidth = 40;
constexpr int kHeight = 20;
constexpr int kKnobMargin = 3;
} // namespace

VeskSwitchButton::VeskSwitchButton(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VeskSwitchButton::setToggle(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
}

QSize VeskSwitchButton::sizeHint() const
{
    return {kWidth, kHeight};
}

void VeskSwitchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor fill = m_on ? palette().color(group, QPalette::Highlight) : palette().color(group, QPalette::Mid);
    painter.setPen(palette().color(group, QPalette::Dark));
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const qreal knob = track.height() - 2 * kKnobMargin;
    const qreal x = m_on ? track.right() - kKnobMargin - knob : track.left() + kKnobMargin;
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(group, QPalette::Base));
    painter.drawEllipse(QRectF(x, track.top() + kKnobMargin, knob, knob));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(group, QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius, radius);
    }
}

void VeskSwitchButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        UserToggle();
    QWidget::mouseReleaseEvent(event);
}

void VeskSwitchButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        UserToggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VeskSwitchButton::UserToggle()
{
    m_on = !m_on;
    update();
    emit toggled(m_on);
}

} // namespace VeskGUI
