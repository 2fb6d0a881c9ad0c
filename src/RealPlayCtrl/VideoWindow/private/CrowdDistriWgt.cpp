/*
 * Shows an image over part or all of a video surface, whose geometry it reads but does not watch.
 * The state decides size and backdrop opacity: a double click toggles enlargement, and hovering
 * counts only while not enlarged. Geometry and pixmap are brought up to date together, so a moved
 * surface is followed at the next Refresh or other update.
 */
#include "RealPlayCtrl/VideoWindow/private/CrowdDistriWgt.h"

#include <QPainter>

namespace {

constexpr int kNormalAlpha = 127;
constexpr int kHoveredAlpha = 255;
constexpr int kEnlargedAlpha = 1;

} // namespace

CCrowdDistriWgt::CCrowdDistriWgt(const QWidget& surface, QWidget* parent)
    : QLabel(parent)
    , m_surface(surface)
{
    setAttribute(Qt::WA_NoMousePropagation);
    hide();
}

void CCrowdDistriWgt::SetShow(bool show)
{
    setVisible(show);
    if (show)
        Refresh();
}

void CCrowdDistriWgt::SetImage(const QImage& image)
{
    m_image = image;
    UpdateView();
}

void CCrowdDistriWgt::Refresh()
{
    raise();
    UpdateView();
}

void CCrowdDistriWgt::mouseDoubleClickEvent(QMouseEvent*)
{
    m_nState = m_nState == State::Enlarged ? State::Normal : State::Enlarged;
    UpdateView();
}

void CCrowdDistriWgt::enterEvent(QEvent*)
{
    SetHovered(true);
}

void CCrowdDistriWgt::leaveEvent(QEvent*)
{
    SetHovered(false);
}

void CCrowdDistriWgt::paintEvent(QPaintEvent* event)
{
    QColor backdrop(Qt::blue);
    backdrop.setAlpha(m_nState == State::Hovered    ? kHoveredAlpha
                      : m_nState == State::Enlarged ? kEnlargedAlpha
                                                    : kNormalAlpha);
    // The temporary painter ends with this statement, before QLabel opens its own on the same
    // widget to draw the pixmap over the backdrop.
    QPainter(this).fillRect(rect(), backdrop);
    QLabel::paintEvent(event);
}

QRect CCrowdDistriWgt::CalcRect() const
{
    QRect view = m_surface.geometry();
    if (m_nState != State::Enlarged)
        view.setTopLeft(view.bottomRight() - QPoint(view.width() / 3 - 1, view.height() / 3 - 1));
    return view;
}

void CCrowdDistriWgt::UpdateView()
{
    // A hidden widget just keeps its image; SetShow makes it visible first and then catches up
    // through Refresh.
    if (isHidden())
        return;
    setGeometry(CalcRect());
    if (!m_image.isNull())
        setPixmap(QPixmap::fromImage(m_image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    update();
}

void CCrowdDistriWgt::SetHovered(bool hovered)
{
    if (m_nState == State::Enlarged)
        return;
    m_nState = hovered ? State::Hovered : State::Normal;
    update();
}
